// The notebook this copy of the program has open. The host keeps nothing else of a book between
// commands: the lock on the notebook's file (notebook_lock.hpp), taken when the page opens,
// creates or saves a notebook, and let go when it opens another, leaves it (`book_close`), or the
// program ends. So a notebook is open in at most one copy at a time, and no copy writes into a
// notebook another copy has open. Kept in the AppContext; touched only by the gateway's
// commands, one at a time.
#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "notebook_file/notebook_lock.hpp"

namespace vesperline {

// A command's claim on a notebook while it reads or writes it, kept afterwards if it succeeds.
class NotebookClaim {
 public:
  NotebookClaim(std::optional<NotebookLock> lock, bool held_already)
      : lock_(std::move(lock)), held_already_(held_already) {}

 private:
  friend class OpenNotebook;
  std::optional<NotebookLock> lock_;
  bool held_already_;
};

class OpenNotebook {
 public:
  // Claims the notebook at `path` for this copy: at once when this copy has it open, with a new
  // lock when no other copy has it. Fails with OPEN_ELSEWHERE when another copy has it open. A
  // file that cannot be locked (none there, a file system without locks) is claimed without one.
  Result<NotebookClaim> claim(const std::string& path) const;

  // Makes the claimed notebook the one this copy has open; the one open before is let go.
  void keep(NotebookClaim claim);

  // Lets the open notebook go (the page left it for its start screen).
  void release() { held_.reset(); }

  // True when the file at `path` (links followed) is the notebook this copy has open.
  bool holds(const std::string& path) const { return held_ && held_->is_file_at(path); }

 private:
  std::optional<NotebookLock> held_;
};

}  // namespace vesperline
