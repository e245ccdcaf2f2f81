// Input order. A button press that comes while keys handed to the engine may not have reached
// the page yet is held, with everything that comes after it; a marker goes to the engine behind
// those keys: the release of a key whose character no keyboard types (a Unicode noncharacter),
// which travels the keys' way, through the input method and the engine's key queue. The page's
// bridge script stops the marker and reports it; every key before it has then been handled, and
// the held input is given to the web view again, in order. While the marker is on its way the page
// is asked how many key events it has seen. A page too busy to answer cannot take the held input
// either, so it waits on; when the page answers but has taken no key for a second (the marker was
// lost: the input method kept it, or a dialog of the engine's took it), has no bridge, reloads or
// ends, the held input goes on at once. A menu action (its key, its item chosen with the pointer,
// the window's close button) takes its place in the same queue: it runs once the keys handed to the
// engine before it have reached the page, and the input after it waits for it. A held click acts on
// what lay under the pointer when its button went down: the page notes that element and the point
// in it at once, and when the click's turn comes the press, its moves and its release are shifted
// to where that element lies now (see the bridge script's notePress).
#include "shell/input_order.hpp"

#include <gtk/gtk.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/bridge_script.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

using HeldEvent = GOwned<GdkEvent, gdk_event_free>;
// The arguments of a call into the page, held here until the call has taken its own reference
// (WebKit does not consume a floating reference on every path).
using Arguments = GOwned<GVariant, g_variant_unref>;

// Held input, or an action that waits in its place.
struct Held {
  HeldEvent event;
  std::function<void()> action;
  // A button press: the number under which the page noted what lay under it, and once its turn
  // has come, the shift that brings it back onto that (none: it does not act).
  std::optional<unsigned> press;
  std::optional<std::optional<std::pair<double, double>>> shift;
};

// Moves a pointer event by `shift`.
void move_by(GdkEvent* event, std::pair<double, double> shift) {
  if (event->type == GDK_MOTION_NOTIFY) {
    event->motion.x += shift.first;
    event->motion.y += shift.second;
    event->motion.x_root += shift.first;
    event->motion.y_root += shift.second;
  } else {
    event->button.x += shift.first;
    event->button.y += shift.second;
    event->button.x_root += shift.first;
    event->button.y_root += shift.second;
  }
}

// How long a page that answers may go without taking a key while input waits for it, and how often
// it is asked.
constexpr gint64 STALL_LIMIT_US = 1'000'000;
constexpr guint PROGRESS_POLL_MS = 200;

// Input methods hand a key they took back to the application with these bits of the state set.
constexpr guint HANDED_BACK = GDK_MODIFIER_RESERVED_24_MASK | GDK_MODIFIER_RESERVED_25_MASK;

// The event GTK is dispatching from the display's queue, or null. Only such input is ever held:
// a key the engine hands back because the page did not take it (its window's shortcuts get it),
// and input replayed here, pass at once.
GdkEvent* from_display = nullptr;

void dispatch_from_display(GdkEvent* event, gpointer) {
  GdkEvent* outer = std::exchange(from_display, event);
  gtk_main_do_event(event);
  from_display = outer;
}

bool is_button_press(GdkEventType type) {
  return type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS;
}

// The input whose order matters: keys, buttons, the pointer's moves, crossings and scrolling.
bool is_ordered_input(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: return (event->key.state & HANDED_BACK) == 0;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_SCROLL: return true;
    default: return false;
  }
}

class InputOrder {
 public:
  InputOrder(WebKitWebView* view, WebKitUserContentManager* content)
      : view_(view), content_(GObjectRef<WebKitUserContentManager>::ref(content)) {}
  ~InputOrder() {
    *alive_ = false;
    g_signal_handlers_disconnect_by_data(content_.get(), this);
    if (poll_ != 0) g_source_remove(poll_);
    if (replay_ != 0) g_source_remove(replay_);
  }
  InputOrder(const InputOrder&) = delete;
  InputOrder& operator=(const InputOrder&) = delete;

