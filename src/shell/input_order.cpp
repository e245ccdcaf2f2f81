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
// engine before it have reached the page, however long a busy page takes, and the input after it
// waits for it; only a close on a page that has not answered for long asks the writer. A held click
// acts on what lay under the pointer when its button went down: the page notes that element and
// the point in it at once, and when the click's turn comes the press, its moves and its release are
// shifted to where that element lies now (see the bridge script's notePress). The decisions are
// the queue's (input_queue.hpp); this file gives it GDK's events and the page's answers.
#include "shell/input_order.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/bridge_script.hpp"
#include "shell/glib_ref.hpp"
#include "shell/input_queue.hpp"

namespace vesperline::shell {
namespace {

using HeldEvent = GOwned<GdkEvent, gdk_event_free>;

// Moves a pointer event by `shift`.
void move_by(GdkEvent* event, PointShift shift) {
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

// How often the page is asked how far it has come while input waits for it.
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

// The input whose order matters (keys, buttons, the pointer's moves, crossings and scrolling), as
// the queue knows it; nullopt for any other event.
std::optional<InputKind> ordered_kind(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
      if ((event->key.state & HANDED_BACK) != 0) return std::nullopt;
      return InputKind::key_press;
    case GDK_KEY_RELEASE:
      if ((event->key.state & HANDED_BACK) != 0) return std::nullopt;
      return InputKind::key_release;
    case GDK_BUTTON_PRESS: return InputKind::button_press;
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS: return InputKind::repeated_press;
    case GDK_BUTTON_RELEASE: return InputKind::button_release;
    case GDK_MOTION_NOTIFY: return InputKind::motion;
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_SCROLL: return InputKind::other;
    default: return std::nullopt;
  }
}

class InputOrder final : public InputQueue<HeldEvent>::Port {
 public:
  InputOrder(WebKitWebView* view, WebKitUserContentManager* content, AskWriter ask, std::function<void()> close)
      : view_(view),
        content_(GObjectRef<WebKitUserContentManager>::ref(content)),
        ask_(std::move(ask)),
        close_(std::move(close)) {}
  ~InputOrder() override {
    *alive_ = false;
    g_signal_handlers_disconnect_by_data(content_.get(), this);
    if (poll_ != 0) g_source_remove(poll_);
    if (replay_ != 0) g_source_remove(replay_);
    if (asking_ != 0) g_source_remove(asking_);
  }
  InputOrder(const InputOrder&) = delete;
  InputOrder& operator=(const InputOrder&) = delete;

  // An event reaching the web view: true when it is held here (or dropped).
  bool hold(GdkEvent* event) {
    if (event != from_display) return false;
    const std::optional<InputKind> kind = ordered_kind(event);
    if (!kind) return false;
    const bool button_event =
        *kind == InputKind::button_press || *kind == InputKind::repeated_press || *kind == InputKind::button_release;
    const guint button = button_event ? event->button.button : 0;
    const auto arrival = queue_.arrive(*kind, button, [event] { return HeldEvent(gdk_event_copy(event)); });
    if (arrival.what != InputQueue<HeldEvent>::Arrival::What::give) return true;
    if (arrival.shift) move_by(event, *arrival.shift);
    return false;
  }

  InputQueue<HeldEvent>& queue() { return queue_; }

  // Port.
  Micros now() override { return g_get_monotonic_time(); }

  bool send_marker(unsigned mark) override {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (window == nullptr) return false;
    HeldEvent release(gdk_event_new(GDK_KEY_RELEASE));
    release->key.window = GDK_WINDOW(g_object_ref(window));
    release->key.send_event = TRUE;
    release->key.time = GDK_CURRENT_TIME;
    release->key.keyval = gdk_unicode_to_keyval(FIRST_MARK + mark);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(view_)));
    if (GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard(seat) : nullptr) {
      gdk_event_set_device(release.get(), keyboard);
    }
    gtk_widget_event(GTK_WIDGET(view_), release.get());
    return true;
  }

  void ask_count() override {
    webkit_web_view_call_async_javascript_function(
        view_, "const bridge = window.__VESPERLINE__;\nreturn bridge ? bridge.keyEventsSeen() : -1;", -1, nullptr,
        nullptr, nullptr, nullptr, counted, this);
  }

  // The page notes what lies under a held press now, between two of the keys before it.
  void note_press(unsigned press, const HeldEvent& event) override {
    const double zoom = webkit_web_view_get_zoom_level(view_);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "press", g_variant_new_uint32(press));
    g_variant_builder_add(&arguments, "{sv}", "x", g_variant_new_double(event->button.x / zoom));
    g_variant_builder_add(&arguments, "{sv}", "y", g_variant_new_double(event->button.y / zoom));
    const CallArguments taken = call_arguments(arguments);
    webkit_web_view_call_async_javascript_function(
        view_, "const bridge = window.__VESPERLINE__;\nif (bridge) bridge.notePress(press, x, y);", -1, taken.get(),
        nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Asks the page where what lay under held press `press` now lies.
  void find_press(unsigned press) override {
    finding_press_ = press;
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "press", g_variant_new_uint32(press));
    const CallArguments taken = call_arguments(arguments);
    webkit_web_view_call_async_javascript_function(
        view_, "const bridge = window.__VESPERLINE__;\nreturn bridge ? bridge.pressShift(press) : [0, 0];", -1,
        taken.get(), nullptr, nullptr, nullptr, found_press, this);
  }

