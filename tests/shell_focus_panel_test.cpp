/*
 * Tests three pieces of the shell's focus mode. FocusTurns lines up the page's enter, fit and
 * leave steps and says, for each event, which steps to carry out and which to answer at once.
 * panel_height, panel_place and place_given_back size and position the panel and the main window
 * against monitor work areas. WindowFit decides when the sizes asked for a step have all been
 * reported back. The scripted tests feed events one by one to a fresh object and compare what each
 * call returns.
 */
#include "shell/focus_panel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/window_fit.hpp"

namespace vesperline::shell {
namespace {

using Kind = FocusStep::Kind;

// What the page does, or what the window manager did with the step carried out.
struct Event {
  // asked hands FocusTurns a step, over reports that the step being carried out has finished, and
  // page_gone reports that the page is closed; expected holds the actions that call must return.
  enum class What { asked, over, page_gone } what;
  FocusStep step{};
  std::vector<FocusAction> expected;
};

// Each step carries an id, so an expected action names exactly which request it settles.
FocusStep enter(int id) { return FocusStep{Kind::enter, id}; }
FocusStep fit(int id) { return FocusStep{Kind::fit, id}; }
FocusStep leave(int id) { return FocusStep{Kind::leave, id}; }
FocusAction carry(FocusStep step) { return FocusAction{FocusAction::Kind::carry_out, step}; }
FocusAction answer(FocusStep step) { return FocusAction{FocusAction::Kind::answer, step}; }

Event asked(FocusStep step, std::vector<FocusAction> expected) { return Event{Event::What::asked, step, expected}; }
Event over(std::vector<FocusAction> expected) { return Event{Event::What::over, {}, expected}; }
Event page_gone(std::vector<FocusAction> expected) { return Event{Event::What::page_gone, {}, expected}; }

// text renders actions as, for example, "carry enter1; ". It indexes kinds by the enum's value, so
// it relies on FocusStep::Kind having the values 0, 1 and 2 for enter, fit and leave.
std::string text(const std::vector<FocusAction>& actions) {
  const char* kinds[] = {"enter", "fit", "leave"};
  std::string out;
  for (const FocusAction& action : actions) {
    out += action.kind == FocusAction::Kind::carry_out ? "carry " : "answer ";
    out += kinds[static_cast<int>(action.step.kind)] + std::to_string(action.step.id) + "; ";
  }
  return out;
}

TEST(FocusTurns, CarriesThePagesStepsOutOneAtATimeInTheOrderAsked) {
  struct Case {
    std::string name;
    std::vector<Event> events;
  };
  // The scripts pin these rules. Only one step is carried out at a time, and later steps wait for
  // over in the order asked. A fit outside focus mode, or one asked while leaving, is answered at
  // once. A newer fit answers the waiting or running one it replaces. An entry while in focus
  // mode, or a leave while out of it, is answered. page_gone answers everything pending and ends
  // focus mode.
  const std::vector<Case> cases = {
      {"entered, fitted, left",
       {asked(enter(1), {carry(enter(1))}), over({}), asked(fit(2), {carry(fit(2))}), over({}),
        asked(leave(3), {carry(leave(3))}), over({})}},
      {"a fit asked while entering waits for the entry",
       {asked(enter(1), {carry(enter(1))}), asked(fit(2), {}), over({carry(fit(2))}), over({})}},
      {"a fit outside focus mode is answered at once",
       {asked(fit(1), {answer(fit(1))}), asked(enter(2), {carry(enter(2))}), over({}),
        asked(leave(3), {carry(leave(3))}), over({}), asked(fit(4), {answer(fit(4))})}},
      {"leaving while a fit is under way: the fit is answered, the window given back at once",
       {asked(enter(1), {carry(enter(1))}), over({}), asked(fit(2), {carry(fit(2))}),
        asked(leave(3), {answer(fit(2)), carry(leave(3))}), over({})}},
      {"a fit of the session left, asked while the leaving is under way, does nothing",
       {asked(enter(1), {carry(enter(1))}), over({}), asked(leave(2), {carry(leave(2))}),
        asked(fit(3), {answer(fit(3))}), over({})}},
      {"a fit of the session left does nothing in the next one",
       {asked(enter(1), {carry(enter(1))}), over({}), asked(leave(2), {carry(leave(2))}),
        asked(fit(3), {answer(fit(3))}), asked(enter(4), {}), over({carry(enter(4))}), over({})}},
      {"a newer fit replaces the one under way and the one waiting",
       {asked(enter(1), {carry(enter(1))}), asked(fit(2), {}), asked(fit(3), {answer(fit(2))}), over({carry(fit(3))}),
        asked(fit(4), {answer(fit(3)), carry(fit(4))}), over({})}},
      {"the fits waiting behind the entry are answered when the page leaves",
       {asked(enter(1), {carry(enter(1))}), asked(fit(2), {}), asked(leave(3), {answer(fit(2))}),
        over({carry(leave(3))}), over({})}},
      {"Focus and Back toggled quickly: each step waits for the one before",
       {asked(enter(1), {carry(enter(1))}), asked(leave(2), {}), asked(enter(3), {}), asked(fit(4), {}),
        over({carry(leave(2))}), over({carry(enter(3))}), over({carry(fit(4))}), over({})}},
      {"entering while in focus mode and leaving while out of it ask nothing",
       {asked(leave(1), {answer(leave(1))}), asked(enter(2), {carry(enter(2))}), asked(enter(3), {answer(enter(3))}),
        over({}), asked(leave(4), {carry(leave(4))}), asked(leave(5), {answer(leave(5))}), over({})}},
      {"the page gone: every step still asked is answered, and focus mode is over",
       {asked(enter(1), {carry(enter(1))}), asked(fit(2), {}), asked(leave(3), {answer(fit(2))}),
        page_gone({answer(enter(1)), answer(leave(3))}), asked(fit(4), {answer(fit(4))}),
        asked(enter(5), {carry(enter(5))})}},
      {"the page gone in focus mode: the next page's fit asks nothing, its entry is carried out",
       {asked(enter(1), {carry(enter(1))}), over({}), asked(fit(2), {carry(fit(2))}), page_gone({answer(fit(2))}),
        asked(fit(3), {answer(fit(3))}), asked(enter(4), {carry(enter(4))})}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the case name and the streamed index adds the event, so a failure points
    // to one step of one script.
    SCOPED_TRACE(c.name);
    FocusTurns turns;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const Event& event = c.events[i];
      std::vector<FocusAction> actions;
      switch (event.what) {
        case Event::What::asked: actions = turns.asked(event.step); break;
        case Event::What::over: actions = turns.over(); break;
        case Event::What::page_gone: actions = turns.page_gone(); break;
      }
      EXPECT_EQ(text(actions), text(event.expected)) << "event " << i;
    }
  }
}

// A 1366 × 768 screen under a 24 px panel, and a second monitor at its right.
const Area FIRST{0, 24, 1366, 744};
// SECOND starts at x 1366, right against FIRST, and has no panel strip.
const Area SECOND{1366, 0, 1920, 1200};

TEST(FocusPanel, IsAsHighAsTheWorkAreaAllowsAndStandsAtItsTopRightOrWhereItWasLeft) {
  struct HeightCase {
    std::string name;
    Area area;
    int expected;
  };
  // A 700 px area gives 684, which is 16 px less. The height is capped at 760, which is reached
  // exactly at 776 = 760 + 16. An empty Area gives the cap.
  const std::vector<HeightCase> heights = {
      {"a 700 px work area", {0, 0, 1280, 700}, 684},
      {"a tall one", {0, 0, 1920, 1400}, 760},
      {"exactly 776", {0, 0, 1920, 776}, 760},
      {"no monitor", {}, 760},
  };
  for (const auto& c : heights) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel_height(c.area), c.expected);
  }

