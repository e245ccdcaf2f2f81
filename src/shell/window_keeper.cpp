#include "shell/window_keeper.hpp"

#include <algorithm>
#include <utility>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace vesperline::shell {
namespace {

// The largest side a window may have when the display names no monitor.
constexpr int FALLBACK_MAX_SIDE = 8192;

// How long after the window is mapped the keeper waits at most for the window manager to frame
// it; a window manager that announces frames but never frames the window is given up on then.
constexpr guint FRAMED_WITHIN_MS = 3000;

// The property through which a window manager tells a window its frame's extents.
constexpr const char* FRAME_EXTENTS_PROPERTY = "_NET_FRAME_EXTENTS";

// How long a minimum waits for the window to take the size asked for before it is set all the same.
constexpr guint MINIMUM_AFTER_MS = 500;

// How long a fit, or the entry into focus mode or the way out, waits at most for the window manager
// to carry out its resizes (a stopped window manager never does); the page is told then all the
// same.
constexpr guint FIT_ANSWERED_WITHIN_MS = 1000;

Area area_of(const GdkRectangle& rectangle) {
  return Area{rectangle.x, rectangle.y, rectangle.width, rectangle.height};
}

}  // namespace

WindowKeeper::WindowKeeper(GtkWindow* window, const WindowConfiguration& page)
    : window_(window), page_(page), page_minimum_(Size{page.min_width, page.min_height}) {
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_signal_connect(window_, "map-event", G_CALLBACK(mapped), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(configured), this);
  gtk_widget_add_events(GTK_WIDGET(window_), GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(window_, "property-notify-event", G_CALLBACK(property_changed), this);
  apply_minimum();
  const Size size = fitted_size();
  gtk_window_set_default_size(window_, size.width, size.height);
  centre_for(size);
}

WindowKeeper::~WindowKeeper() {
  cancel(fit_source_);
  cancel(minimum_source_);
  cancel(fit_bound_source_);
  if (!alive()) return;
  g_signal_handlers_disconnect_by_data(window_, this);
  g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

void WindowKeeper::fit_menu_bar(GtkWidget* menu_bar) {
  menu_bar_ = menu_bar;
  if (!alive()) return;
  const Size size = fitted_size();
  gtk_window_set_default_size(window_, size.width, size.height);
  take_size(size);
  centre_for(size);
}

void WindowKeeper::set_minimum(std::optional<Size> page_minimum) {
  if (!page_minimum || page_minimum->width < page_.min_width || page_minimum->height < page_.min_height) {
    leaving_own_form();
  }
  page_minimum_ = page_minimum;
  // While the window takes a size, the minimum waits for it (see take_size).
  if (minimum_source_ == 0) apply_minimum();
  maybe_own_form_again();
}

void WindowKeeper::resize(Size page_size) { take_size(content_for(page_size)); }

Size WindowKeeper::content_for(Size page_size) const {
  // No larger than the room of the largest work area: a web view far larger than any screen
  // brings its web process down.
  Size largest{};
  for (const Area& area : work_areas()) {
    largest.width = std::max(largest.width, area.width);
    largest.height = std::max(largest.height, area.height);
  }
  if (largest.width <= 0 || largest.height <= 0) largest = Size{FALLBACK_MAX_SIDE, FALLBACK_MAX_SIDE};
  const Size extents = frame_extents();
  return Size{std::clamp(page_size.width, 1, std::max(1, largest.width - extents.width)),
              std::clamp(page_size.height + menu_height(), 1, std::max(1, largest.height - extents.height))};
}

void WindowKeeper::enter_focus(std::optional<Point> stored, std::function<void()> done) {
  ask_focus_step(FocusStep::Kind::enter,
                 FocusRequest{{}, stored, [done = std::move(done)](std::optional<Point>) { done(); }});
}

void WindowKeeper::fit_page(Size page_size, std::function<void()> done) {
  ask_focus_step(FocusStep::Kind::fit,
                 FocusRequest{page_size, std::nullopt, [done = std::move(done)](std::optional<Point>) { done(); }});
}

void WindowKeeper::leave_focus(std::function<void(std::optional<Point>)> done) {
  ask_focus_step(FocusStep::Kind::leave, FocusRequest{{}, std::nullopt, std::move(done)});
}

void WindowKeeper::ask_focus_step(FocusStep::Kind kind, FocusRequest request) {
  const int id = ++focus_steps_asked_;
  focus_requests_.emplace(id, std::move(request));
  take(turns_.asked(FocusStep{kind, id}));
}

void WindowKeeper::take(const std::vector<FocusAction>& actions) {
  for (const FocusAction& action : actions) {
    if (action.kind == FocusAction::Kind::carry_out) {
      carry_out(action.step);
      continue;
    }
    if (carrying_ == action.step) {
      // Overtaken while the window manager is still at it: its later answers ask nothing more.
      carrying_.reset();
      fit_.drop();
      cancel(fit_bound_source_);
    }
    answer(action.step.id, std::nullopt);
  }
}

void WindowKeeper::carry_out(FocusStep step) {
  carrying_ = step;
  if (!alive()) return focus_step_over();
  switch (step.kind) {
    case FocusStep::Kind::enter: {
      enter_panel(focus_requests_[step.id].place);
      return settle();
    }
    case FocusStep::Kind::fit: {
      Size now{};
      gtk_window_get_size(window_, &now.width, &now.height);
      return follow(fit_.fit(content_for(focus_requests_[step.id].size), now));
    }
    case FocusStep::Kind::leave: {
      panel_left_at_ = place();
      give_own_form_back();
      gtk_window_present(window_);
      return settle();
    }
  }
}

void WindowKeeper::focus_step_over() {
  const std::optional<FocusStep> step = std::exchange(carrying_, std::nullopt);
  if (!step) return;
  answer(step->id, step->kind == FocusStep::Kind::leave ? std::exchange(panel_left_at_, std::nullopt) : std::nullopt);
  take(turns_.over());
}

void WindowKeeper::answer(int step, std::optional<Point> place) {
  const auto found = focus_requests_.find(step);
  if (found == focus_requests_.end()) return;
  auto done = std::move(found->second.done);
  focus_requests_.erase(found);
  if (done) done(place);
}

void WindowKeeper::enter_panel(std::optional<Point> stored) {
  // Leaving gives back the window as it is now, also where its form was taken out before (its
  // minimum lifted and the window sized since): what was remembered then is not what it is now.
  own_form_.reset();
  leaving_own_form();
  if (gtk_window_is_maximized(window_) != FALSE) unmaximize();
  set_minimum(std::nullopt);
  resize(Size{PANEL_WIDTH, panel_height(work_area())});
  if (const auto place = panel_place(stored, work_areas(), work_area())) move(*place);
  set_keep_above(true);
}

void WindowKeeper::follow(FitStep step) {
  switch (step.kind) {
    case FitStep::Kind::wait: return;
    case FitStep::Kind::ask:
      take_size(step.size);
      later(fit_bound_source_, FIT_ANSWERED_WITHIN_MS, &WindowKeeper::fit_not_answered);
      return;
    case FitStep::Kind::answer: break;
  }
  cancel(fit_bound_source_);
  if (alive() && carrying_ && carrying_->kind == FocusStep::Kind::fit) {
    // A size still on its way counts: once carried out, the window reaches that far down.
    Area now = frame();
    if (const auto awaited = fit_.awaited())
      now.height = std::max(now.height, awaited->height + frame_extents().height);
    const Point shown = placed_.shown(Point{now.x, now.y});
    now.x = shown.x;
    now.y = shown.y;
    if (const auto place = kept_on_area(now, work_area())) move_frame(*place);
  }
  focus_step_over();
}

void WindowKeeper::settle() {
  const FitStep step = fit_.settle();
  if (step.kind == FitStep::Kind::wait)
    later(fit_bound_source_, FIT_ANSWERED_WITHIN_MS, &WindowKeeper::fit_not_answered);
  follow(step);
}

void WindowKeeper::fit_not_answered() { follow(fit_.timed_out()); }

void WindowKeeper::move(Point place) {
  const Area now = frame();
  // A resize asked for and not carried out yet decides how far the window may reach.
  const std::optional<Size> awaited = fit_.awaited();
  const int width = awaited ? std::max(now.width, awaited->width + frame_extents().width) : now.width;
  move_frame(grabbable_place(place, width, work_areas()));
}

void WindowKeeper::center() {
  Size content{};
  gtk_window_get_size(window_, &content.width, &content.height);
  centre_for(fit_.awaited().value_or(content));
}

void WindowKeeper::set_keep_above(bool above) {
  if (above) leaving_own_form();
  kept_above_ = above;
  gtk_window_set_keep_above(window_, above ? TRUE : FALSE);
  maybe_own_form_again();
}

void WindowKeeper::unmaximize() {
  leaving_own_form();
  gtk_window_unmaximize(window_);
}

void WindowKeeper::give_back() {
  take(turns_.page_gone());
  if (!alive() || !own_form_) return;
  give_own_form_back();
}

void WindowKeeper::give_own_form_back() {
  kept_above_ = false;
  gtk_window_set_keep_above(window_, FALSE);
  page_minimum_ = Size{page_.min_width, page_.min_height};
  const std::optional<OwnForm> form = std::exchange(own_form_, std::nullopt);
  if (!form) {
    const Size size = fitted_size();
    take_size(size);
    centre_for(size);
    return;
  }
  if (const auto place = place_given_back(form->frame, work_areas())) {
    take_size(form->content);
    move_frame(*place);
  } else {
    const Size limit = room();
    const Size size{within(form->content.width, limit.width), within(form->content.height, limit.height)};
    take_size(size);
    centre_for(size);
  }
  if (form->maximized) gtk_window_maximize(window_);
}

void WindowKeeper::move_frame(Point place) {
  const Area now = frame();
  placed_.asked(place, Point{now.x, now.y});
  gtk_window_move(window_, place.x, place.y);
}

Point WindowKeeper::place() const {
  const Area now = frame();
  return placed_.shown(Point{now.x, now.y});
}

Area WindowKeeper::frame() const {
  GdkRectangle frame{};
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  if (surface != nullptr) {
    gdk_window_get_frame_extents(surface, &frame);
  } else {
    gtk_window_get_position(window_, &frame.x, &frame.y);
    gtk_window_get_size(window_, &frame.width, &frame.height);
  }
  return area_of(frame);
}

GdkMonitor* WindowKeeper::monitor() const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* found = surface != nullptr ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  if (found == nullptr) found = gdk_display_get_primary_monitor(display);
  if (found == nullptr && gdk_display_get_n_monitors(display) > 0) found = gdk_display_get_monitor(display, 0);
  return found;
}

gboolean WindowKeeper::mapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* keeper = static_cast<WindowKeeper*>(data);
  // Fitted once framed; the upper bound only serves where the frame never comes.
  keeper->awaiting_frame_ = true;
  keeper->later(keeper->fit_source_, FRAMED_WITHIN_MS, &WindowKeeper::fit_when_framed);
  keeper->fit_if_framed();
  return FALSE;
}

