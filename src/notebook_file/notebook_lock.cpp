#include "notebook_file/notebook_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/absolute_path.hpp"

namespace vesperline {

Result<std::optional<NotebookLock>> NotebookLock::take(const std::string& path) {
  // Read-only suffices for flock, so a notebook the user may only read is locked too; O_NONBLOCK
  // keeps a FIFO named as a notebook from holding the command up.
  if (!require_absolute(path)) return std::optional<NotebookLock>();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::optional<NotebookLock>();
  NotebookLock lock(fd);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return fail(std::string(OPEN_ELSEWHERE));
    return std::optional<NotebookLock>();
  }
  return std::optional<NotebookLock>(std::move(lock));
}

bool NotebookLock::is_file_at(const std::string& path) const {
  struct stat held {
  }, named{};
  return fd_ && ::fstat(fd_.get(), &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace vesperline
