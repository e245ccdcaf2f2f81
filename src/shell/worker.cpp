/*
 * Moves work off the main thread onto one command thread and brings answers back through GLib's
 * default main context. reply_from_worker chains post_command and then post_to_main, while
 * run_on_main goes the other way and blocks the command thread until the main loop has run a
 * function. The queue and its thread are made on the first post and shared by every caller.
 */
#include "shell/worker.hpp"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace vesperline::shell {

void reply_from_worker(std::function<Result<Json>()> work, Reply reply) {
  // On the command thread, after the commands before it: the page's calls keep their order.
  post_command([work = std::move(work), reply = std::move(reply)]() mutable {
    // The result sits behind a shared_ptr so the main-thread lambda stays copyable, as
    // std::function requires, whatever Result<Json> allows.
    auto result = std::make_shared<Result<Json>>(work());
    post_to_main([result, reply = std::move(reply)]() mutable { reply(std::move(*result)); });
  });
}

void run_on_main(const std::function<void()>& work) {
  // Shared by the waiting caller and the callback; it lives on the caller's stack, which holds
  // only because the caller waits for done before returning.
  struct Call {
    explicit Call(const std::function<void()>& w) : work(&w) {}
    const std::function<void()>* work;
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
  } call(work);
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Call*>(data);
        (*c->work)();
        std::lock_guard lock(c->mutex);
        c->done = true;
        // Notifying while the lock is held keeps the waiter from waking and destroying call until
        // this callback has unlocked.
        c->ran.notify_one();
        return G_SOURCE_REMOVE;
      },
      &call);
  std::unique_lock lock(call.mutex);
  // When invoke ran the work directly on this thread, done is already true and the wait returns at
  // once.
  call.ran.wait(lock, [&] { return call.done; });
}

void post_to_main(std::function<void()> work) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
        (*job)();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)), nullptr);
}

namespace {

// The command thread's queue. The thread is detached: it lives as long as the program.
class CommandQueue {
 public:
  void post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
    }
    jobs_.push_back(std::move(job));
    waiting_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        waiting_.wait(lock, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Run outside the lock, so posts made while a job runs do not wait for it.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable waiting_;
  std::deque<std::function<void()>> jobs_;
  bool started_ = false;
};

}  // namespace

void post_command(std::function<void()> job) {
  static auto* queue = new CommandQueue();  // never destroyed: the detached thread may still use it
  queue->post(std::move(job));
}

}  // namespace vesperline::shell