  // An event reaching the web view: true when it is held here.
  bool hold(GdkEvent* event) {
    if (event != from_display || !is_ordered_input(event)) return false;
    if (held_.empty() && !(is_button_press(event->type) && keys_sent_ != keys_seen_)) {
      if (event->type == GDK_KEY_PRESS) ++keys_sent_;
      // The moves and release of a button whose replayed press was brought back onto what lay
      // under it follow it there, also when they come after the held input has gone; a press
      // given at once is a click of its own.
      if (is_button_press(event->type)) moving_.reset();
      return !follow_moved_press(event);
    }
    // Of the pointer's moves in a row only the last is kept, as the engine itself does with moves
    // the page has not taken yet: held input does not grow without end while a page is busy.
    if (event->type == GDK_MOTION_NOTIFY && !held_.empty() && held_.back().event &&
        held_.back().event->type == GDK_MOTION_NOTIFY) {
      held_.back().event.reset(gdk_event_copy(event));
      return true;
    }
    held_.push_back(Held{HeldEvent(gdk_event_copy(event)), {}, {}, {}});
    if (is_button_press(event->type)) note_press(held_.back());
    if (held_.size() == 1) send_marker();
    return true;
  }

  // Runs `action` once the keys handed to the engine so far have reached the page, in its place
  // among the held input; at once when nothing is on its way.
  void after_keys(std::function<void()> action) {
    if (held_.empty() && keys_sent_ == keys_seen_) {
      action();
      return;
    }
    held_.push_back(Held{HeldEvent(), std::move(action), {}, {}});
    if (held_.size() == 1) send_marker();
  }

  // The page saw marker `mark`.
  void marked(unsigned mark) {
    if (!marker_ || marker_->mark != mark) return;
    keys_seen_ = marker_->keys;
    marker_.reset();
    replay_soon();
  }

  // The page reloads or its process ended: nothing is waited for.
  void page_gone() {
    if (held_.empty()) return;
    give_up();
  }

 private:
  struct Marker {
    unsigned mark;
    // The key presses sent before it.
    unsigned keys;
  };

