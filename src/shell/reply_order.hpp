// The gateway's replies, sent to the page in the order their commands ran. One of
// SHARED_REPLY_SIZE or more goes through shared memory while the page's process has the program's
// extension, and holds back the replies after it until the page has it; so does a reply that waits
// for the page to tell the JavaScript context it is to be made in (pending_reply.hpp).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "shell/pending_reply.hpp"

namespace vesperline::shell {

class Shell;

class ReplyOrder {
 public:
  explicit ReplyOrder(Shell& shell) : shell_(shell) {}
  ReplyOrder(const ReplyOrder&) = delete;
  ReplyOrder& operator=(const ReplyOrder&) = delete;

  // On the main thread: sends `reply` after every reply given here before it; a large one through
  // shared memory under `reply_id`, the id the page takes its text under (empty: never so).
  void answer(std::shared_ptr<PendingReply> pending, Result<std::string> reply, std::string reply_id);

 private:
  void send_waiting();
  // The reply in flight is with the engine.
  void sent();

  Shell& shell_;
  struct Waiting {
    std::shared_ptr<PendingReply> pending;
    Result<std::string> reply;
    std::string reply_id;
  };
  std::deque<Waiting> waiting_;
  // A reply is on its way to the engine; those behind it wait.
  bool in_flight_ = false;
  // send_waiting is running.
  bool sending_ = false;
  // False once the page's process was found without the program's extension.
  bool page_has_extension_ = true;
};

}  // namespace vesperline::shell
