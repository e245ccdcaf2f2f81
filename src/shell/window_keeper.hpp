// Window `main` on this desktop. The menu bar sits inside the window, so the window is made taller
// by its height and the page gets the sizes it asks for; no size or minimum size is larger than
// the room the work area leaves; the window opens centred on its work area and stays where the
// user can grab it. The page may make the window something else (focus mode's panel: no minimum,
// kept above, unmaximised); when that page is lost or loaded again, the keeper gives the window
// back its own form. All sizes and places are logical pixels; places are the frame's.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtk/gtk.h>

#include "shell/configuration.hpp"
#include "shell/focus_panel.hpp"
#include "shell/window_fit.hpp"
#include "shell/window_place.hpp"

namespace vesperline::shell {

class WindowKeeper {
 public:
  // Gives `window` the configured minimum at once; the size follows with the menu bar.
  WindowKeeper(GtkWindow* window, const WindowConfiguration& page);
  ~WindowKeeper();
  WindowKeeper(const WindowKeeper&) = delete;
  WindowKeeper& operator=(const WindowKeeper&) = delete;

  // The menu bar is in the window: the window takes the configured size within the work area,
  // centred on it, now and again once the window manager has framed it.
  void fit_menu_bar(GtkWidget* menu_bar);

  // The page's requests. Sizes are the page's own, without the menu bar.
  void set_minimum(std::optional<Size> page_minimum);
  void resize(Size page_size);
  // Moves the frame to `place`, or to the nearest place where the window can still be grabbed.
  void move(Point place);
  void center();
  void set_keep_above(bool above);
  void unmaximize();
  // Focus mode's steps, carried out one at a time in the order the page asks them (see
  // focus_panel.hpp); each calls `done` once the window manager has carried it out, or after a
  // bound when it does not answer.
  //
  // Makes the window the panel: its own form remembered, unmaximised, no minimum, the panel's size
  // (PANEL_WIDTH by `panel_height`), at `stored` (the place the page stored when it left focus
  // mode last) or the default place (`panel_place`), kept above. Nothing while in focus mode.
  void enter_focus(std::optional<Point> stored, std::function<void()> done);
  // Gives the page `page_size` while in focus mode (asked again once for the difference when the
  // window manager gave another size); the window's bottom is then kept on the work area. A fit
  // still waiting is answered first; outside focus mode nothing is done.
  void fit_page(Size page_size, std::function<void()> done);
  // Gives the window its own form back (`give_own_form_back`) and the focus; `done` hears the
  // panel's place as it was then (none outside focus mode).
  void leave_focus(std::function<void(std::optional<Point>)> done);

  // The page that shaped the window is lost or loaded again: its focus steps are answered, and a
  // window it took out of its own form (the minimum lifted, kept above, unmaximised) gets that
  // form back (`give_own_form_back`).
  void give_back();

  // The window with its frame, as the window manager shows it.
  Area frame() const;
  // The frame's place: where the window manager shows it, or the place asked for while that is
  // still to come.
  Point place() const;
  // The monitor the window is on (the primary one before it is shown), or null.
  GdkMonitor* monitor() const;

 private:
  struct OwnForm {
    Area frame;
    Size content;
    bool maximized = false;
  };

  static gboolean mapped(GtkWidget* widget, GdkEvent* event, gpointer keeper);
  static gboolean configured(GtkWidget* widget, GdkEvent* event, gpointer keeper);
  static gboolean property_changed(GtkWidget* widget, GdkEvent* event, gpointer keeper);

  bool alive() const { return window_ != nullptr; }
  int menu_height() const;
  // The content size for a page of `page_size`: with the menu bar, no larger than the room of the
  // largest work area.
  Size content_for(Size page_size) const;
  // Moves the frame to `place` as asked, no other checks.
  void move_frame(Point place);
  // A focus step asked by the page, and what it answers.
  struct FocusRequest {
    Size size{};
    std::optional<Point> place;
    std::function<void(std::optional<Point>)> done;
  };
  void ask_focus_step(FocusStep::Kind kind, FocusRequest request);
  void take(const std::vector<FocusAction>& actions);
  void carry_out(FocusStep step);
  // The step carried out is over: it is answered, and the next one starts.
  void focus_step_over();
  void answer(int step, std::optional<Point> place);
  void enter_panel(std::optional<Point> stored);
  // Keep-above off, the configured minimum, and the size, place and maximised state the window had
  // when the page took it out of its own form (its size centred when that place lies on no work
  // area any more); its default size, centred, when none was remembered.
  void give_own_form_back();
  // Does what the fit (or the settling of a focus step) asks next (see window_fit.hpp).
  void follow(FitStep step);
  // Waits for every size asked so far to be carried out, within the bound, then ends the step.
  void settle();
  void fit_not_answered();
  std::vector<Area> work_areas() const;
  Area work_area() const;
  // The frame's size beyond the content (none before the window manager has framed it).
  Size frame_extents() const;
  // The room the work area leaves for the content.
  Size room() const;
  // Gives the window `content` size, and its minimum once it has taken it. Set together, a window
  // manager may size the window to a larger new minimum after it took the size asked for (openbox
  // does, now and then), so the minimum is lifted meanwhile and set again when the size has come
  // (or after a while).
  void take_size(Size content);
  // Runs `work` after `delay_ms` through the timeout `source`, replacing one still waiting there.
  void later(guint& source, guint delay_ms, void (WindowKeeper::*work)());
  static void cancel(guint& source);
  void apply_minimum();
  // The configured size with the menu bar, within the room.
  Size fitted_size() const;
  void centre_for(Size content);
  // Whether the window manager has framed the window: it has set the frame's extents on it. True
  // where no frame will be told (no X11, or a window manager that does not tell frames).
  bool framed_by_manager() const;
  // Mapped and waiting for the frame: fits the window once the window manager has framed it.
  void fit_if_framed();
  void fit_when_framed();
  // Before the page takes the window out of its own form: remembers that form.
  void leaving_own_form();
  // After the page changed the minimum or keep-above: the form is the window's own again.
  void maybe_own_form_again();

  GtkWindow* window_;
  WindowConfiguration page_;
  GtkWidget* menu_bar_ = nullptr;
  // The minimum the page asked for (the configured one at first), before it is held to the room.
  std::optional<Size> page_minimum_;
  bool kept_above_ = false;
  // The window's own form, remembered while the page has taken it out of it.
  std::optional<OwnForm> own_form_;
  // The content sizes asked for and not yet carried out by the window manager, and the page's fit.
  WindowFit fit_;
  // The place asked for the frame, while it is to come.
  PlaceAsked placed_;
  // The page's focus steps: their order, what each answers, and the one carried out now.
  FocusTurns turns_;
  std::map<int, FocusRequest> focus_requests_;
  int focus_steps_asked_ = 0;
  std::optional<FocusStep> carrying_;
  // The panel's place when the window left focus mode, for the leave to answer.
  std::optional<Point> panel_left_at_;
  // The bound of the fit waiting.
  guint fit_bound_source_ = 0;
  // Sized and centred once the window manager framed it.
  bool framed_ = false;
  // Mapped, and not yet fitted to the frame.
  bool awaiting_frame_ = false;
  GdkMonitor* fitted_monitor_ = nullptr;
  guint fit_source_ = 0;
  // A minimum waiting for the size asked for (take_size).
  guint minimum_source_ = 0;
};

}  // namespace vesperline::shell
