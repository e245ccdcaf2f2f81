// Large replies handed to the page through shared memory (see src/web_extension).
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"

namespace vesperline::shell {

// Replies from this size up go to the page through shared memory when its extension is there;
// below it, the one more round trip costs more than the copies it saves.
inline constexpr std::size_t SHARED_REPLY_SIZE = 1 << 20;

// A memory file holding `text`, sealed against writing and resizing, so that the page's process
// can read it as it is; none (errno set) when it cannot be made.
inline UniqueFd sealed_copy(std::string_view text) {
  UniqueFd fd(memfd_create("vesperline-reply", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return fd;
  if (!write_all(fd.get(), text) ||
      fcntl(fd.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    const int error = errno;
    fd.reset();
    errno = error;
  }
  return fd;
}

}  // namespace vesperline::shell
