/*
 * Drives WindowFit, the record of sizes asked of the window manager, through rows of events and
 * the step expected after each. fit gives the page's fit an ask or an answer, configured matches
 * configure events against what was asked, and timed_out answers at the bound. PlaceAsked holds a
 * requested frame place until a configure moves it. kept_on_area returns a new top-left only when
 * a frame hangs below the work area.
 */
#include "shell/window_fit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

// One thing that happens to the window, and the step the fit answers with.
struct Event {
  // asked records a request sent; fit is the page's request, made while the window is at now;
  // configured is a configure event; timed_out is the bound expiring.
  enum class Kind { asked, fit, configured, timed_out } kind;
  Size size{};
  // For a fit: the window's size when the page asks.
  Size now{};
  // Left as the default, a wait, for events expected to ask for nothing.
  FitStep expected{};
};

// Aggregate initialization fills the members in declaration order, so the unnamed ones stay zero.
Event asked(Size size) { return Event{Event::Kind::asked, size}; }
Event fit(Size size, Size now, FitStep expected) { return Event{Event::Kind::fit, size, now, expected}; }
Event configured(Size size, FitStep expected = {}) { return Event{Event::Kind::configured, size, {}, expected}; }
Event timed_out(FitStep expected) { return Event{Event::Kind::timed_out, {}, {}, expected}; }

FitStep ask(Size size) { return FitStep{FitStep::Kind::ask, size}; }
FitStep answer(Size size) { return FitStep{FitStep::Kind::answer, size}; }

// The keeper asks for what a step asks, as window_keeper.cpp does.
FitStep run(WindowFit& fit, const Event& event) {
  // When fit or configured returns an ask, the size is fed back through asked, so later configure
  // events are matched against it. A timed-out step is returned without being fed back.
  switch (event.kind) {
    case Event::Kind::asked: fit.asked(event.size); return {};
    case Event::Kind::fit: {
      const FitStep step = fit.fit(event.size, event.now);
      if (step.kind == FitStep::Kind::ask) fit.asked(step.size);
      return step;
    }
    case Event::Kind::configured: {
      const FitStep step = fit.configured(event.size);
      if (step.kind == FitStep::Kind::ask) fit.asked(step.size);
      return step;
    }
    case Event::Kind::timed_out: return fit.timed_out();
  }
  return {};
}

std::string text(const FitStep& step) {
  // Indexes names by the enum's value, so the array must follow the order of FitStep::Kind. A
  // default FitStep prints as the array's first name.
  const char* kinds[] = {"wait", "ask", "answer"};
  return std::string(kinds[static_cast<int>(step.kind)]) + " " + std::to_string(step.size.width) + "x" +
         std::to_string(step.size.height);
}

// The main window (1280 × 824 with its menu bar) turned into the panel: the entry asks for
// 380 × 784 and the page's first fit for 380 × 550.
const Size MAIN{1280, 824};
const Size ENTRY{380, 784};
// The fit's size shares the entry's width, so only heights tell the configure events apart.
const Size PANEL{380, 550};

