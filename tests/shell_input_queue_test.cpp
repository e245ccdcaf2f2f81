// The input order's decisions, as rows of events in and decisions out: what passes at once and
// what waits behind keys on their way, the order in which what waited goes, a busy page waited
// for however long it takes, a page that answers but took no key given up on, a page gone, and a
// close on a page silent for a long while asking the writer.
#include "shell/input_queue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vesperline::shell {
namespace {

// The adapter's side: records what the queue asks for, runs the main loop's replays after each
// step, and keeps a clock the rows move on.
class FakePort final : public InputQueue<std::string>::Port {
 public:
  // Holds every request the queue makes of the port, plus the decisions arrive takes, in the step
  // table's words; a row compares it whole.
  std::vector<std::string> log;
  // Built with this fake as its port; it is declared after log, so log is already constructed when
  // the queue is.
  InputQueue<std::string> queue{*this};

  // The fake clock in microseconds, moved only by "ms" steps.
  Micros now() override { return now_; }
  // Reports every marker as sent, so the rows never cover a marker that fails to go out.
  bool send_marker(unsigned mark) override {
    log.push_back("marker " + std::to_string(mark));
    return true;
  }
  void ask_count() override { log.emplace_back("ask count"); }
  void note_press(unsigned press, const std::string& event) override {
    log.push_back("note " + std::to_string(press) + " " + event);
  }
  void find_press(unsigned press) override { log.push_back("find " + std::to_string(press)); }
  // Appends the shift as "+dx,dy" cut to whole numbers, so "found 0 4 -3" logs "give p +4,-3".
  void give(std::string event, std::optional<PointShift> shift) override {
    if (shift) {
      event +=
          " +" + std::to_string(static_cast<int>(shift->first)) + "," + std::to_string(static_cast<int>(shift->second));
    }
    log.push_back("give " + event);
  }
  // Only sets a flag, so replay runs from run_replays after the queue's own call has returned, not
  // from inside it.
  void replay_soon() override { replay_ = true; }
  // The queue switches the adapter's ticks on and off; "ms" steps call tick only while they are
  // on.
  void ticks(bool on) override { ticking_ = on; }
  void ask_writer() override { log.emplace_back("ask writer"); }
  void close_now() override { log.emplace_back("close now"); }

  // One step of a row: what happens, in the words of the table below.
  void step(const std::string& text) {
    std::istringstream words(text);
    std::string what, name;
    words >> what >> name;
    if (what == "key") arrive(InputKind::key_press, 0, name);
    if (what == "release") arrive(InputKind::key_release, 0, name);
    if (what == "press") arrive(InputKind::button_press, 1, name);
    if (what == "double") arrive(InputKind::repeated_press, 1, name);
    if (what == "up") arrive(InputKind::button_release, 1, name);
    if (what == "move") arrive(InputKind::motion, 0, name);
    if (what == "action") queue.after_keys([this, name] { log.push_back("run " + name); });
    // The true marks this deferred run as a close, which the silent-page rows treat apart from a
    // plain action.
    if (what == "close") queue.after_keys([this] { log.emplace_back("run close"); }, true);
    if (what == "marked") queue.marked(static_cast<unsigned>(std::stoi(name)));
    // Parsed as a number so that "count -1" can stand for a document without the bridge.
    if (what == "count") queue.counted(std::stod(name));
    if (what == "silent") queue.not_counted();
    if (what == "gone") queue.page_gone();
    if (what == "taken") queue.close_taken();
    // Any word other than "close" answers Wait.
    if (what == "writer") queue.writer_answered(name == "close" ? CloseAnswer::close : CloseAnswer::wait);
    // "found N dx dy": the page's shift for press N; "found none N": press N does not act.
    if (what == "found") {
      std::string first, second;
      words >> first >> second;
      // The outer optional is engaged but holds no shift, meaning the press was found and does not
      // act; std::in_place is needed because constructing from std::nullopt alone would leave the
      // outer optional empty.
      if (name == "none") {
        queue.press_found(static_cast<unsigned>(std::stoi(first)),
                          std::optional<std::optional<PointShift>>(std::in_place, std::nullopt));
      } else {
        queue.press_found(static_cast<unsigned>(std::stoi(name)), PointShift{std::stod(first), std::stod(second)});
      }
    }
    // The clock moves on by this many milliseconds, the adapter's ticks coming every 200 ms.
    if (what == "ms") {
      // Rounds up to whole ticks: "ms 10400" runs 52 ticks, "ms 9800" 49, and even "ms 100" runs
      // one.
      for (int left = std::stoi(name); left > 0; left -= TICK_MS) {
        // 200 ms becomes 200000 µs per tick.
        now_ += Micros{TICK_MS} * 1000;
        if (ticking_) queue.tick();
        // Replays after each tick, so whatever a tick lets go is given before the clock moves on.
        run_replays();
      }
    }
    // Also runs replays after steps that do not move the clock.
    run_replays();
  }

 private:
  static constexpr int TICK_MS = 200;

  // Passes the event as a function that makes it, so the queue only builds it when it needs to.
  void arrive(InputKind kind, unsigned button, const std::string& name) {
    const auto arrival = queue.arrive(kind, button, [&name] { return name; });
    using What = InputQueue<std::string>::Arrival::What;
    // A give is handed straight to the port's give with the arrival's shift. A drop is logged. Any
    // other decision logs nothing here; the queue reaches the port itself later.
    if (arrival.what == What::give) give(name, arrival.shift);
    if (arrival.what == What::drop) log.push_back("drop " + name);
  }

