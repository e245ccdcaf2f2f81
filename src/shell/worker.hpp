// Work that must not hold up the main thread: it runs elsewhere and its answer comes back on the
// main thread.
#pragma once

#include <functional>

#include "shell/shell.hpp"

namespace vesperline::shell {

// Runs `work` on the command thread (see post_command) and answers `reply` with its result on the
// main thread.
void reply_from_worker(std::function<Result<Json>()> work, Reply reply);

// Runs `work` on the main thread and returns once it has run: directly when called there (or when
// no main loop holds the main context), else queued to the main loop while the caller waits.
// For what must touch GTK from the command thread; the main thread never waits for that thread.
void run_on_main(const std::function<void()>& work);

// Runs `job` on the command thread: one thread, started on first use, that runs the jobs one at
// a time in the order they were posted, so the page's commands never overlap and keep their order
// while the window goes on drawing.
void post_command(std::function<void()> job);

// Runs `work` on the main thread later, without waiting for it.
void post_to_main(std::function<void()> work);

}  // namespace vesperline::shell
