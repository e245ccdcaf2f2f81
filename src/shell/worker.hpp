// Work that must not hold up the main thread: it runs elsewhere and its answer comes back on the
// main thread.
#pragma once

#include <functional>

#include "shell/shell.hpp"

namespace vesperline::shell {

// Runs `work` on a thread of its own and answers `reply` with its result on the main thread.
void reply_from_worker(std::function<Result<Json>()> work, Reply reply);

}  // namespace vesperline::shell
