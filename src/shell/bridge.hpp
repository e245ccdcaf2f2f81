// The command bridge between the page and the host: the page's calls come in on a script message
// channel and are answered once each, application commands in order on the command thread and
// shell commands on the main thread; the host's events go out to the page. The window creates it,
// connects it to the web view's content manager and opens it once set-up has run.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "shell/command_routes.hpp"
#include "shell/held_text.hpp"
#include "shell/page_events.hpp"
#include "shell/reply_order.hpp"

namespace vesperline::shell {

class Bridge {
 public:
  Bridge(Shell& shell, CommandRoutes routes);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Registers the bridge's channel and injects its script into the main frame of every document
  // `content` serves.
  void connect(WebKitUserContentManager* content);

  // From now on the page's calls are answered; until then each is refused.
  void open() { open_ = true; }

  // The host's events to the page, and those the page handles.
  PageEvents& events() { return events_; }

  // The page is gone (a new document started, or its web process ended): its listeners are
  // forgotten, and a shell command it sent that has not had its turn yet is not carried out (its
  // window steps, dialogs and links are not for the page that comes after it).
  void page_gone();

 private:
  // The signal handlers of the bridge's channels, with the bridge as their data.
  struct Signals;

  // A message on the bridge's channel, answered through `reply` exactly once.
  void receive(JSCValue* message, WebKitScriptMessageReply* reply);

  Shell& shell_;
  const CommandRoutes routes_;
  // This run's token: only the page's own main frame holds it.
  const std::string token_;
  bool open_ = false;
  // Counts the pages gone; touched on the main thread only.
  unsigned pages_gone_ = 0;
  PageEvents events_;
  ReplyOrder replies_;
  // The pieces of the last long text a call sent piece by piece; touched only on the command thread.
  HeldText held_text_;
};

}  // namespace vesperline::shell
