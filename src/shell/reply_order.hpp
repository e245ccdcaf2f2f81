// The gateway's replies, sent to the page in the order their commands ran. One of
// SHARED_REPLY_SIZE or more goes through shared memory while the page's process has the program's
// extension, and holds back the replies after it until the page has it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "base/result.hpp"
#include "shell/pending_reply.hpp"

namespace vesperline::shell {

class Shell;

class ReplyOrder {
 public:
  explicit ReplyOrder(Shell& shell) : shell_(shell) {}
  ReplyOrder(const ReplyOrder&) = delete;
  ReplyOrder& operator=(const ReplyOrder&) = delete;

  // On the main thread: sends `reply` after every reply given here before it.
  void answer(std::shared_ptr<PendingReply> pending, Result<std::string> reply);

 private:
  void send_waiting();

  Shell& shell_;
  std::deque<std::pair<std::shared_ptr<PendingReply>, Result<std::string>>> waiting_;
  bool shared_in_flight_ = false;
  // False once the page's process was found without the program's extension.
  bool page_has_extension_ = true;
};

}  // namespace vesperline::shell