  void send_marker() {
    if (marker_ && marker_->keys == keys_sent_) return;
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) {
      give_up();
      return;
    }
    marker_ = Marker{next_mark_, keys_sent_};
    next_mark_ = (next_mark_ + 1) % MARK_COUNT;
    HeldEvent release(gdk_event_new(GDK_KEY_RELEASE));
    release->key.window = GDK_WINDOW(g_object_ref(window));
    release->key.send_event = TRUE;
    release->key.time = GDK_CURRENT_TIME;
    release->key.keyval = gdk_unicode_to_keyval(FIRST_MARK + marker_->mark);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(view_)));
    if (GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard(seat) : nullptr) {
      gdk_event_set_device(release.get(), keyboard);
    }
    gtk_widget_event(GTK_WIDGET(view_), release.get());
    watch_progress();
  }

  // While input is held, the page is asked now and then how many key events it has seen.
  void watch_progress() {
    progress_at_ = g_get_monotonic_time();
    keys_counted_ = -1;
    if (poll_ == 0) poll_ = g_timeout_add(PROGRESS_POLL_MS, poll_progress, this);
  }

  static gboolean poll_progress(gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    if (!self->marker_ && !self->finding_) {
      self->poll_ = 0;
      return G_SOURCE_REMOVE;
    }
    // One question at a time: a page that has not answered the last one is busy.
    // A page that stopped answering altogether cannot hold up an action (a close it would never
    // answer): the shell's own rules for an unresponsive page take over.
    if (self->action_held() && !webkit_web_view_get_is_web_process_responsive(self->view_)) {
      self->give_up();
      return G_SOURCE_REMOVE;
    }
    if (self->marker_ && !self->asking_) {
      self->asking_ = true;
      webkit_web_view_call_async_javascript_function(
          self->view_, "const bridge = window.__VESPERLINE__;\nreturn bridge ? bridge.keyEventsSeen() : -1;", -1,
          nullptr, nullptr, nullptr, nullptr, counted, self);
    }
    return G_SOURCE_CONTINUE;
  }

  // The page's answer. The web view is kept alive by the call until this runs, and with it this
  // object.
  static void counted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    self->asking_ = false;
    GObjectRef<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    // No answer: the page is going; its reload or end lets the input go.
    if (!self->marker_ || !value || !jsc_value_is_number(value.get())) return;
    const double count = jsc_value_to_double(value.get());
    if (count < 0) {
      // A document without the bridge, which would never report the marker.
      self->give_up();
    } else if (count != self->keys_counted_) {
      self->keys_counted_ = count;
      self->progress_at_ = g_get_monotonic_time();
    } else if (g_get_monotonic_time() - self->progress_at_ >= STALL_LIMIT_US) {
      // The page answers, so it is not busy, and has taken no key for a while: the marker is lost.
      self->give_up();
    }
  }

  void give_up() {
    keys_seen_ = keys_sent_;
    marker_.reset();
    // A press whose place the page was asked for stays where it was made.
    if (finding_) {
      finding_ = false;
      if (!held_.empty() && held_.front().press && !held_.front().shift) held_.front().shift = std::pair{0.0, 0.0};
    }
    if (poll_ != 0) {
      g_source_remove(poll_);
      poll_ = 0;
    }
    replay_soon();
  }

  // Moves a pointer event of the button whose press was brought back onto what lay under it by the
  // same shift, until the button's release; false when the event is not to be given at all.
  bool follow_moved_press(GdkEvent* event) {
    if (!moving_ ||
        !(is_button_press(event->type) || event->type == GDK_BUTTON_RELEASE || event->type == GDK_MOTION_NOTIFY)) {
      return true;
    }
    const std::optional<std::pair<double, double>> shift = moving_->shift;
    if (event->type == GDK_BUTTON_RELEASE && event->button.button == moving_->button) moving_.reset();
    if (!shift) return false;
    move_by(event, *shift);
    return true;
  }

  bool action_held() const {
    for (const Held& held : held_) {
      if (held.action) return true;
    }
    return false;
  }

  // The page notes what lies under a held press now, between two of the keys before it.
  void note_press(Held& held) {
    held.press = next_press_;
    next_press_ = (next_press_ + 1) % MARK_COUNT;
    const double zoom = webkit_web_view_get_zoom_level(view_);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "press", g_variant_new_uint32(*held.press));
    g_variant_builder_add(&arguments, "{sv}", "x", g_variant_new_double(held.event->button.x / zoom));
    g_variant_builder_add(&arguments, "{sv}", "y", g_variant_new_double(held.event->button.y / zoom));
    const Arguments taken(g_variant_ref_sink(g_variant_builder_end(&arguments)));
    webkit_web_view_call_async_javascript_function(
        view_, "const bridge = window.__VESPERLINE__;\nif (bridge) bridge.notePress(press, x, y);", -1, taken.get(),
        nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Asks the page where what lay under the held press at the front now lies.
  void find_press() {
    if (finding_) return;
    finding_ = true;
    finding_press_ = *held_.front().press;
    if (poll_ == 0) poll_ = g_timeout_add(PROGRESS_POLL_MS, poll_progress, this);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "press", g_variant_new_uint32(*held_.front().press));
    const Arguments taken(g_variant_ref_sink(g_variant_builder_end(&arguments)));
    webkit_web_view_call_async_javascript_function(
        view_, "const bridge = window.__VESPERLINE__;\nreturn bridge ? bridge.pressShift(press) : [0, 0];", -1,
        taken.get(), nullptr, nullptr, nullptr, found_press, this);
  }

  // The page's answer. The web view is kept alive by the call until this runs, and with it this
  // object.
  static void found_press(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    GObjectRef<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    // Given up on meanwhile: the press went on where it was made.
    if (!std::exchange(self->finding_, false) || self->held_.empty() ||
        self->held_.front().press != self->finding_press_ || self->held_.front().shift) {
      return;
    }
    // No answer (the page is going) leaves the press where it was made.
    std::optional<std::pair<double, double>> shift = std::pair{0.0, 0.0};
    if (value && jsc_value_is_null(value.get())) {
      shift.reset();
    } else if (value && jsc_value_is_array(value.get())) {
      const double zoom = webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(source));
      GObjectRef<JSCValue> dx(jsc_value_object_get_property_at_index(value.get(), 0));
      GObjectRef<JSCValue> dy(jsc_value_object_get_property_at_index(value.get(), 1));
      if (jsc_value_is_number(dx.get()) && jsc_value_is_number(dy.get())) {
        shift = std::pair{jsc_value_to_double(dx.get()) * zoom, jsc_value_to_double(dy.get()) * zoom};
      }
    }
    self->held_.front().shift = shift;
    self->replay_soon();
  }

  // Replays from the main loop, not from inside the engine's own message that reported the marker.
  void replay_soon() {
    if (replay_ == 0) replay_ = g_idle_add_full(G_PRIORITY_DEFAULT, replay_held, this, nullptr);
  }

  static gboolean replay_held(gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    self->replay_ = 0;
    self->replay();
    return G_SOURCE_REMOVE;
  }

  // Gives the held input to the web view in order, and runs the actions among it, up to a button
  // press or an action that must wait again for keys replayed before it.
  void replay() {
    // A web view taken down has nothing left to give the input to.
    if (!gtk_widget_get_realized(GTK_WIDGET(view_))) held_.clear();
    while (!held_.empty()) {
      if ((held_.front().action || is_button_press(held_.front().event->type)) && keys_sent_ != keys_seen_) {
        send_marker();
        return;
      }
      if (held_.front().action) {
        const std::function<void()> action = std::move(held_.front().action);
        held_.pop_front();
        // The action may close the window, and this with its web view.
        const std::shared_ptr<bool> alive = alive_;
        action();
        if (!*alive) return;
        continue;
      }
      if (held_.front().press && !held_.front().shift) {
        find_press();
        return;
      }
      // A press brought back onto what lay under it takes its pointer's moves and release along.
      if (held_.front().shift) {
        moving_ = MovedButton{held_.front().event->button.button, *held_.front().shift};
      }
      HeldEvent next = std::move(held_.front().event);
      held_.pop_front();
      if (!follow_moved_press(next.get())) continue;
      // For a double or triple click GDK gives a plain press and then the click's own event; the
      // engine takes the click from the second and passes over the first when it sees the second
      // coming, which it cannot in this queue.
      if (next->type == GDK_BUTTON_PRESS && !held_.empty() && held_.front().event &&
          (held_.front().event->type == GDK_2BUTTON_PRESS || held_.front().event->type == GDK_3BUTTON_PRESS)) {
        continue;
      }
      if (next->type == GDK_KEY_PRESS) ++keys_sent_;
      gtk_widget_event(GTK_WIDGET(view_), next.get());
    }
  }

  WebKitWebView* view_;
  // Holds the channel the page reports on, so that its handler can be taken off it.
  GObjectRef<WebKitUserContentManager> content_;
  std::deque<Held> held_;
  // Key presses given to the engine, and how many of them the page has certainly seen.
  unsigned keys_sent_ = 0;
  unsigned keys_seen_ = 0;
  std::optional<Marker> marker_;
  unsigned next_mark_ = 0;
  // The page's last count of key events seen, and when it last changed.
  double keys_counted_ = -1;
  gint64 progress_at_ = 0;
  bool asking_ = false;
  // Numbers the held presses the page notes.
  unsigned next_press_ = 0;
  bool finding_ = false;
  unsigned finding_press_ = 0;
  // The button whose press was brought back onto what lay under it, until its release: the shift
  // given to its events (none: they are not given at all).
  struct MovedButton {
    guint button;
    std::optional<std::pair<double, double>> shift;
  };
  std::optional<MovedButton> moving_;
  guint poll_ = 0;
  guint replay_ = 0;
  // Falls to false when this object goes.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct Signals {
  static gboolean event(GtkWidget*, GdkEvent* event, gpointer data) {
    return static_cast<InputOrder*>(data)->hold(event) ? TRUE : FALSE;
  }

  static void marked(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_number(value)) return;
    const double mark = jsc_value_to_double(value);
    if (mark >= 0 && mark < MARK_COUNT) static_cast<InputOrder*>(data)->marked(static_cast<unsigned>(mark));
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent load, gpointer data) {
    if (load == WEBKIT_LOAD_STARTED) static_cast<InputOrder*>(data)->page_gone();
  }

  static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<InputOrder*>(data)->page_gone();
  }
};