  // Loops because a replay may ask for another. The flag is cleared before each replay, so a
  // request made during the replay is kept.
  void run_replays() {
    while (replay_) {
      replay_ = false;
      queue.replay();
    }
  }

  // Each fresh port starts its clock at zero with ticks off.
  Micros now_ = 0;
  bool ticking_ = false;
  bool replay_ = false;
};

// Steps are in step's words, decisions are the expected log, and the name labels failures.
struct Row {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> decisions;
};

// Each row starts with a fresh queue.
const std::vector<Row> ROWS = {
    {"keys pass at once while nothing waits", {"key a", "release a", "key b"}, {"give a", "give a", "give b"}},
    {"a click behind keys on their way waits for the marker, comes back onto what it was made on and goes before "
     "the keys after it; its release follows it there",
     {"key a", "press p", "key b", "marked 0", "found 0 4 -3", "up u"},
     {"give a", "note 0 p", "marker 0", "find 0", "give p +4,-3", "give b", "give u +4,-3"}},
    {"a click the page says does not act is dropped with its release",
     {"key a", "press p", "up u", "marked 0", "found none 0", "key b"},
     {"give a", "note 0 p", "marker 0", "find 0", "give b"}},
    {"a click made when no key is on its way goes at once", {"press p", "up u"}, {"give p", "give u"}},
    {"an action behind keys runs once the page has seen them, before the keys typed after it",
     {"key a", "action save", "key b", "marked 0"},
     {"give a", "marker 0", "run save", "give b"}},
    {"an action when no key is on its way runs at once", {"action save", "key a"}, {"run save", "give a"}},
    {"a page busy for half a minute is waited for: Save runs only once it has seen the keys",
     {"key a", "action save", "ms 30000", "count 1", "ms 600", "marked 0"},
     {"give a", "marker 0", "ask count", "ask count", "run save"}},
    {"a page that answers but takes no key for a second has lost the marker: the action goes on",
     {"key a", "action save", "ms 200", "count 0", "ms 1200", "count 0"},
     {"give a", "marker 0", "ask count", "ask count", "run save"}},
    {"a page that still takes keys is waited for, however long",
     {"key a", "key b", "action save", "ms 200", "count 0", "ms 1200", "count 1", "ms 1200", "count 2", "marked 0"},
     {"give a", "give b", "marker 0", "ask count", "ask count", "ask count", "run save"}},
    {"a document without the bridge lets the action go",
     {"key a", "action save", "ms 200", "count -1"},
     {"give a", "marker 0", "ask count", "run save"}},
    {"a page reloading or ended lets what waits go at once, the close too",
     {"key a", "action save", "close", "key b", "gone"},
     {"give a", "marker 0", "run save", "run close", "give b"}},
    {"what waits goes in the order made: a click, an action, keys, the pointer's last move, a close and the keys "
     "after it, each behind the keys before it",
     {"key a", "press p", "action save", "key b", "move m1", "move m2", "close", "key c", "marked 0", "found 0 0 0",
      "marked 1"},
     {"give a", "note 0 p", "marker 0", "find 0", "give p +0,0", "run save", "give b", "give m2 +0,0", "marker 1",
      "run close", "give c"}},
    {"two actions behind keys run in the order chosen",
     {"key a", "action save", "action close-notebook", "marked 0"},
     {"give a", "marker 0", "run save", "run close-notebook"}},
    {"a close on a busy page waits without asking while the page is silent for less than the time",
     {"key a", "close", "ms 9800", "count 1", "marked 0"},
     {"give a", "marker 0", "ask count", "run close"}},
    {"a close on a page silent for the time asks the writer; Wait waits on and asks again after as long; the page "
     "coming back closes",
     {"key a", "close", "ms 10400", "writer wait", "ms 9800", "ms 400", "writer wait", "count 1", "marked 0"},
     {"give a", "marker 0", "ask count", "ask writer", "ask writer", "run close"}},
    {"a close on a page silent for the time: Close Without Saving closes now",
     {"key a", "close", "ms 10400", "writer close"},
     {"give a", "marker 0", "ask count", "ask writer", "close now"}},
    {"a page that answers now and then is never called silent",
     {"key a", "close", "ms 9000", "count 0", "ms 9000", "count 1", "ms 9000", "marked 0"},
     {"give a", "marker 0", "ask count", "ask count", "ask count", "run close"}},
    {"an action that waits is no close: a silent page is waited for without asking",
     {"key a", "action save", "ms 30000"},
     {"give a", "marker 0", "ask count"}},
    {"a close gone to the page is watched until its handler takes it: a page silent for the time asks",
     {"close", "ms 200", "ms 10200", "writer close"},
     {"run close", "ask count", "ask writer", "close now"}},
    {"a close the page's handler has taken is the page's: a page silent afterwards asks nothing",
     {"close", "ms 200", "count 0", "taken", "ms 20000"},
     {"run close", "ask count"}},
    {"a close gone to a page that then ended asks nothing",
     {"close", "ms 200", "gone", "ms 20000"},
     {"run close", "ask count"}},
};

// Each row gets a fresh FakePort and so a fresh queue; SCOPED_TRACE puts the row's name on every
// failure inside it.
TEST(InputQueue, DecidesAsTheTableSays) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.name);
    FakePort port;
    for (const std::string& step : row.steps) port.step(step);
    EXPECT_EQ(port.log, row.decisions);
  }
}

}  // namespace
}  // namespace vesperline::shell
