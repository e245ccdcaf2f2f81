#include "base/write_all.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "base/os_error.hpp"

namespace vesperline {

Result<void> write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing would never end the loop: it fails as an input/output error.
      const int error = n < 0 ? errno : EIO;
      Result<void> failed = fail(os_error_text(error));
      errno = error;
      return failed;
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace vesperline