  void give(HeldEvent event, std::optional<PointShift> shift) override {
    if (shift) move_by(event.get(), *shift);
    gtk_widget_event(GTK_WIDGET(view_), event.get());
  }

  // Replays from the main loop, not from inside the engine's own message that reported the marker.
  void replay_soon() override {
    if (replay_ == 0) replay_ = g_idle_add_full(G_PRIORITY_DEFAULT, replay_held, this, nullptr);
  }

  void ticks(bool on) override {
    ticking_ = on;
    if (on && poll_ == 0) poll_ = g_timeout_add(PROGRESS_POLL_MS, tick, this);
  }

  // Asked from the main loop: the answer may close the window, and this with it.
  void ask_writer() override {
    if (asking_ != 0) return;
    asking_ = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* self = static_cast<InputOrder*>(data);
          self->asking_ = 0;
          self->ask_([self, alive = std::weak_ptr<bool>(self->alive_)](CloseAnswer answer) {
            if (const auto living = alive.lock(); living && *living) self->queue_.writer_answered(answer);
          });
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void close_now() override { close_(); }

  // The page saw marker `mark`.
  void marked(unsigned mark) { queue_.marked(mark); }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    self->queue_.tick();
    if (self->ticking_) return G_SOURCE_CONTINUE;
    self->poll_ = 0;
    return G_SOURCE_REMOVE;
  }

  // The page's answer. The web view is kept alive by the call until this runs, and with it this
  // object.
  static void counted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    GObjectRef<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    if (!value || !jsc_value_is_number(value.get())) {
      self->queue_.not_counted();
      return;
    }
    self->queue_.counted(jsc_value_to_double(value.get()));
  }

  // The page's answer. The web view is kept alive by the call until this runs, and with it this
  // object.
  static void found_press(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    GObjectRef<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    // No answer (the page is going) leaves the press where it was made.
    std::optional<std::optional<PointShift>> shift;
    if (value && jsc_value_is_null(value.get())) {
      shift.emplace(std::nullopt);
    } else if (value && jsc_value_is_array(value.get())) {
      const double zoom = webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(source));
      GObjectRef<JSCValue> dx(jsc_value_object_get_property_at_index(value.get(), 0));
      GObjectRef<JSCValue> dy(jsc_value_object_get_property_at_index(value.get(), 1));
      if (jsc_value_is_number(dx.get()) && jsc_value_is_number(dy.get())) {
        shift.emplace(PointShift{jsc_value_to_double(dx.get()) * zoom, jsc_value_to_double(dy.get()) * zoom});
      }
    }
    self->queue_.press_found(self->finding_press_, shift);
  }

  static gboolean replay_held(gpointer data) {
    auto* self = static_cast<InputOrder*>(data);
    self->replay_ = 0;
    // A web view taken down has nothing left to give the input to.
    if (!gtk_widget_get_realized(GTK_WIDGET(self->view_))) self->queue_.clear();
    self->queue_.replay();
    return G_SOURCE_REMOVE;
  }

  WebKitWebView* view_;
  // Holds the channel the page reports on, so that its handler can be taken off it.
  GObjectRef<WebKitUserContentManager> content_;
  AskWriter ask_;
  std::function<void()> close_;
  InputQueue<HeldEvent> queue_{*this};
  unsigned finding_press_ = 0;
  bool ticking_ = false;
  // The question to the writer, waiting for the main loop.
  guint asking_ = 0;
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
    if (load == WEBKIT_LOAD_STARTED) static_cast<InputOrder*>(data)->queue().page_gone();
  }

  static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<InputOrder*>(data)->queue().page_gone();
  }
};

constexpr const char* ORDER_KEY = "vesperline-input-order";

InputOrder* input_order_of(WebKitWebView* view) {
  return view != nullptr ? static_cast<InputOrder*>(g_object_get_data(G_OBJECT(view), ORDER_KEY)) : nullptr;
}

}  // namespace

void after_keys_given(WebKitWebView* view, std::function<void()> action) {
  if (InputOrder* order = input_order_of(view)) {
    order->queue().after_keys(std::move(action));
  } else {
    action();
  }
}

void close_after_keys_given(WebKitWebView* view, std::function<void()> close) {
  if (InputOrder* order = input_order_of(view)) {
    order->queue().after_keys(std::move(close), true);
  } else {
    close();
  }
}

void close_taken(WebKitWebView* view) {
  if (InputOrder* order = input_order_of(view)) order->queue().close_taken();
}

void keep_input_order(WebKitWebView* view, WebKitUserContentManager* content, AskWriter ask,
                      std::function<void()> close_now) {
  static const bool dispatching = [] {
    gdk_event_handler_set(dispatch_from_display, nullptr, nullptr);
    return true;
  }();
  (void)dispatching;
  auto* order = new InputOrder(view, content, std::move(ask), std::move(close_now));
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
