#include "shell/pending_reply.hpp"

#include <memory>
#include <utility>

namespace vesperline::shell {
namespace {

// How long after its message a reply is made in the message's own context. The engine keeps the
// context of its page's messages while it uses it and lets go of it once it has gone unused for
// ten seconds; a reply made in a context the engine has let go of (a save dialog left open), or in
// one the program made itself (a large reply), ended the program in the engine's allocator. Within
// this time of the message the engine has surely not let go of its context.
constexpr gint64 OWN_CONTEXT_FOR_US = 5 * G_USEC_PER_SEC;

// A reply waiting for the page to tell the context the engine uses now.
struct Renewal {
  GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply;
  std::function<GObjectRef<JSCValue>(JSCContext*)> make;
  std::function<void()> sent;
};

void renewed(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Renewal> renewal(static_cast<Renewal*>(data));
  // The engine makes the page's answer in the context it uses for the page now.
  GObjectRef<JSCValue> answer(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
  if (answer) {
    GObjectRef<JSCValue> value = renewal->make(jsc_value_get_context(answer.get()));
    webkit_script_message_reply_return_value(renewal->reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(renewal->reply.get(), "the page that sent this command is gone");
  }
  if (renewal->sent) renewal->sent();
}

}  // namespace

PendingReply::PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view)
    : reply_(webkit_script_message_reply_ref(reply)),
      js_(GObjectRef<JSCContext>::ref(context)),
      view_(GObjectRef<WebKitWebView>::ref(view)),
      received_(g_get_monotonic_time()) {}

PendingReply::~PendingReply() {
  if (!answered_) webkit_script_message_reply_return_error_message(reply_.get(), "the call was dropped");
}

void PendingReply::give(MakeValue make, std::function<void()> sent) {
  if (g_get_monotonic_time() - received_ < OWN_CONTEXT_FOR_US || !view_) {
    GObjectRef<JSCValue> value = make(js_.get());
    webkit_script_message_reply_return_value(reply_.get(), value.get());
    if (sent) sent();
    return;
  }
  auto* renewal = new Renewal{GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref>(
                                  webkit_script_message_reply_ref(reply_.get())),
                              std::move(make), std::move(sent)};
  webkit_web_view_call_async_javascript_function(view_.get(), "return null;", -1, nullptr, nullptr, nullptr, nullptr,
                                                 renewed, renewal);
}

void PendingReply::send(Result<std::string> answer, std::function<void()> sent) {
  if (answered_) {
    // Nothing is sent, and nothing waits for it.
    if (sent) sent();
    return;
  }
  answered_ = true;
  if (answer) {
    // Its length is given, so a large notebook's reply (megabytes) is not measured again.
    auto text = std::make_shared<std::string>(std::move(*answer));
    give(
        [text](JSCContext* context) {
          auto* owned = new std::shared_ptr<std::string>(text);
          const GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
              text->data(), text->size(),
              [](gpointer held) { delete static_cast<std::shared_ptr<std::string>*>(held); }, owned));
          return GObjectRef<JSCValue>(jsc_value_new_string_from_bytes(context, bytes.get()));
        },
        std::move(sent));
    return;
  }
  // The engine takes the error as a C string: a NUL in it (a command name holding one) would cut
  // the text short, so each is shown as the replacement character.
  std::string error;
  for (const char c : answer.error()) {
    if (c == '\0') error += "\xEF\xBF\xBD";
    else error += c;
  }
  webkit_script_message_reply_return_error_message(reply_.get(), error.c_str());
  if (sent) sent();
}

void PendingReply::send_note(const char* name, std::string_view value, std::function<void()> sent) {
  if (answered_) {
    if (sent) sent();
    return;
  }
  answered_ = true;
  give(
      [name = std::string(name), text = std::string(value)](JSCContext* context) {
        GObjectRef<JSCValue> note(jsc_value_new_object(context, nullptr, nullptr));
        GObjectRef<JSCValue> member(jsc_value_new_string(context, text.c_str()));
        jsc_value_object_set_property(note.get(), name.c_str(), member.get());
        return note;
      },
      std::move(sent));
}

}  // namespace vesperline::shell
