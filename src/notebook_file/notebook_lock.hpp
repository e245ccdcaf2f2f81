// The hold one copy of the program has on a notebook file: an exclusive advisory lock (flock) on
// the file itself, so that a second copy asked to open the same notebook is told so instead of
// writing over the first copy's words. The kernel drops the lock with the last descriptor of the
// copy that took it, so it never outlives a copy that crashed and never blocks an open after one.
// SQLite's own locks on the file are POSIX record locks, which flock neither takes nor disturbs
// on a local file system. Used by creation (its temporary file becomes the locked notebook) and
// by the application host, which keeps the lock of the notebook the page has open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/unique_fd.hpp"

namespace vesperline {

// What a copy is told when another copy of the program has the notebook open.
inline constexpr std::string_view OPEN_ELSEWHERE = "This notebook is open in another VESPERLINE window.";

class NotebookLock {
 public:
  // Locks the file at `path` (links followed). Fails with OPEN_ELSEWHERE when another holder has
  // it locked; nullopt, holding nothing, when the path is not absolute or the file cannot be
  // opened or locked for any other reason (no such file, no permission, a file system without
  // locks): the command's own reading or writing then reports what is wrong.
  static Result<std::optional<NotebookLock>> take(const std::string& path);

  // Takes over `fd`, a descriptor of the file on which this process already holds the flock.
  static NotebookLock adopt(int fd) { return NotebookLock(fd); }

  // Dropping the lock closes the descriptor, which lets the lock go. Closing any descriptor of a
  // file also drops the process's POSIX locks on it, SQLite's included: a lock is dropped only
  // while no connection of this process is inside a transaction on the same file (the host's
  // connections last one call).

  // True when the locked file is the one now at `path` (links followed): the same device and inode.
  bool is_file_at(const std::string& path) const;

 private:
  explicit NotebookLock(int fd) : fd_(fd) {}
  UniqueFd fd_;
};

}  // namespace vesperline
