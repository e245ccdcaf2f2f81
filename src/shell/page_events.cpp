/*
 * Carries host events to the page's script bridge through a PageEventQueue. emit asks the queue,
 * which either sends the event at once through send or holds a menu event until the page listens.
 * send runs a small JavaScript function in the web view and feeds the handler count, or -1, back
 * to the queue by ticket, which may release or requeue a waiting event. listen, unlisten and
 * forget_listeners mirror the page's handler registrations into the queue, and an optional
 * ShellObserver is told of each wait, delivery, registration and drop.
 */
#include "shell/page_events.hpp"

#include <memory>
#include <string>
#include <utility>

#include "shell/glib_ref.hpp"
#include "shell/shell.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {

PageEvents::PageEvents(Shell& shell)
    : shell_(shell), queue_([this](unsigned ticket, const std::string& event, const nlohmann::json& payload) {
        send(ticket, event, payload);
      }) {}

void PageEvents::emit(std::string_view event, const nlohmann::json& payload, std::function<void(int)> delivered) {
  if (!queue_.emit(std::string(event), payload, std::move(delivered))) {
    // A false return means the queue is holding the event for a handler, so the observer hears of
    // the wait instead of a delivery.
    if (ShellObserver* observer = shell_.observer()) observer->event_waiting(event, payload);
  }
}

void PageEvents::send(unsigned ticket, const std::string& event, const nlohmann::json& payload) {
  std::function<void(int)> answered = [this, ticket](int count) { queue_.answered(ticket, count); };
  if (ShellObserver* observer = shell_.observer()) {
    // Which events reached how many of the page's handlers, even once the page is gone.
    answered = [observer, event, payload, then = std::move(answered)](int count) {
      observer->event_delivered(event, payload, count);
      then(count);
    };
  }
  WebKitWebView* view = shell_.web_view();
  // With no web view, -1 goes straight back, so the queue settles the ticket and delivered learns
  // -1.
  if (view == nullptr) {
    answered(-1);
    return;
  }
  // The function returns the bridge's handler count, or 0 when no bridge is installed; for a menu
  // event, a 0 makes the queue hold it again.
  static constexpr const char* BODY =
      "const bridge = window.__VESPERLINE__;\n"
      "return bridge ? bridge.emit(event, JSON.parse(payload)) : 0;";
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  // The payload travels as JSON text and is parsed again inside the page.
  const std::string payload_text = payload.dump();
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
  const CallArguments taken = call_arguments(arguments);
  webkit_web_view_call_async_javascript_function(
      view, BODY, -1, taken.get(), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The callback owns the heap copy of answered and frees it after its single call.
        std::unique_ptr<std::function<void(int)>> done(static_cast<std::function<void(int)>*>(data));
        GErrorSlot error;
        GObjectRef<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
        int count = -1;
        // A failed call or a non-numeric result counts as -1, an unreachable page.
        if (value && jsc_value_is_number(value.get())) count = jsc_value_to_int32(value.get());
        (*done)(count);
      },
      new std::function<void(int)>(std::move(answered)));
}

void PageEvents::listen(std::string_view event) {
  // The observer hears of the listen before queue_.listen may send waiting events, so its record
  // shows the listen ahead of their deliveries.
  if (ShellObserver* observer = shell_.observer()) observer->listening(event, true);
  queue_.listen(event);
}

void PageEvents::unlisten(std::string_view event) {
  queue_.unlisten(event);
  if (ShellObserver* observer = shell_.observer()) observer->listening(event, false);
}

void PageEvents::forget_listeners() {
  ShellObserver* observer = shell_.observer();
  // page_gone has already given each dropped event's delivered -1; here only the observer learns
  // of them.
  for (const auto& dropped : queue_.page_gone()) {
    if (observer != nullptr) observer->event_dropped(dropped.name, dropped.payload);
  }
}

}  // namespace vesperline::shell
