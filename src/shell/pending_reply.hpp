// A call of the page that waits for its one reply: the web view's reply handle, held until the
// reply is sent, and the JavaScript context of the call's message, which the engine uses for the
// messages of its page while they keep coming: the reply's value is made in that context, or, once
// the call has waited long enough for the engine to have let go of it (a dialog left open), in the
// context the engine uses by then. A call dropped without a reply is answered with an error, so the
// page's promise always settles.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {

class PendingReply {
 public:
  // A call received now, in `context`, from the page of `view`.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view);
  ~PendingReply();
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Answers with a JSON text, which the page parses, or with an error text; a second answer is
  // dropped. The text is handed over whole and without a copy on this side. `sent` runs once the
  // answer is with the engine (at once, or after the page has told which context the engine uses
  // now), or at once when the call was answered before.
  void send(Result<std::string> answer, std::function<void()> sent = {});

  // Answers with the object {`name`: `value`}, which the page's bridge reads as a note about the
  // reply rather than as the reply itself; a second answer is dropped.
  void send_note(const char* name, std::string_view value, std::function<void()> sent = {});

  bool answered() const { return answered_; }

 private:
  // Makes the reply's value in a context the engine still uses and returns it.
  using MakeValue = std::function<GObjectRef<JSCValue>(JSCContext*)>;
  void give(MakeValue make, std::function<void()> sent);

  GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  GObjectRef<JSCContext> js_;
  GObjectRef<WebKitWebView> view_;
  gint64 received_;
  bool answered_ = false;
};

}  // namespace vesperline::shell