  // The default corner for FIRST is (974, 32).
  const Point default_place{1366 - 392, 24 + 8};
  struct PlaceCase {
    std::string name;
    std::optional<Point> stored;
    std::vector<Area> areas;
    Area area;
    std::optional<Point> expected;
  };
  // A stored point is kept only if a 380-wide panel there lies wholly inside one listed work area.
  // At (2906, 0) it ends at 3286, exactly SECOND's right edge. At x 3100 it would reach 3480, and
  // at (1200, 300) it spans both monitors. A point on the panel strip (y 10 < 24) or on an
  // unlisted monitor gets the default. With no areas, the result is nullopt, so the panel is not
  // moved.
  const std::vector<PlaceCase> places = {
      {"none stored", std::nullopt, {FIRST, SECOND}, FIRST, default_place},
      {"stored on the work area", Point{200, 300}, {FIRST, SECOND}, FIRST, Point{200, 300}},
      {"stored on the second monitor", Point{2800, 40}, {FIRST, SECOND}, FIRST, Point{2800, 40}},
      {"at the second monitor's top right corner", Point{1366 + 1920 - 380, 0}, {FIRST, SECOND}, FIRST, Point{2906, 0}},
      {"left of every monitor", Point{-2000, 300}, {FIRST, SECOND}, FIRST, default_place},
      {"below the work area", Point{200, 5000}, {FIRST, SECOND}, FIRST, default_place},
      {"hanging off the second monitor's right edge", Point{3100, 300}, {FIRST, SECOND}, FIRST, default_place},
      {"across the two monitors", Point{1200, 300}, {FIRST, SECOND}, FIRST, default_place},
      {"on the first monitor's panel", Point{200, 10}, {FIRST, SECOND}, FIRST, default_place},
      {"on a monitor that is gone", Point{2800, 40}, {FIRST}, FIRST, default_place},
      {"no monitor at all: stays", Point{200, 300}, {}, Area{}, std::nullopt},
  };
  for (const auto& c : places) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel_place(c.stored, c.areas, c.area), c.expected);
  }
}

