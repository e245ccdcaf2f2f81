// The decisions of the input order (input_order.hpp), free of GTK so that they can be tested
// alone: which input passes to the page at once and which waits, the marker sent behind the keys
// and seen by the page, a page too busy to answer, a page gone, the actions waiting in the queue
// behind keys, and a close on a page that has not answered for a long while, which asks the
// writer. The adapter (input_order.cpp) turns the port's calls into GDK events and calls into the
// page, and the page's answers into calls of this queue.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "shell/bridge_script.hpp"

namespace vesperline::shell {

// An input event as far as its order goes.
enum class InputKind {
  key_press,
  key_release,
  // A plain button press, and the second or third press of a double or triple click.
  button_press,
  repeated_press,
  button_release,
  motion,
  // Crossings and scrolling.
  other,
};

// A pointer event's shift onto where what lay under its press lies now.
using PointShift = std::pair<double, double>;

// Microseconds of a monotonic clock.
using Micros = std::int64_t;

// How long a page that answers may go without taking a key while input waits for it: the marker
// was lost (the input method kept it, or a dialog of the engine's took it).
inline constexpr Micros STALL_LIMIT_US = 1'000'000;
// How long a page may leave the shell's questions unanswered while a close waits for it before
// the writer is asked whether to wait on. The desktop calls a window that has not answered for 5 s
// not responding; this page is busy for seconds with work it was asked for (opening a large book,
// making a Record of Work, a slow disk under a save), and a close should not offer to drop the last
// words for a pause of that kind, so it waits twice that long.
inline constexpr Micros ASK_AFTER_US = 10'000'000;

// The writer's answer when a close waits for a page that does not answer.
enum class CloseAnswer { wait, close };

// `Payload` is the held copy of an event, moved into the queue and handed back when its turn
// comes.
template <class Payload>
class InputQueue {
 public:
  // What the queue asks of its adapter.
  class Port {
   public:
    virtual ~Port() = default;
    virtual Micros now() = 0;
    // Sends marker `mark` behind the keys given so far; false when it cannot go (no window).
    virtual bool send_marker(unsigned mark) = 0;
    // Asks the page how many key events it has seen: the answer comes to counted(), or
    // not_counted() when there is none.
    virtual void ask_count() = 0;
    // The page notes what lies under held press `press` now.
    virtual void note_press(unsigned press, const Payload& event) = 0;
    // Asks the page where what lay under press `press` lies now: the answer comes to press_found().
    virtual void find_press(unsigned press) = 0;
    // Gives a held event to the page, shifted by `shift` when there is one.
    virtual void give(Payload event, std::optional<PointShift> shift) = 0;
    // Calls replay() soon from the main loop.
    virtual void replay_soon() = 0;
    // Calls tick() now and then while on.
    virtual void ticks(bool on) = 0;
    // Asks the writer whether to wait for the page: the answer comes to writer_answered().
    virtual void ask_writer() = 0;
    // Closes the window at once, without the page.
    virtual void close_now() = 0;
  };

  // What to do with an event that arrives.
  struct Arrival {
    enum class What { give, drop, hold };
    What what;
    std::optional<PointShift> shift;
  };

  explicit InputQueue(Port& port) : port_(port) {}
  ~InputQueue() { *alive_ = false; }
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;

  // Input arriving from the display (`button`: its button, for pointer events): given at once,
  // dropped, or held (then `copy()` makes the payload the queue keeps).
  template <class Copy>
  Arrival arrive(InputKind kind, unsigned button, Copy&& copy) {
    if (held_.empty() && !(is_press(kind) && keys_sent_ != keys_seen_)) {
      if (kind == InputKind::key_press) ++keys_sent_;
      // The moves and release of a button whose replayed press was brought back onto what lay
      // under it follow it there, also when they come after the held input has gone; a press
      // given at once is a click of its own.
      if (is_press(kind)) moving_.reset();
      return follow_moved_press(kind, button);
    }
    // Of the pointer's moves in a row only the last is kept, as the engine itself does with moves
    // the page has not taken yet: held input does not grow without end while a page is busy.
    if (kind == InputKind::motion && !held_.empty() && held_.back().event && held_.back().kind == InputKind::motion) {
      held_.back().event.emplace(copy());
      return {Arrival::What::hold, {}};
    }
    held_.push_back(Held{Payload(copy()), kind, button, {}, false, {}, {}});
    if (is_press(kind)) note_press(held_.back());
    if (held_.size() == 1) send_marker();
    return {Arrival::What::hold, {}};
  }