gboolean WindowKeeper::property_changed(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* keeper = static_cast<WindowKeeper*>(data);
  if (event->property.atom == gdk_atom_intern_static_string(FRAME_EXTENTS_PROPERTY)) keeper->fit_if_framed();
  return FALSE;
}

gboolean WindowKeeper::configured(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* keeper = static_cast<WindowKeeper*>(data);
  const GdkEventConfigure& configure = event->configure;
  const bool awaiting = keeper->fit_.awaited().has_value();
  const FitStep step = keeper->fit_.configured(Size{configure.width, configure.height});
  const Area frame = keeper->frame();
  keeper->placed_.configured(Point{frame.x, frame.y});
  // The last size asked for has come: a minimum waiting for it is set now.
  if (awaiting && !keeper->fit_.awaited() && keeper->minimum_source_ != 0) keeper->apply_minimum();
  // Moved onto another monitor: the minimum is held to that monitor's room.
  if (keeper->monitor() != keeper->fitted_monitor_) keeper->apply_minimum();
  keeper->fit_if_framed();
  keeper->follow(step);
  return FALSE;
}

bool WindowKeeper::framed_by_manager() const {
#ifdef GDK_WINDOWING_X11
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  if (surface == nullptr || !GDK_IS_X11_WINDOW(surface)) return true;
  const GdkAtom extents = gdk_atom_intern_static_string(FRAME_EXTENTS_PROPERTY);
  if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(surface), extents) == FALSE) return true;
  GdkAtom type = GDK_NONE;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  const bool set = gdk_property_get(surface, extents, gdk_atom_intern_static_string("CARDINAL"), 0, 4, FALSE, &type,
                                    &format, &length, &data) != FALSE;
  g_free(data);
  return set;