TEST(FocusPanel, GivesTheMainWindowBackWhereItStoodWhileThatIsOnAWorkArea) {
  struct Case {
    std::string name;
    Area frame;
    std::vector<Area> areas;
    std::optional<Point> expected;
  };
  // The frame's origin is given back only if the whole frame fits in one area. At x 300 the
  // frame's right edge is 300 + 1284 = 1584 > 1366, so the result is nullopt and the window is
  // centred.
  const std::vector<Case> cases = {
      {"where it was", {50, 60, 1284, 856}, {FIRST, SECOND}, Point{50, 60}},
      {"maximised on the work area", {0, 24, 1366, 744}, {FIRST}, Point{0, 24}},
      {"on the second monitor", {1700, 100, 1284, 856}, {FIRST, SECOND}, Point{1700, 100}},
      {"from a monitor that is gone: centred", {1700, 100, 1284, 856}, {FIRST}, std::nullopt},
      {"hanging off the right edge: centred", {300, 60, 1284, 856}, {FIRST}, std::nullopt},
      {"no monitor at all: centred", {50, 60, 1284, 856}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(place_given_back(c.frame, c.areas), c.expected);
  }
}

// What the window manager does while the keeper waits for the sizes an entry or a leaving asked.
struct Configure {
  // asked records a size requested, configured is a size the window manager reported, timed_out is
  // the wait's bound expiring, and settle follows the last ask; expected is the step kind that
  // call must return.
  enum class What { asked, configured, timed_out, settle } what;
  Size size{};
  FitStep::Kind expected = FitStep::Kind::wait;
};

TEST(WindowFit, EndsAnEntryOrALeavingOnceEverySizeItAskedIsCarriedOut) {
  const Size main{1280, 824};
  const Size maximised{1366, 720};
  const Size panel{380, 784};
  using What = Configure::What;
  constexpr auto wait = FitStep::Kind::wait;
  constexpr auto done = FitStep::Kind::answer;
  struct Case {
    std::string name;
    std::vector<Configure> events;
  };
  // A step is answered only when each asked size has been reported in order. Sizes the window had
  // before, here main and maximised, do not count, and with two sizes asked the first report still
  // waits. settle with nothing asked answers at once. A timeout answers once, and every later
  // event waits.
  const std::vector<Case> cases = {
      {"entered from a normal window",
       {{What::asked, panel}, {What::settle, {}, wait}, {What::configured, panel, done}}},
      {"entered from a maximised one: the size it had before is no answer",
       {{What::asked, panel},
        {What::settle, {}, wait},
        {What::configured, main, wait},
        {What::configured, maximised, wait},
        {What::configured, panel, done}}},
      {"left: the panel's sizes still on their way come first",
       {{What::asked, {380, 600}},
        {What::asked, main},
        {What::settle, {}, wait},
        {What::configured, {380, 600}, wait},
        {What::configured, main, done}}},
      {"the window manager stopped: ended at the bound, and later sizes end nothing",
       {{What::asked, panel},
        {What::settle, {}, wait},
        {What::timed_out, {}, done},
        {What::configured, panel, wait},
        {What::timed_out, {}, wait}}},
      {"nothing asked: ended at once", {{What::settle, {}, done}, {What::configured, main, wait}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFit fit;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const Configure& event = c.events[i];
      FitStep step{};
      switch (event.what) {
        // asked returns nothing to check, so continue skips the comparison.
        case What::asked: fit.asked(event.size); continue;
        case What::configured: step = fit.configured(event.size); break;
        case What::timed_out: step = fit.timed_out(); break;
        case What::settle: step = fit.settle(); break;
      }
      EXPECT_EQ(step.kind, event.expected) << "event " << i;
    }
    // Every script ends answered, so fitting must be false afterwards.
    EXPECT_FALSE(fit.fitting());
  }
}

}  // namespace
}  // namespace vesperline::shell