  // Runs `action` once the keys handed to the engine so far have reached the page, in its place
  // among the held input; at once when nothing is on its way. A `close` action is the window's
  // close: while it waits, and once it has run until the page's handler has taken it, a page that
  // does not answer for a long while makes the writer be asked.
  void after_keys(std::function<void()> action, bool close = false) {
    if (held_.empty() && keys_sent_ == keys_seen_) {
      run(std::move(action), close);
      return;
    }
    held_.push_back(Held{std::nullopt, InputKind::other, 0, std::move(action), close, {}, {}});
    if (held_.size() == 1) send_marker();
    if (close) watch();
  }

  // The page saw marker `mark`.
  void marked(unsigned mark) {
    if (!marker_ || marker_->mark != mark) return;
    keys_seen_ = marker_->keys;
    marker_.reset();
    answered();
    port_.replay_soon();
  }

  // The page's count of the key events it has seen (-1: it has no bridge).
  void counted(double count) {
    answered();
    if (!marker_) return;
    if (count < 0) {
      // A document without the bridge, which would never report the marker.
      give_up();
    } else if (count != keys_counted_) {
      keys_counted_ = count;
      progress_at_ = port_.now();
    } else if (port_.now() - progress_at_ >= STALL_LIMIT_US) {
      // The page answers, so it is not busy, and has taken no key for a while: the marker is lost.
      give_up();
    }
  }

  // The question went unanswered: the page is going, and its reload or end lets the input go.
  void not_counted() { asking_ = false; }

  // The page's answer to find_press(`press`): the shift onto what lay under it, none when it does
  // not act, or nullopt for no answer (it then acts where it was made).
  void press_found(unsigned press, std::optional<std::optional<PointShift>> shift) {
    // Given up on meanwhile: the press went on where it was made.
    if (!std::exchange(finding_, false) || held_.empty() || held_.front().press != press || held_.front().shift) {
      return;
    }
    held_.front().shift = shift.value_or(PointShift{0.0, 0.0});
    port_.replay_soon();
  }

  // The page's handler has taken the close: it closes the window, or keeps it, on its own.
  void close_taken() { closing_ = false; }

  // The page reloads or its process ended: nothing is waited for, and no close waits for it.
  void page_gone() {
    closing_ = false;
    if (!held_.empty()) give_up();
  }

  // Called now and then while ticks are on.
  void tick() {
    if (!marker_ && !finding_ && !close_waits()) {
      port_.ticks(false);
      ticking_ = false;
      return;
    }
    if (close_waits() && !asking_writer_ && asking_ && port_.now() - std::max(asked_at_, waited_at_) >= ASK_AFTER_US) {
      asking_writer_ = true;
      port_.ask_writer();
      return;
    }
    // One question at a time: a page that has not answered the last one is busy.
    if ((marker_ || close_waits()) && !asking_) {
      asking_ = true;
      asked_at_ = port_.now();
      port_.ask_count();
    }
  }

  // The writer's answer to ask_writer(): waiting waits on (and asks again after as long), closing
  // closes now.
  void writer_answered(CloseAnswer answer) {
    if (!asking_writer_) return;
    asking_writer_ = false;
    if (answer == CloseAnswer::close) {
      port_.close_now();
      return;
    }
    waited_at_ = port_.now();
  }

  // Gives the held input to the page in order, and runs the actions among it, up to a button
  // press or an action that must wait again for keys given before it.
  void replay() {
    while (!held_.empty()) {
      Held& front = held_.front();
      if ((!front.event || is_press(front.kind)) && keys_sent_ != keys_seen_) {
        send_marker();
        return;
      }
      if (!front.event) {
        std::function<void()> action = std::move(front.action);
        const bool close = front.close;
        held_.pop_front();
        // The action may close the window, and this queue with its adapter.
        const std::shared_ptr<bool> alive = alive_;
        run(std::move(action), close);
        if (!*alive) return;
        continue;
      }
      if (front.press && !front.shift) {
        find_press();
        return;
      }
      // A press brought back onto what lay under it takes its pointer's moves and release along.
      if (front.shift) moving_ = MovedButton{front.button, *front.shift};
      Held next = std::move(front);
      held_.pop_front();
      const Arrival arrival = follow_moved_press(next.kind, next.button);
      if (arrival.what == Arrival::What::drop) continue;
      // For a double or triple click GDK gives a plain press and then the click's own event; the
      // engine takes the click from the second and passes over the first when it sees the second
      // coming, which it cannot in this queue.
      if (next.kind == InputKind::button_press && !held_.empty() && held_.front().event &&
          held_.front().kind == InputKind::repeated_press) {
        continue;
      }
      if (next.kind == InputKind::key_press) ++keys_sent_;
      port_.give(std::move(*next.event), arrival.shift);
    }
  }