#else
  return true;
#endif
}

void WindowKeeper::fit_if_framed() {
  if (!awaiting_frame_ || !alive() || gtk_widget_get_mapped(GTK_WIDGET(window_)) == FALSE || !framed_by_manager())
    return;
  // Fitted at once, outside the handler of the event that showed the frame.
  later(fit_source_, 0, &WindowKeeper::fit_when_framed);
}

int WindowKeeper::menu_height() const {
  if (menu_bar_ == nullptr) return 0;
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(menu_bar_, &minimum, &natural);
  return natural;
}

std::vector<Area> WindowKeeper::work_areas() const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  std::vector<Area> areas;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &area);
    areas.push_back(area_of(area));
  }
  return areas;
}

Area WindowKeeper::work_area() const {
  GdkMonitor* shown_on = monitor();
  GdkRectangle area{};
  if (shown_on != nullptr) gdk_monitor_get_workarea(shown_on, &area);
  return area_of(area);
}

Size WindowKeeper::frame_extents() const {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  if (surface == nullptr || gtk_widget_get_mapped(GTK_WIDGET(window_)) == FALSE) return {};
  // Both sizes as the display has them now: the size the toolkit last heard of lags behind a
  // resize in flight, and taken against the frame's present size it would add or lose that change.
  GdkRectangle frame{};
  gdk_window_get_frame_extents(surface, &frame);
  int x = 0, y = 0, width = 0, height = 0;
  gdk_window_get_geometry(surface, &x, &y, &width, &height);
  return Size{std::max(0, frame.width - width), std::max(0, frame.height - height)};
}

