#include "shell/pending_reply.hpp"

#include <utility>

namespace vesperline::shell {

PendingReply::PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), js_(GObjectRef<JSCContext>::ref(context)) {}

PendingReply::~PendingReply() {
  if (!answered_) webkit_script_message_reply_return_error_message(reply_.get(), "the call was dropped");
}

void PendingReply::send(Result<std::string> answer) {
  if (answered_) return;
  answered_ = true;
  if (answer) {
    // Its length is given, so a large notebook's reply (megabytes) is not measured again.
    auto* text = new std::string(std::move(*answer));
    const GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, text));
    GObjectRef<JSCValue> value(jsc_value_new_string_from_bytes(js_.get(), bytes.get()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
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
}

void PendingReply::send_note(const char* name, std::string_view value) {
  if (answered_) return;
  answered_ = true;
  const std::string text(value);
  GObjectRef<JSCValue> note(jsc_value_new_object(js_.get(), nullptr, nullptr));
  GObjectRef<JSCValue> member(jsc_value_new_string(js_.get(), text.c_str()));
  jsc_value_object_set_property(note.get(), name, member.get());
  webkit_script_message_reply_return_value(reply_.get(), note.get());
}

}  // namespace vesperline::shell
