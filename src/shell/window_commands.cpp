// Window management on behalf of the page. Positions and sizes in replies are physical pixels;
// the page's values are physical unless they say `logical`.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/invalid_args.hpp"
#include "lib/permissions.hpp"
#include "shell/commands.hpp"
#include "shell/shell.hpp"
#include "shell/window_fit.hpp"

namespace vesperline::shell {
namespace {

Json pair_of(const char* first, double a, const char* second, double b) { return Json{{first, a}, {second, b}}; }

// The largest side a window may have when the display names no monitor.
constexpr int FALLBACK_MAX_SIDE = 8192;

int scale_of(GtkWindow* window) { return gtk_widget_get_scale_factor(GTK_WIDGET(window)); }

GdkRectangle frame_of(GtkWindow* window) {
  GdkRectangle frame{};
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface != nullptr) {
    gdk_window_get_frame_extents(surface, &frame);
  } else {
    gtk_window_get_position(window, &frame.x, &frame.y);
    gtk_window_get_size(window, &frame.width, &frame.height);
  }
  return frame;
}

GdkMonitor* monitor_of(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface != nullptr) return gdk_display_get_monitor_at_window(display, surface);
  return gdk_display_get_primary_monitor(display);
}

Json rectangle_json(const GdkRectangle& area, int scale) {
  return Json{{"position", pair_of("x", area.x * scale, "y", area.y * scale)},
              {"size", pair_of("width", area.width * scale, "height", area.height * scale)}};
}

Json monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{};
  GdkRectangle work_area{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work_area);
  const char* model = gdk_monitor_get_model(monitor);
  Json answer = rectangle_json(geometry, scale);
  answer["name"] = model != nullptr ? Json(model) : Json(nullptr);
  answer["workArea"] = rectangle_json(work_area, scale);
  answer["scaleFactor"] = scale;
  return answer;
}

// A {width, height} or {x, y} value of the page, in logical pixels of the window, held within
// ±`limit`; numbers that are not finite are refused.
Result<std::pair<int, int>> logical_pair(const Json& value, const char* first, const char* second,
                                         std::string_view command, int scale, double limit = 1e6) {
  const auto bad = [&](std::string_view reason) {
    return fail(invalid_args_text(command, "value", reason));
  };
  if (!value.is_object()) return bad("expected an object");
  for (const char* key : {first, second}) {
    if (!value.contains(key) || !value[key].is_number()) return bad(fmt::format("`{}` must be a number", key));
    if (!std::isfinite(value[key].get<double>())) return bad(fmt::format("`{}` must be a finite number", key));
  }
  const bool logical = value.contains("logical") && value["logical"].is_boolean() && value["logical"].get<bool>();
  const double divisor = logical ? 1.0 : static_cast<double>(scale);
  const auto held = [&](const char* key) {
    return static_cast<int>(std::lround(std::clamp(value[key].get<double>() / divisor, -limit, limit)));
  };
  return std::pair{held(first), held(second)};
}

// The largest work area of the display's monitors, in logical pixels: no window size or minimum
// size goes beyond it (a web view far larger than any screen brings its web process down).
std::pair<int, int> largest_work_area(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  int width = 0, height = 0;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &area);
    width = std::max(width, area.width);
    height = std::max(height, area.height);
  }
  if (width <= 0 || height <= 0) return {FALLBACK_MAX_SIDE, FALLBACK_MAX_SIDE};
  return {width, height};
}

// A size held to at least one pixel and at most the largest work area.
std::pair<int, int> displayable_size(GtkWindow* window, std::pair<int, int> size) {
  const auto [width, height] = largest_work_area(window);
  return {std::clamp(size.first, 1, width), std::clamp(size.second, 1, height)};
}

void set_minimum_size(GtkWindow* window, const std::pair<int, int>* size) {
  if (size == nullptr) {
    gtk_window_set_geometry_hints(window, nullptr, nullptr, static_cast<GdkWindowHints>(0));
    return;
  }
  GdkGeometry minimum{};
  minimum.min_width = size->first;
  minimum.min_height = size->second;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
}

void center(GtkWindow* window) {
  GdkMonitor* monitor = monitor_of(window);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  const GdkRectangle frame = frame_of(window);
  gtk_window_move(window, area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2);
}

// What a window command works on: window `main`, and the command's `value` argument when it
// takes one (null otherwise).
struct Call {
  Shell& shell;
  GtkWindow* window;
  std::string_view command;
  const Json& value;
  Reply& reply;
};

// The page's sizes are its own, as on a desktop whose menu bar is outside the window: the window
// is made taller by the menu bar inside it.
std::pair<int, int> with_menu_bar(const Call& call, std::pair<int, int> size) {
  return {size.first, size.second + menu_height_of(call.shell.menu_bar())};
}