Size WindowKeeper::room() const {
  const Area area = work_area();
  if (area.width <= 0 || area.height <= 0) return {};
  const Size extents = frame_extents();
  return Size{std::max(1, area.width - extents.width), std::max(1, area.height - extents.height)};
}

void WindowKeeper::take_size(Size content) {
  fit_.asked(content);
  gtk_window_set_geometry_hints(window_, nullptr, nullptr, static_cast<GdkWindowHints>(0));
  gtk_window_resize(window_, content.width, content.height);
  later(minimum_source_, MINIMUM_AFTER_MS, &WindowKeeper::apply_minimum);
}

void WindowKeeper::later(guint& source, guint delay_ms, void (WindowKeeper::*work)()) {
  cancel(source);
  struct Later {
    WindowKeeper* keeper;
    guint* source;
    void (WindowKeeper::*work)();
  };
  source = g_timeout_add_full(
      G_PRIORITY_DEFAULT, delay_ms,
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<Later*>(data);
        *pending->source = 0;
        (pending->keeper->*pending->work)();
        return G_SOURCE_REMOVE;
      },
      new Later{this, &source, work}, [](gpointer data) { delete static_cast<Later*>(data); });
}

void WindowKeeper::cancel(guint& source) {
  if (source == 0) return;
  g_source_remove(source);
  source = 0;
}

void WindowKeeper::apply_minimum() {
  cancel(minimum_source_);
  if (!alive()) return;
  fitted_monitor_ = monitor();
  if (!page_minimum_) {
    gtk_window_set_geometry_hints(window_, nullptr, nullptr, static_cast<GdkWindowHints>(0));
    return;
  }
  const Size minimum = content_within(*page_minimum_, menu_height(), room());
  GdkGeometry geometry{};
  geometry.min_width = std::max(1, minimum.width);
  geometry.min_height = std::max(1, minimum.height);
  gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

Size WindowKeeper::fitted_size() const {
  return content_within(Size{page_.width, page_.height}, menu_height(), room());
}

void WindowKeeper::centre_for(Size content) {
  const Area area = work_area();
  if (area.width <= 0 || area.height <= 0) return;
  const Size extents = frame_extents();
  move_frame(centred_on(area, Size{content.width + extents.width, content.height + extents.height}));
}

void WindowKeeper::fit_when_framed() {
  awaiting_frame_ = false;
  if (!alive() || gtk_widget_get_mapped(GTK_WIDGET(window_)) == FALSE) return;
  // The frame is known now: the size and place (the first time) and the minimum take it in.
  if (!framed_) {
    framed_ = true;
    const Size size = fitted_size();
    take_size(size);
    centre_for(size);
    return;
  }
  if (minimum_source_ == 0) apply_minimum();
  // Shown again: a window larger than the room shrinks, and it stays where it can be grabbed.
  Size content{};
  gtk_window_get_size(window_, &content.width, &content.height);
  const Size limit = room();
  const Size held{within(content.width, limit.width), within(content.height, limit.height)};
  if (held != content) resize(Size{held.width, held.height - menu_height()});
  const Area now = frame();
  move(Point{now.x, now.y});
}

void WindowKeeper::leaving_own_form() {
  if (own_form_ || !alive()) return;
  Size content{};
  gtk_window_get_size(window_, &content.width, &content.height);
  own_form_ = OwnForm{frame(), content, gtk_window_is_maximized(window_) != FALSE};
}

void WindowKeeper::maybe_own_form_again() {
  const bool own_minimum =
      page_minimum_ && page_minimum_->width >= page_.min_width && page_minimum_->height >= page_.min_height;
  if (!kept_above_ && own_minimum) own_form_.reset();
}

}  // namespace vesperline::shell