constexpr const char* ORDER_KEY = "vesperline-input-order";

}  // namespace

void after_keys_given(WebKitWebView* view, std::function<void()> action) {
  auto* order = view != nullptr ? static_cast<InputOrder*>(g_object_get_data(G_OBJECT(view), ORDER_KEY)) : nullptr;
  if (order == nullptr) {
    action();
    return;
  }
  order->after_keys(std::move(action));
}

void keep_input_order(WebKitWebView* view, WebKitUserContentManager* content) {
  static const bool dispatching = [] {
    gdk_event_handler_set(dispatch_from_display, nullptr, nullptr);
    return true;
  }();
  (void)dispatching;
  auto* order = new InputOrder(view, content);
  g_object_set_data_full(G_OBJECT(view), ORDER_KEY, order, [](gpointer p) { delete static_cast<InputOrder*>(p); });
  g_signal_connect(view, "event", G_CALLBACK(Signals::event), order);
  g_signal_connect(view, "load-changed", G_CALLBACK(Signals::load_changed), order);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(Signals::terminated), order);
  const std::string channel(INPUT_CHANNEL);
  webkit_user_content_manager_register_script_message_handler(content, channel.c_str());
  const std::string signal = "script-message-received::" + channel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(Signals::marked), order);
}

}  // namespace vesperline::shell