TEST(WindowFit, AnswersThePageOnceTheWindowManagerHasCarriedItsFitOut) {
  struct Case {
    std::string name;
    std::vector<Event> events;
  };
  // A shortfall is asked back once: 550 asked and 530 shown leaves 20 short, so 570 is asked. A
  // second mismatch, 560, is answered as it came. Sizes left over from earlier requests are never
  // taken as the answer.
  const std::vector<Case> cases = {
      {"carried out at once",
       {asked(ENTRY), configured(ENTRY), fit(PANEL, ENTRY, ask(PANEL)), configured(PANEL, answer(PANEL))}},
      {"a move with the old size is no answer",
       {asked(ENTRY), configured(ENTRY), fit(PANEL, ENTRY, ask(PANEL)), configured(ENTRY), configured(ENTRY),
        configured(PANEL, answer(PANEL))}},
      {"the entry's size arriving late is no answer",
       {asked(ENTRY), fit(PANEL, MAIN, ask(PANEL)), configured(MAIN), configured(ENTRY),
        configured(PANEL, answer(PANEL))}},
      {"an earlier fit's size arriving late is no answer",
       {asked(ENTRY), configured(ENTRY), fit({380, 600}, ENTRY, ask({380, 600})), timed_out(answer({380, 600})),
        fit(PANEL, ENTRY, ask(PANEL)), configured({380, 600}), configured(PANEL, answer(PANEL))}},
      {"given another size: asked again for the difference, then carried out",
       {asked(ENTRY), configured(ENTRY), fit(PANEL, ENTRY, ask(PANEL)), configured({380, 530}, ask({380, 570})),
        configured({380, 570}, answer({380, 570}))}},
      {"given another size twice: asked again once, then answered with what came",
       {asked(ENTRY), configured(ENTRY), fit(PANEL, ENTRY, ask(PANEL)), configured({380, 530}, ask({380, 570})),
        configured({380, 560}, answer({380, 560}))}},
      {"the substitute size again after the correction is no answer",
       {asked(ENTRY), configured(ENTRY), fit(PANEL, ENTRY, ask(PANEL)), configured({380, 530}, ask({380, 570})),
        configured({380, 530}), configured({380, 570}, answer({380, 570}))}},
      {"the window manager does not answer: answered at the bound",
       {asked(ENTRY), fit(PANEL, MAIN, ask(PANEL)), timed_out(answer(PANEL)), configured(ENTRY), configured(PANEL)}},
      {"the window already has the size: answered at once",
       {asked(PANEL), configured(PANEL), fit(PANEL, PANEL, answer(PANEL))}},
      {"the window has the size but another is on its way: asked again",
       {asked(ENTRY), fit(PANEL, PANEL, ask(PANEL)), configured(ENTRY), configured(PANEL, answer(PANEL))}},
      {"a newer fit replaces the one waiting",
       {asked(ENTRY), configured(ENTRY), fit({380, 600}, ENTRY, ask({380, 600})), fit(PANEL, ENTRY, ask(PANEL)),
        configured({380, 600}), configured(PANEL, answer(PANEL))}},
      {"no fit waiting: configure events and the bound ask nothing",
       {asked(ENTRY), configured({380, 500}), configured(ENTRY), timed_out({})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFit fit;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const FitStep step = run(fit, c.events[i]);
      EXPECT_EQ(text(step), text(c.events[i].expected)) << "event " << i;
    }
    // Whatever a row ends with, no fit may still be waiting.
    EXPECT_FALSE(fit.fitting());
  }
}

TEST(WindowFit, AwaitsTheLastSizeAskedUntilItOrALaterOneIsCarriedOut) {
  struct Case {
    std::string name;
    std::vector<Event> events;
    std::optional<Size> awaited;
  };
  // A configure clears the oldest matching request and those before it. Asking E, P, E with E
  // shown clears only the first E, so the second E is still awaited.
  const std::vector<Case> cases = {
      {"nothing asked", {}, std::nullopt},
      {"asked, not carried out", {asked(ENTRY)}, ENTRY},
      {"asked and carried out", {asked(ENTRY), configured(ENTRY)}, std::nullopt},
      {"two asked, the first carried out", {asked(ENTRY), asked(PANEL), configured(ENTRY)}, PANEL},
      {"two asked, the last carried out", {asked(ENTRY), asked(PANEL), configured(PANEL)}, std::nullopt},
      {"another size shown", {asked(ENTRY), configured({380, 500})}, ENTRY},
      // The window manager answers a size asked again with no configure of its own.
      {"the same size asked twice, carried out once", {asked(ENTRY), asked(ENTRY), configured(ENTRY)}, std::nullopt},
      {"a size asked again after another, the first of them carried out",
       {asked(ENTRY), asked(PANEL), asked(ENTRY), configured(ENTRY)},
       ENTRY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFit fit;
    for (const Event& event : c.events) run(fit, event);
    EXPECT_EQ(fit.awaited(), c.awaited);
  }
}

// The place shown for the page is the asked place until a configure puts the frame somewhere other
// than where it stood when asked.
TEST(PlaceAsked, ShowsThePlaceAskedForUntilTheWindowManagerHasMovedTheFrame) {
  const Point main{100, 60};
  const Point panel{974, 32};
  struct Step {
    // A move asked (from the frame's place then), or else a configure event at `at`.
    bool move;
    Point at;
    Point from{};
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    // The frame's place as the window manager shows it last, and the place for the page.
    Point now;
    Point expected;
  };
  // A configure at the old place (main) keeps the asked place, a configure elsewhere wins, and
  // asking back to where the frame stands clears the request.
  const std::vector<Case> cases = {
      {"nothing asked", {}, main, main},
      {"asked, the window manager stopped", {{true, panel, main}}, main, panel},
      {"asked, a resize shows the frame where it stood", {{true, panel, main}, {false, main}}, main, panel},
      {"asked and carried out", {{true, panel, main}, {false, panel}}, panel, panel},
      {"asked, the window manager chose another place",
       {{true, panel, main}, {false, {900, 40}}},
       {900, 40},
       {900, 40}},
      {"asked, then asked back where it stands", {{true, panel, main}, {true, main, main}}, main, main},
      {"asked there and back while stopped, then there again",
       {{true, panel, main}, {true, main, main}, {true, panel, main}},
       main,
       panel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceAsked placed;
    for (const Step& step : c.steps) {
      if (step.move) {
        placed.asked(step.at, step.from);
      } else {
        placed.configured(step.at);
      }
    }
    EXPECT_EQ(placed.shown(c.now), c.expected);
  }
}

TEST(WindowFit, KeepsTheWindowsBottomOnTheWorkArea) {
  // A 1366 × 768 screen under a 24 px panel.
  const Area area{0, 24, 1366, 744};
  struct Case {
    std::string name;
    Area frame;
    Area area;
    std::optional<Point> expected;
  };
  const std::vector<Case> cases = {
      {"inside: stays", {974, 32, 382, 700}, area, std::nullopt},
      {"the bottom exactly on the area's: stays", {974, 68, 382, 700}, area, std::nullopt},
      {"hanging below: moved up to meet the bottom", {974, 200, 382, 700}, area, Point{974, 68}},
      {"taller than the area: its top on the area's top", {974, 200, 382, 900}, area, Point{974, 24}},
      {"taller and already at the top: stays", {974, 24, 382, 900}, area, std::nullopt},
      {"no work area known: stays", {974, 200, 382, 700}, Area{}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kept_on_area(c.frame, c.area), c.expected);
  }
}

}  // namespace
}  // namespace vesperline::shell
