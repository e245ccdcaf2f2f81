// A call of the page that waits for its one reply: the web view's reply handle and the page's
// JavaScript context, held until the reply is sent. A call dropped without a reply is answered
// with an error, so the page's promise always settles.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {

class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~PendingReply();
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Answers with a JSON text, which the page parses, or with an error text; a second answer is
  // dropped. The text is handed over whole and without a copy on this side.
  void send(Result<std::string> answer);

  // Answers with the object {`name`: `value`}, which the page's bridge reads as a note about the
  // reply rather than as the reply itself; a second answer is dropped.
  void send_note(const char* name, std::string_view value);

  bool answered() const { return answered_; }

 private:
  GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  GObjectRef<JSCContext> js_;
  bool answered_ = false;
};

}  // namespace vesperline::shell
