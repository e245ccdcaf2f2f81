// Where window `main` may stand and how large it may be, in logical pixels: display-free
// arithmetic over the monitors' work areas, for the window keeper (window_keeper.hpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace vesperline::shell {

// A rectangle of the screen: a monitor's work area, or a window with its frame.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// How much of a window's top edge, where its title bar is, must lie on a work area for the user
// to grab the window there: this wide (or the whole window, when it is narrower) and this high.
inline constexpr int GRAB_WIDTH = 64;
inline constexpr int GRAB_HEIGHT = 32;

// The places at which the frame's top left corner may stand on `area` for a window `width` wide
// to be grabbed there.
struct GrabRange {
  int min_x;
  int max_x;
  int min_y;
  int max_y;
};

inline GrabRange grab_range(const Area& area, int width) {
  const int visible = std::max(1, std::min({GRAB_WIDTH, width, area.width}));
  return GrabRange{area.x + visible - std::max(width, visible), area.x + area.width - visible, area.y,
                   area.y + std::max(0, area.height - GRAB_HEIGHT)};
}

// The place nearest `wanted` (the frame's top left corner) at which a window `width` wide can be
// grabbed on one of `areas`: `wanted` itself when it can be, or when no area is known.
inline Point grabbable_place(Point wanted, int width, std::span<const Area> areas) {
  std::optional<Point> best;
  std::int64_t best_distance = 0;
  for (const Area& area : areas) {
    if (area.width <= 0 || area.height <= 0) continue;
    const GrabRange range = grab_range(area, width);
    const Point place{std::clamp(wanted.x, range.min_x, range.max_x), std::clamp(wanted.y, range.min_y, range.max_y)};
    const std::int64_t dx = std::int64_t{place.x} - wanted.x;
    const std::int64_t dy = std::int64_t{place.y} - wanted.y;
    const std::int64_t distance = dx * dx + dy * dy;
    if (!best || distance < best_distance) {
      best = place;
      best_distance = distance;
    }
  }
  return best.value_or(wanted);
}

inline bool grabbable(Point place, int width, std::span<const Area> areas) {
  return grabbable_place(place, width, areas) == place;
}

// The place of a frame of `frame` size centred on `area`; a frame larger than the area keeps its
// top left corner (and so its title bar) on it.
inline Point centred_on(const Area& area, Size frame) {
  return Point{std::max(area.x, area.x + (area.width - frame.width) / 2),
               std::max(area.y, area.y + (area.height - frame.height) / 2)};
}

// `wanted` held to `room`; a room of 0 or less (unknown) holds nothing.
inline int within(int wanted, int room) { return room > 0 ? std::min(wanted, room) : wanted; }

// The window's content size for a page of `page` size under a menu bar `menu_height` high, held
// to the `room` the work area leaves for the content (the work area less the frame).
inline Size content_within(Size page, int menu_height, Size room) {
  return Size{within(page.width, room.width), within(page.height + menu_height, room.height)};
}

}  // namespace vesperline::shell
