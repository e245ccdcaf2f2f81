#include "shell/window_fit.hpp"

#include <memory>

namespace vesperline::shell {
namespace {

struct FitData {
  GtkWidget* menu_bar;
  WindowConfiguration page;
  // Until the window is first shown and framed, it takes the fitted size as it is (the menu bar's
  // height is only sure then); afterwards only a window too large for the room is made smaller.
  bool sized = false;
};

GdkMonitor* monitor_of(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* monitor = shown != nullptr ? gdk_display_get_monitor_at_window(display, shown) : nullptr;
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

void fit(GtkWindow* window, FitData& data, bool shown) {
  GdkMonitor* monitor = monitor_of(window);
  GdkRectangle area{};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  // The frame around the content, as the window manager drew it (none before the window shows).
  int frame_width = 0, frame_height = 0;
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  GdkRectangle frame{};
  if (shown && gdk_window != nullptr) {
    gdk_window_get_frame_extents(gdk_window, &frame);
    frame_width = std::max(0, frame.width - width);
    frame_height = std::max(0, frame.height - height);
  }
  const WindowFit sizes =
      fit_window(data.page, menu_height_of(data.menu_bar), area.width - frame_width, area.height - frame_height);
  GdkGeometry minimum{};
  minimum.min_width = sizes.min_width;
  minimum.min_height = sizes.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  if (!shown) {
    gtk_window_set_default_size(window, sizes.width, sizes.height);
    gtk_window_resize(window, sizes.width, sizes.height);
    return;
  }
  if (!data.sized) {
    data.sized = true;
    width = sizes.width;
    height = sizes.height;
    gtk_window_resize(window, width, height);
  } else if (width > sizes.width || height > sizes.height) {
    gtk_window_resize(window, std::min(width, sizes.width), std::min(height, sizes.height));
  }
  // A frame that reaches beyond the work area comes back inside it.
  if (area.width > 0 && (frame.x < area.x || frame.y < area.y || frame.x + std::min(frame.width, area.width) > area.x + area.width ||
                         frame.y + std::min(frame.height, area.height) > area.y + area.height)) {
    const int x = std::clamp(frame.x, area.x, std::max(area.x, area.x + area.width - sizes.width - frame_width));
    const int y = std::clamp(frame.y, area.y, std::max(area.y, area.y + area.height - sizes.height - frame_height));
    gtk_window_move(window, x, y);
  }
}

// The window was mapped: fit it again a moment later, once the window manager has framed it.
gboolean refit_when_framed(GtkWidget* widget, GdkEvent*, gpointer user) {
  struct Later {
    GtkWindow* window;
    std::shared_ptr<FitData> data;
  };
  auto* later = new Later{GTK_WINDOW(g_object_ref(widget)), *static_cast<std::shared_ptr<FitData>*>(user)};
  const auto run = [](gpointer target) -> gboolean {
    auto* pending = static_cast<Later*>(target);
    if (gtk_widget_get_mapped(GTK_WIDGET(pending->window)) != FALSE) fit(pending->window, *pending->data, true);
    return G_SOURCE_REMOVE;
  };
  const auto release = [](gpointer target) {
    auto* pending = static_cast<Later*>(target);
    g_object_unref(pending->window);
    delete pending;
  };
  g_timeout_add_full(G_PRIORITY_DEFAULT, 100, run, later, release);
  return FALSE;
}

}  // namespace

int menu_height_of(GtkWidget* menu_bar) {
  if (menu_bar == nullptr) return 0;
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(menu_bar, &minimum, &natural);
  return natural;
}

void keep_window_fitted(GtkWindow* window, GtkWidget* menu_bar, const WindowConfiguration& page) {
  auto* data = new std::shared_ptr<FitData>(std::make_shared<FitData>(FitData{menu_bar, page}));
  fit(window, **data, gtk_widget_get_mapped(GTK_WIDGET(window)) != FALSE);
  g_signal_connect_data(window, "map-event", G_CALLBACK(refit_when_framed), data,
                        [](gpointer user, GClosure*) { delete static_cast<std::shared_ptr<FitData>*>(user); },
                        static_cast<GConnectFlags>(0));
}

}  // namespace vesperline::shell
