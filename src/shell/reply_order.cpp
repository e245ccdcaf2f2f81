/*
 * Queues each reply and sends one at a time. send_waiting takes the front of the queue only while
 * nothing is in flight. sent runs from each reply's completion callback, frees the slot and
 * resumes the queue. It does not resume when send_waiting is already looping, so a completion that
 * arrives at once neither recurses nor reorders.
 */
#include "shell/reply_order.hpp"

#include <utility>

#include "shell/shared_reply.hpp"
#include "shell/shared_reply_sender.hpp"
#include "shell/shell.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {

void ReplyOrder::answer(std::shared_ptr<PendingReply> pending, Result<std::string> reply, std::string reply_id) {
  waiting_.push_back({std::move(pending), std::move(reply), std::move(reply_id)});
  send_waiting();
}

void ReplyOrder::send_waiting() {
  sending_ = true;
  while (!in_flight_ && !waiting_.empty()) {
    auto [pending, reply, reply_id] = std::move(waiting_.front());
    waiting_.pop_front();
    in_flight_ = true;
    WebKitWebView* view = shell_.web_view();
    // Failed, small, unroutable or id-less replies go the ordinary way; a 900 KiB text is below
    // the 1 MiB SHARED_REPLY_SIZE and so never uses shared memory.
    if (!reply || reply->size() < SHARED_REPLY_SIZE || !page_has_extension_ || view == nullptr || reply_id.empty()) {
      pending->send(std::move(reply), [this] { sent(); });
      continue;
    }
    const std::size_t size = reply->size();
    send_shared(view, std::move(pending), std::move(reply_id), std::move(*reply), [this, size](SharedReply how) {
      // One unhandled message is enough to stop trying shared memory for every later reply of this
      // run.
      if (how == SharedReply::NoExtension) page_has_extension_ = false;
      if (ShellObserver* observer = shell_.observer()) observer->large_reply(size, how == SharedReply::Taken);
      sent();
    });
  }
  sending_ = false;
}

void ReplyOrder::sent() {
  in_flight_ = false;
  // A reply that reached the engine later than it was given sends the ones behind it.
  if (!sending_) send_waiting();
}

}  // namespace vesperline::shell
