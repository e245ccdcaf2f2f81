// What window `main` waits for from the window manager: the content sizes the window keeper asked
// for and has not seen carried out, and the page's fit, a content size the page wants and is told
// about once the window holds it. Display-free: the keeper (window_keeper.hpp) reports every size
// it asks for and every size the window manager configures, and does the step this answers.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>

#include "shell/window_place.hpp"

namespace vesperline::shell {

// What the keeper does next for the page's fit.
struct FitStep {
  enum class Kind {
    // Nothing yet: the window manager's answer is still to come.
    wait,
    // Ask the window manager for `size` (the content's) and go on waiting.
    ask,
    // The fit is over (carried out, given another size twice, or not answered), or the sizes
    // settled: tell the page.
    answer,
  };
  Kind kind = Kind::wait;
  Size size{};
  friend bool operator==(const FitStep&, const FitStep&) = default;
};

class WindowFit {
 public:
  // The keeper asked the window manager for `content` (for a fit or for any other reason).
  void asked(Size content) {
    // The same size asked again brings no configure of its own: it is awaited once.
    if (!awaited_.empty() && awaited_.back() == content) return;
    awaited_.push_back(content);
    // A window manager that never answers some of them leaves no more than a few behind.
    while (awaited_.size() > AWAITED_AT_MOST) awaited_.pop_front();
  }

  // The last size asked for that the window manager has not carried out yet, or none.
  std::optional<Size> awaited() const {
    if (awaited_.empty()) return std::nullopt;
    return awaited_.back();
  }

  // The page wants the content at `content`; the window is at `now`. Answers at once when the
  // window has that size and no other is on its way; else asks for it (replacing a fit still
  // waiting, which the keeper answers first).
  FitStep fit(Size content, Size now) {
    settling_ = false;
    if (now == content && awaited_.empty()) {
      wanted_.reset();
      return FitStep{FitStep::Kind::answer, content};
    }
    wanted_ = content;
    before_ = now;
    corrected_ = false;
    return FitStep{FitStep::Kind::ask, content};
  }

  // The window manager shows the window's content at `size` (a configure event: a resize or a
  // move). A size asked for earlier that arrives late, or the size from before the fit (a move),
  // is not the fit's answer. Another size is asked again for the difference, once.
  FitStep configured(Size size) {
    const auto seen = std::ranges::find(awaited_, size);
    const bool asked_earlier = seen != awaited_.end();
    // The window manager carries out what it is asked in order: the ones before it are past.
    if (asked_earlier) awaited_.erase(awaited_.begin(), seen + 1);
    if (settling_ && awaited_.empty()) {
      settling_ = false;
      return FitStep{FitStep::Kind::answer, size};
    }
    if (!wanted_) return FitStep{};
    if (size == *wanted_) return answer(size);
    if (asked_earlier || size == before_) return FitStep{};
    if (corrected_) return answer(size);
    corrected_ = true;
    before_ = size;
    wanted_ = Size{wanted_->width, std::max(1, wanted_->height + (wanted_->height - size.height))};
    return FitStep{FitStep::Kind::ask, *wanted_};
  }

  // The keeper waits for every size asked so far: answers at once when none is on its way, else
  // once the window manager has carried out the last of them (or at the bound).
  FitStep settle() {
    wanted_.reset();
    settling_ = !awaited_.empty();
    return settling_ ? FitStep{} : FitStep{FitStep::Kind::answer, Size{}};
  }

  // The fit or the settling waiting is given up: later configure events answer nothing.
  void drop() {
    wanted_.reset();
    settling_ = false;
  }

  // The window manager did not answer within the keeper's bound: the fit waiting is answered.
  FitStep timed_out() {
    if (settling_) {
      settling_ = false;
      return FitStep{FitStep::Kind::answer, Size{}};
    }
    if (!wanted_) return FitStep{};
    return answer(*wanted_);
  }

  // Whether a fit (or the settling) waits for the window manager.
  bool fitting() const { return wanted_.has_value() || settling_; }

 private:
  static constexpr std::size_t AWAITED_AT_MOST = 8;

  FitStep answer(Size size) {
    wanted_.reset();
    return FitStep{FitStep::Kind::answer, size};
  }

  std::deque<Size> awaited_;
  // The content size the fit waits for, while one waits.
  std::optional<Size> wanted_;
  // The window's content size when the fit (or its correction) was asked.
  Size before_{};
  bool corrected_ = false;
  // Waiting for every size asked to be carried out.
  bool settling_ = false;
};

// The place asked for the frame and not carried out yet: while the window manager has not moved
// the window, the place it is about to stand at is the window's place for the page.
class PlaceAsked {
 public:
  // The keeper moved the frame, standing at `now`, to `place`.
  void asked(Point place, Point now) {
    waiting_ = true;
    asked_ = place;
    from_ = now;
  }

  // A configure event shows the frame at `now`: the place asked is past once the frame stands
  // there, or stands anywhere else than where it stood (the window manager chose another place).
  void configured(Point now) {
    if (now == asked_ || now != from_) waiting_ = false;
  }

  // Where the frame standing at `now` stands for the page: the place asked, while it is to come.
  Point shown(Point now) const { return waiting_ ? asked_ : now; }

 private:
  bool waiting_ = false;
  Point asked_{};
  Point from_{};
};

// Where a frame at `frame` moves so that its bottom stays on `area`: up until its bottom meets the
// area's bottom, never so far that its top leaves the area's top. None when it need not move or no
// area is known.
inline std::optional<Point> kept_on_area(const Area& frame, const Area& area) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  const int bottom = area.y + area.height;
  if (frame.y + frame.height <= bottom) return std::nullopt;
  const int y = std::max(area.y, bottom - frame.height);
  if (y == frame.y) return std::nullopt;
  return Point{frame.x, y};
}

}  // namespace vesperline::shell
