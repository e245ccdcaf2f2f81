// Sending a large reply through shared memory: the text goes to the page's process in sealed
// memory, the program's extension there gives it to the page's bridge under an id, and the reply
// itself carries only that id (see src/web_extension).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/pending_reply.hpp"

namespace vesperline::shell {

// How a reply sent through shared memory went: taken by the page's extension, not taken (then it
// was sent the ordinary way), or not taken because the page's process has no such extension.
enum class SharedReply { Taken, NotTaken, NoExtension };

// Answers `pending` with `text` through shared memory under `id`, the id the page's call takes its
// reply's text under, or the ordinary way whenever the page did not take it so; `done` learns how
// it went once the reply is sent.
void send_shared(WebKitWebView* view, std::shared_ptr<PendingReply> pending, std::string id, std::string text,
                 std::function<void(SharedReply)> done);

}  // namespace vesperline::shell