  // Drops everything held: the web view is gone.
  void clear() { held_.clear(); }

 private:
  struct Held {
    std::optional<Payload> event;
    InputKind kind = InputKind::other;
    unsigned button = 0;
    // In place of an event: an action, and whether it is the window's close.
    std::function<void()> action;
    bool close = false;
    // A button press: the number under which the page noted what lay under it, and once its turn
    // has come, the shift that brings it back onto that (none: it does not act).
    std::optional<unsigned> press;
    std::optional<std::optional<PointShift>> shift;
  };

  struct Marker {
    unsigned mark;
    // The key presses sent before it.
    unsigned keys;
  };

  // The button whose press was brought back onto what lay under it, until its release: the shift
  // given to its events (none: they are not given at all).
  struct MovedButton {
    unsigned button;
    std::optional<PointShift> shift;
  };

  static bool is_press(InputKind kind) { return kind == InputKind::button_press || kind == InputKind::repeated_press; }

  void run(std::function<void()> action, bool close) {
    if (close) {
      // The close goes to the page, which closes the window once it has saved: until then the
      // page is watched.
      closing_ = true;
      watch();
    }
    action();
  }

  void send_marker() {
    if (marker_ && marker_->keys == keys_sent_) return;
    const Marker marker{next_mark_, keys_sent_};
    next_mark_ = (next_mark_ + 1) % MARK_COUNT;
    if (!port_.send_marker(marker.mark)) {
      give_up();
      return;
    }
    marker_ = marker;
    progress_at_ = port_.now();
    keys_counted_ = -1;
    watch();
  }

  // The page is asked now and then how many key events it has seen.
  void watch() {
    if (ticking_) return;
    ticking_ = true;
    port_.ticks(true);
  }

  // The page answered a question: it is not silent, and the writer need not be asked.
  void answered() {
    asking_ = false;
    asked_at_ = port_.now();
  }

  bool close_waits() const {
    if (closing_) return true;
    for (const Held& held : held_) {
      if (held.close) return true;
    }
    return false;
  }

  void give_up() {
    keys_seen_ = keys_sent_;
    marker_.reset();
    // A press whose place the page was asked for stays where it was made.
    if (finding_) {
      finding_ = false;
      if (!held_.empty() && held_.front().press && !held_.front().shift) held_.front().shift = PointShift{0.0, 0.0};
    }
    port_.replay_soon();
  }

  // Of the pointer events of a button whose press was brought back onto what lay under it, until
  // the button's release: given with the same shift, or dropped when the press does not act.
  Arrival follow_moved_press(InputKind kind, unsigned button) {
    if (!moving_ || !(is_press(kind) || kind == InputKind::button_release || kind == InputKind::motion)) {
      return {Arrival::What::give, {}};
    }
    const std::optional<PointShift> shift = moving_->shift;
    if (kind == InputKind::button_release && button == moving_->button) moving_.reset();
    if (!shift) return {Arrival::What::drop, {}};
    return {Arrival::What::give, shift};
  }

  // The page notes what lies under a held press now, between two of the keys before it.
  void note_press(Held& held) {
    held.press = next_press_;
    next_press_ = (next_press_ + 1) % MARK_COUNT;
    port_.note_press(*held.press, *held.event);
  }

  // Asks the page where what lay under the held press at the front now lies.
  void find_press() {
    if (finding_) return;
    finding_ = true;
    watch();
    port_.find_press(*held_.front().press);
  }

  Port& port_;
  std::deque<Held> held_;
  // Key presses given to the engine, and how many of them the page has certainly seen.
  unsigned keys_sent_ = 0;
  unsigned keys_seen_ = 0;
  std::optional<Marker> marker_;
  unsigned next_mark_ = 0;
  // The page's last count of key events seen, and when it last changed.
  double keys_counted_ = -1;
  Micros progress_at_ = 0;
  // A question is out to the page, asked at `asked_at_` (or last answered then).
  bool asking_ = false;
  Micros asked_at_ = 0;
  bool ticking_ = false;
  // Numbers the held presses the page notes.
  unsigned next_press_ = 0;
  bool finding_ = false;
  std::optional<MovedButton> moving_;
  // The close has gone to the page, whose handler has not taken it yet.
  bool closing_ = false;
  // The writer is being asked; when the writer last chose to wait.
  bool asking_writer_ = false;
  Micros waited_at_ = 0;
  // Falls to false when this queue goes.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vesperline::shell
