// Writing a whole buffer to an open file descriptor, as the host's file writes and the shell's
// shared replies do.
#pragma once

#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// Writes all of `bytes` to the open descriptor `fd`, again after an interruption; "{} (os error
// {})" on failure, errno left as the failing write set it (EIO for a write that took nothing).
// The descriptor stays open.
Result<void> write_all(int fd, std::string_view bytes);

}  // namespace vesperline
