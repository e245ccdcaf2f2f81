// Focus mode's panel: window `main` made a narrow window kept on top at the right of the work area,
// and given back its own form afterwards. Display-free: where the panel goes and how high it is,
// where the main window goes back to, and the order in which the page's steps (enter, fit, leave)
// are carried out. All sizes and places are logical pixels; places are the frame's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "shell/window_place.hpp"

namespace vesperline::shell {

// The panel is this wide and at most this high (the page's own size, without the menu bar).
inline constexpr int PANEL_WIDTH = 380;
inline constexpr int PANEL_MAX_HEIGHT = 760;
// The usable height is the work area's less this.
inline constexpr int PANEL_HEIGHT_ALLOWANCE = 16;
// The panel's default place: its top right corner this far in from the work area's right edge and
// this far down from its top.
inline constexpr int PANEL_RIGHT_GAP = 12;
inline constexpr int PANEL_TOP_GAP = 8;

// The panel's height on `work_area`: at most 760, else the work area's usable height; 760 when no
// work area is known.
inline int panel_height(const Area& work_area) {
  if (work_area.width <= 0 || work_area.height <= 0) return PANEL_MAX_HEIGHT;
  return std::max(1, std::min(PANEL_MAX_HEIGHT, work_area.height - PANEL_HEIGHT_ALLOWANCE));
}

// Whether a frame `width` wide standing at `place` has its top edge, from the left corner to the
// right one, on one of `areas`.
inline bool top_edge_on(Point place, int width, std::span<const Area> areas) {
  return std::ranges::any_of(areas, [&](const Area& area) {
    return place.x >= area.x && place.x + width <= area.x + area.width && place.y >= area.y &&
           place.y < area.y + area.height;
  });
}

// Where the panel goes: the place stored when the page left focus mode last, while it is on one of
// the work areas (a place left on a monitor that is gone is not used); else the default place on
// the window's `work_area`; none (it stays) when that is not known either.
inline std::optional<Point> panel_place(std::optional<Point> stored, std::span<const Area> work_areas,
                                        const Area& work_area) {
  if (stored && top_edge_on(*stored, PANEL_WIDTH, work_areas)) return stored;
  if (work_area.width <= 0 || work_area.height <= 0) return std::nullopt;
  return Point{work_area.x + work_area.width - (PANEL_WIDTH + PANEL_RIGHT_GAP), work_area.y + PANEL_TOP_GAP};
}

// Where the main window goes back to: where it stood, while its top edge is still on a work area;
// none (centred) when it is not.
inline std::optional<Point> place_given_back(const Area& frame, std::span<const Area> work_areas) {
  const Point place{frame.x, frame.y};
  if (top_edge_on(place, frame.width, work_areas)) return place;
  return std::nullopt;
}

// One of the page's steps of focus mode, numbered by the keeper in the order the page asked them.
struct FocusStep {
  enum class Kind { enter, fit, leave };
  Kind kind = Kind::enter;
  int id = 0;
  friend bool operator==(const FocusStep&, const FocusStep&) = default;
};

// What the keeper does with a step now.
struct FocusAction {
  enum class Kind {
    // Carry the step out; the keeper calls `over` once the window manager has (or after a bound).
    carry_out,
    // Answer it without touching the window: it asks nothing of it any more (entering focus mode
    // while in it, leaving while out of it, a fit outside focus mode or overtaken by a newer one).
    // A step being carried out that is answered this way stops waiting for the window manager.
    answer,
  };
  Kind kind = Kind::carry_out;
  FocusStep step;
  friend bool operator==(const FocusAction&, const FocusAction&) = default;
};

// The page's steps of focus mode, one at a time, in the order asked: entering and leaving wait for
// the step before them, so a fit still under way cannot resize the window given back and a fit
// asked after leaving does nothing. The state a step finds is the one the steps asked before it
// leave behind, so the page need not wait for one step before asking the next.
class FocusTurns {
 public:
  // The page asks for `step`; the actions to take now, in order.
  std::vector<FocusAction> asked(FocusStep step) {
    std::vector<FocusAction> actions;
    switch (step.kind) {
      case FocusStep::Kind::enter:
        if (in_focus_) return {answer(step)};
        in_focus_ = true;
        break;
      case FocusStep::Kind::leave:
        if (!in_focus_) return {answer(step)};
        in_focus_ = false;
        // What the panel still asked of its height is moot once the window is given back.
        drop_fits(actions);
        break;
      case FocusStep::Kind::fit:
        if (!in_focus_) return {answer(step)};
        // Only the newest height counts.
        drop_fits(actions);
        break;
    }
    waiting_.push_back(step);
    next(actions);
    return actions;
  }

  // The step being carried out is over; the actions to take now.
  std::vector<FocusAction> over() {
    std::vector<FocusAction> actions;
    running_.reset();
    next(actions);
    return actions;
  }

  // The page is gone: every step still asked is answered, and the window is out of focus mode.
  std::vector<FocusAction> page_gone() {
    std::vector<FocusAction> actions;
    if (running_) actions.push_back(answer(*running_));
    for (const FocusStep& step : waiting_) actions.push_back(answer(step));
    running_.reset();
    waiting_.clear();
    in_focus_ = false;
    return actions;
  }

  // The step being carried out, if any.
  std::optional<FocusStep> running() const { return running_; }

 private:
  static FocusAction answer(FocusStep step) { return FocusAction{FocusAction::Kind::answer, step}; }

  void drop_fits(std::vector<FocusAction>& actions) {
    if (running_ && running_->kind == FocusStep::Kind::fit) {
      actions.push_back(answer(*running_));
      running_.reset();
    }
    std::erase_if(waiting_, [&](const FocusStep& waiting) {
      if (waiting.kind != FocusStep::Kind::fit) return false;
      actions.push_back(answer(waiting));
      return true;
    });
  }

  void next(std::vector<FocusAction>& actions) {
    if (running_ || waiting_.empty()) return;
    running_ = waiting_.front();
    waiting_.pop_front();
    actions.push_back(FocusAction{FocusAction::Kind::carry_out, *running_});
  }

  // Whether the window is in focus mode once the steps asked so far are carried out.
  bool in_focus_ = false;
  std::optional<FocusStep> running_;
  std::deque<FocusStep> waiting_;
};

}  // namespace vesperline::shell
