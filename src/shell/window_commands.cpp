// Window management on behalf of the page. Positions and sizes in replies are physical pixels;
// the page's values are physical unless they say `logical`.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/invalid_args.hpp"
#include "lib/permissions.hpp"
#include "shell/commands.hpp"
#include "shell/shell.hpp"
#include "shell/window_keeper.hpp"

namespace vesperline::shell {
namespace {

Json pair_of(const char* first, double a, const char* second, double b) { return Json{{first, a}, {second, b}}; }

int scale_of(GtkWindow* window) { return gtk_widget_get_scale_factor(GTK_WIDGET(window)); }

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
  const auto bad = [&](std::string_view reason) { return fail(invalid_args_text(command, "value", reason)); };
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

// What a window command works on: window `main`, and the command's `value` argument when it
// takes one (null otherwise).
struct Call {
  Shell& shell;
  GtkWindow* window;
  std::string_view command;
  const Json& value;
  Reply& reply;
};

void outer_position(Call call) {
  const Point place = call.shell.keeper().place();
  const int scale = scale_of(call.window);
  call.reply(pair_of("x", place.x * scale, "y", place.y * scale));
}

void outer_size(Call call) {
  const Area frame = call.shell.keeper().frame();
  const int scale = scale_of(call.window);
  call.reply(pair_of("width", frame.width * scale, "height", frame.height * scale));
}

void is_maximized(Call call) { call.reply(Json(gtk_window_is_maximized(call.window) != FALSE)); }

void scale_factor(Call call) { call.reply(Json(static_cast<double>(scale_of(call.window)))); }

void current_monitor(Call call) { call.reply(monitor_json(call.shell.keeper().monitor())); }

void available_monitors(Call call) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(call.window));
  Json monitors = Json::array();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
  }
  call.reply(monitors);
}

// A command that only acts on the window and answers null.
template <void (*Act)(GtkWindow*)>
void act(Call call) {
  Act(call.window);
  call.reply(nullptr);
}

// A command that only asks the window keeper and answers null.
template <void (WindowKeeper::*Act)()>
void keep(Call call) {
  (call.shell.keeper().*Act)();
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
  call.shell.keeper().set_keep_above(call.value.get<bool>());
  call.reply(nullptr);
}

// The page's sizes are its own, as on a desktop whose menu bar is outside the window: the keeper
// makes the window taller by the menu bar inside it.
void set_min_size(Call call) {
  if (call.value.is_null()) {
    call.shell.keeper().set_minimum(std::nullopt);
  } else {
    auto size = logical_pair(call.value, "width", "height", call.command, scale_of(call.window));
    if (!size) return call.reply(fail(size.error()));
    call.shell.keeper().set_minimum(Size{size->first, size->second});
  }
  call.reply(nullptr);
}

void set_size(Call call) {
  auto size = logical_pair(call.value, "width", "height", call.command, scale_of(call.window));
  if (!size) return call.reply(fail(size.error()));
  call.shell.keeper().resize(Size{size->first, size->second});
  call.reply(nullptr);
}

void set_position(Call call) {
  auto position = logical_pair(call.value, "x", "y", call.command, scale_of(call.window));
  if (!position) return call.reply(fail(position.error()));
  call.shell.keeper().move(Point{position->first, position->second});
  call.reply(nullptr);
}

// Sizes the window so that the page gets the size asked for, and answers once the window manager
// has carried it out (or gave another size, or did not answer in time).
void fit_page(Call call) {
  auto size = logical_pair(call.value, "width", "height", call.command, scale_of(call.window));
  if (!size) return call.reply(fail(size.error()));
  call.shell.keeper().fit_page(Size{size->first, size->second}, [reply = std::move(call.reply)] { reply(nullptr); });
}

// Makes the window focus mode's panel, at the place the page stored (`place`: physical, or null)
// when that is on a work area; answers once the window manager has carried it out.
void enter_focus(Call call) {
  std::optional<Point> stored;
  if (call.value.is_object() && call.value.contains("place") && !call.value["place"].is_null()) {
    auto place = logical_pair(call.value["place"], "x", "y", call.command, scale_of(call.window));
    if (!place) return call.reply(fail(place.error()));
    stored = Point{place->first, place->second};
  } else if (!call.value.is_object()) {
    return call.reply(fail(invalid_args_text(call.command, "value", "expected an object")));
  }
  call.shell.keeper().enter_focus(stored, [reply = std::move(call.reply)] { reply(nullptr); });
}

// Gives the window its own form back and answers with the panel's place (physical) for the page to
// store, or null when the window was not the panel.
void leave_focus(Call call) {
  const int scale = scale_of(call.window);
  call.shell.keeper().leave_focus([reply = std::move(call.reply), scale](std::optional<Point> place) {
    reply(place ? pair_of("x", place->x * scale, "y", place->y * scale) : Json(nullptr));
  });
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
    WindowCommand{"available_monitors", false, available_monitors},
    WindowCommand{"maximize", false, act<gtk_window_maximize>},
    WindowCommand{"unmaximize", false, keep<&WindowKeeper::unmaximize>},
    WindowCommand{"center", false, keep<&WindowKeeper::center>},
    WindowCommand{"set_focus", false, act<gtk_window_present>},
    WindowCommand{"destroy", false, destroy},
    WindowCommand{"set_always_on_top", true, set_always_on_top},
    WindowCommand{"set_min_size", true, set_min_size},
    WindowCommand{"set_size", true, set_size},
    WindowCommand{"set_position", true, set_position},
    WindowCommand{"fit_page", true, fit_page},
    WindowCommand{"enter_focus", true, enter_focus},
    WindowCommand{"leave_focus", false, leave_focus},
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
