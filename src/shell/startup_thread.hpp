// Runs one piece of start-up on a short-lived thread with a stack of a given size and waits for it.
// GTK-free, so the failure texts are tested without a display.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/result.hpp"

namespace vesperline::shell {

inline constexpr std::size_t CONFIGURATION_STACK_SIZE = 8 * 1024 * 1024;

// Runs `work` on a new thread whose stack is `stack_size` bytes and joins it. Fails with
// "unable to create thread with {}MiB stack: {}" (the size, the system's reason) when the thread
// cannot be made; otherwise returns what `work` returned.
template <class T>
Result<T> run_on_thread_with_stack(std::size_t stack_size, std::function<Result<T>()> work) {
  struct Job {
    std::function<Result<T>()> work;
    std::optional<Result<T>> result;
  } job{std::move(work), std::nullopt};

  const auto reason = [&](int error) {
    return fmt::format("unable to create thread with {}MiB stack: {}", stack_size / (1024 * 1024),
                       std::strerror(error));
  };
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) return fail(reason(error));
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
          auto* running = static_cast<Job*>(data);
          running->result.emplace(running->work());
          return nullptr;
        },
        &job);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) return fail(reason(error));
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

}  // namespace vesperline::shell