void outer_position(Call call) {
  const GdkRectangle frame = frame_of(call.window);
  const int scale = scale_of(call.window);
  call.reply(pair_of("x", frame.x * scale, "y", frame.y * scale));
}

void outer_size(Call call) {
  const GdkRectangle frame = frame_of(call.window);
  const int scale = scale_of(call.window);
  call.reply(pair_of("width", frame.width * scale, "height", frame.height * scale));
}

void is_maximized(Call call) { call.reply(Json(gtk_window_is_maximized(call.window) != FALSE)); }

void scale_factor(Call call) { call.reply(Json(static_cast<double>(scale_of(call.window)))); }

void current_monitor(Call call) { call.reply(monitor_json(monitor_of(call.window))); }

// A command that only acts on the window and answers null.
template <void (*Act)(GtkWindow*)>
void act(Call call) {
  Act(call.window);
  call.reply(nullptr);
}

void destroy(Call call) {
  call.reply(nullptr);
  // Answered first: the window (and the page with it) is gone once this runs.
  g_idle_add(
      [](gpointer data) -> gboolean {
        static_cast<Shell*>(data)->destroy_window();
        return G_SOURCE_REMOVE;
      },
      &call.shell);
}

void set_always_on_top(Call call) {
  if (!call.value.is_boolean()) return call.reply(fail(invalid_args_text(call.command, "value", "expected a boolean")));
  gtk_window_set_keep_above(call.window, call.value.get<bool>() ? TRUE : FALSE);
  call.reply(nullptr);
}

void set_min_size(Call call) {
  if (call.value.is_null()) {
    set_minimum_size(call.window, nullptr);
  } else {
    auto size = logical_pair(call.value, "width", "height", call.command, scale_of(call.window));
    if (!size) return call.reply(fail(size.error()));
    const auto minimum = displayable_size(call.window, with_menu_bar(call, *size));
    set_minimum_size(call.window, &minimum);
  }
  call.reply(nullptr);
}

void set_size(Call call) {
  auto size = logical_pair(call.value, "width", "height", call.command, scale_of(call.window));
  if (!size) return call.reply(fail(size.error()));
  const auto [width, height] = displayable_size(call.window, with_menu_bar(call, *size));
  gtk_window_resize(call.window, width, height);
  call.reply(nullptr);
}

void set_position(Call call) {
  auto position = logical_pair(call.value, "x", "y", call.command, scale_of(call.window));
  if (!position) return call.reply(fail(position.error()));
  gtk_window_move(call.window, position->first, position->second);
  call.reply(nullptr);
}

struct WindowCommand {
  std::string_view name;
  // Takes the required argument `value`.
  bool takes_value;
  void (*body)(Call call);
};

constexpr std::array WINDOW_COMMANDS = {
    WindowCommand{"outer_position", false, outer_position},
    WindowCommand{"outer_size", false, outer_size},
    WindowCommand{"is_maximized", false, is_maximized},
    WindowCommand{"scale_factor", false, scale_factor},
    WindowCommand{"current_monitor", false, current_monitor},
    WindowCommand{"maximize", false, act<gtk_window_maximize>},
    WindowCommand{"unmaximize", false, act<gtk_window_unmaximize>},
    WindowCommand{"center", false, act<center>},
    WindowCommand{"set_focus", false, act<gtk_window_present>},
    WindowCommand{"destroy", false, destroy},
    WindowCommand{"set_always_on_top", true, set_always_on_top},
    WindowCommand{"set_min_size", true, set_min_size},
    WindowCommand{"set_size", true, set_size},
    WindowCommand{"set_position", true, set_position},
};

// Answers one window command; false when this build has no such command.
bool window_command(Shell& shell, std::string_view command, const Json& args, Reply& reply) {
  const auto* found = std::ranges::find(WINDOW_COMMANDS, command, &WindowCommand::name);
  if (found == WINDOW_COMMANDS.end()) return false;
  GtkWindow* window = shell.window();
  const auto label = args.is_object() && args.contains("label") && args["label"].is_string()
                         ? args["label"].get<std::string>()
                         : std::string(MAIN_WINDOW_LABEL);
  if (window == nullptr || label != MAIN_WINDOW_LABEL) {
    reply(fail(fmt::format("window not found: {}", label)));
    return true;
  }
  Json value = nullptr;
  if (found->takes_value) {
    auto given = required_arg(args, "value", command);
    if (!given) {
      reply(fail(given.error()));
      return true;
    }
    value = std::move(*given);
  }
  found->body(Call{shell, window, command, value, reply});
  return true;
}

}  // namespace

CommandFamily window_commands() { return window_command; }

}  // namespace vesperline::shell
