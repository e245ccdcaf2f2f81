// Work that must not hold up the main thread: it runs on the shell's one background worker, in
// the order it was handed over, and its answer comes back on the main thread in that same order.
#pragma once

#include <functional>

#include "shell/shell.hpp"

namespace vesperline::shell {

// Queues `work` on the background worker and answers `reply` with its result on the main thread.
// Two calls finish, and are answered, in the order they were made.
void reply_from_worker(std::function<Result<Json>()> work, Reply reply);

}  // namespace vesperline::shell
