/*
 * Tests the window placement helpers: moving a wanted position so that part of the window's top
 * edge stays on a work area, centring a frame on one area, and fitting the page plus its menu bar
 * into the room an area leaves. Each test is a table of named cases run in a loop, with
 * SCOPED_TRACE naming the failing case.
 */
#include "shell/window_place.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

// Two monitors side by side: a 1600 × 1000 one under a 24 px panel, and a shorter one at its right.
const std::vector<Area> TWO_MONITORS = {{0, 24, 1600, 976}, {1600, 0, 1280, 720}};

// The expected places imply a grip 64 px wide and 32 px tall. At width 1282, x = -1218 leaves
// exactly 64 px on. A far-off place is pulled to the nearest spot that keeps the grip on an area,
// such as x = 2880 - 64 = 2816 at the second monitor's right edge, or y = 720 - 32 = 688 on the
// shorter monitor.
TEST(WindowPlace, KeepsAPlaceWhereTheWindowCanBeGrabbed) {
  struct Case {
    std::string name;
    Point wanted;
    int width;
    std::vector<Area> areas;
    Point expected;
  };
  const std::vector<Case> cases = {
      {"inside the first work area", {200, 100}, 1282, TWO_MONITORS, {200, 100}},
      {"on the second monitor", {1900, 40}, 382, TWO_MONITORS, {1900, 40}},
      {"across both, the top edge on them", {1000, 300}, 1282, TWO_MONITORS, {1000, 300}},
      {"hanging off the left, 64 px still on", {-1218, 300}, 1282, TWO_MONITORS, {-1218, 300}},
      {"far off every monitor", {-50000, -50000}, 1282, TWO_MONITORS, {-1218, 24}},
      {"far off to the right", {90000, 500}, 382, TWO_MONITORS, {2880 - 64, 500}},
      {"the title bar under the panel", {300, 10}, 1282, TWO_MONITORS, {300, 24}},
      {"the title bar under the bottom edge", {300, 990}, 1282, TWO_MONITORS, {300, 1000 - 32}},
      {"below the shorter monitor: the nearer place is on it", {2000, 900}, 382, TWO_MONITORS, {2000, 720 - 32}},
      {"a window narrower than the grip keeps all of its width on", {-30, 100}, 40, TWO_MONITORS, {0, 100}},
      {"no monitor known", {-50000, -50000}, 1282, {}, {-50000, -50000}},
      {"an empty work area is none", {-50000, 5}, 100, {{0, 0, 0, 0}}, {-50000, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Point place = grabbable_place(c.wanted, c.width, c.areas);
    EXPECT_EQ(place, c.expected) << place.x << ", " << place.y;
    // Whatever place comes back must pass the check itself.
    EXPECT_TRUE(grabbable(place, c.width, c.areas));
    // A wanted place is returned unchanged exactly when it already passes, so the function moves
    // only places that fail the check.
    EXPECT_EQ(grabbable(c.wanted, c.width, c.areas), c.wanted == c.expected);
  }
}

// The frame is centred by halving the spare room. For example, (1600 - 1282) / 2 = 159 and 24 +
// (976 - 850) / 2 = 87. A frame larger than the area is placed at the area's corner.
TEST(WindowPlace, CentresAFrameOnAWorkAreaAndKeepsALargerOnesCornerOnIt) {
  struct Case {
    std::string name;
    Area area;
    Size frame;
    Point expected;
  };
  const std::vector<Case> cases = {
      {"a 1366 × 768 laptop", {0, 0, 1366, 768}, {1282, 768}, {42, 0}},
      {"under a top panel", {0, 24, 1600, 976}, {1282, 850}, {159, 87}},
      {"on a second monitor", {1600, 0, 1280, 720}, {382, 400}, {2049, 160}},
      {"a frame larger than the area", {100, 30, 800, 600}, {1282, 850}, {100, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(centred_on(c.area, c.frame), c.expected);
  }
}

// The height is the page plus the menu bar, 800 + 25 = 825, capped by the room's height (743). The
// width is the page's, capped by the room's width (1022). A room of 0 × 0 means no cap.
TEST(WindowPlace, HoldsThePageAndItsMenuBarToTheRoomTheWorkAreaLeaves) {
  struct Case {
    std::string name;
    Size page;
    int menu_height;
    Size room;
    Size expected;
  };
  const std::vector<Case> cases = {
      {"room enough", {1280, 800}, 25, {1598, 951}, {1280, 825}},
      {"a 1366 × 768 work area less the frame", {1280, 800}, 25, {1364, 743}, {1280, 743}},
      {"the minimum there", {1240, 780}, 25, {1364, 743}, {1240, 743}},
      {"a narrow screen", {1240, 780}, 25, {1022, 743}, {1022, 743}},
      {"no work area known", {1280, 800}, 25, {0, 0}, {1280, 825}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(content_within(c.page, c.menu_height, c.room), c.expected);
  }
}

}  // namespace
}  // namespace vesperline::shell
