// The main window's size on this desktop: the menu bar sits inside the window, so the window is
// made taller by its height and the page gets the sizes the configuration gives; and no size or
// minimum size that the window asks for is larger than its monitor's work area (less the
// window manager's frame, once the window is shown and the frame is known).
#pragma once

#include <algorithm>

#include <gtk/gtk.h>

#include "shell/configuration.hpp"

namespace vesperline::shell {

// Sizes in logical pixels.
struct WindowFit {
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
};

// The window's size and minimum for a page of the configured sizes, a menu bar of `menu_height`
// and the room the work area leaves for the window's content. GTK-free arithmetic.
inline WindowFit fit_window(const WindowConfiguration& page, int menu_height, int room_width, int room_height) {
  const auto within = [](int wanted, int room) { return room > 0 ? std::min(wanted, room) : wanted; };
  return WindowFit{within(page.width, room_width), within(page.height + menu_height, room_height),
                   within(page.min_width, room_width), within(page.min_height + menu_height, room_height)};
}

// The height the menu bar takes inside the window, in logical pixels; 0 without one.
int menu_height_of(GtkWidget* menu_bar);

// Gives the window its size and minimum now (before it is shown: from the work area alone), and
// again whenever it is mapped, when the frame's size is known; a window larger than the room
// then shrinks and moves into the work area.
void keep_window_fitted(GtkWindow* window, GtkWidget* menu_bar, const WindowConfiguration& page);

}  // namespace vesperline::shell
