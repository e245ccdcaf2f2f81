#include "shell/page_events.hpp"

#include <memory>
#include <utility>

#include "shell/automation.hpp"
#include "shell/glib_ref.hpp"
#include "shell/shell.hpp"

namespace vesperline::shell {

void PageEvents::emit(std::string_view event, const nlohmann::json& payload, std::function<void(int)> delivered) {
  WebKitWebView* view = shell_.web_view();
  if (view == nullptr) {
    if (delivered) delivered(-1);
    return;
  }
  static constexpr const char* BODY =
      "const bridge = window.__VESPERLINE__;\n"
      "return bridge ? bridge.emit(event, JSON.parse(payload)) : 0;";
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  const std::string event_text(event);
  const std::string payload_text = payload.dump();
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event_text.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
  delivered = log_delivery_for_tests(shell_, event_text, payload, std::move(delivered));
  auto* callback = delivered ? new std::function<void(int)>(std::move(delivered)) : nullptr;
  webkit_web_view_call_async_javascript_function(
      view, BODY, -1, g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(int)>> done(static_cast<std::function<void(int)>*>(data));
        GErrorSlot error;
        GObjectRef<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
        int count = -1;
        if (value && jsc_value_is_number(value.get())) count = jsc_value_to_int32(value.get());
        if (done) (*done)(count);
      },
      callback);
}

void PageEvents::listen(std::string_view event) {
  listened_.insert(std::string(event));
  shell_.log_for_tests(nlohmann::json{{"listen", event}});
}

void PageEvents::unlisten(std::string_view event) {
  listened_.erase(std::string(event));
  shell_.log_for_tests(nlohmann::json{{"unlisten", event}});
}

}  // namespace vesperline::shell
