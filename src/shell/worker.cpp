#include "shell/worker.hpp"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace vesperline::shell {
namespace {

struct Job {
  std::function<Result<Json>()> work;
  Reply reply;
};

// One thread that takes jobs from a queue in order. It starts with the first job and lives as
// long as the process: the program's end never waits for a call the desktop is slow to answer.
class Worker {
 public:
  void post(Job job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      if (!started_) {
        std::thread([this] { run(); }).detach();
        started_ = true;
      }
    }
    ready_.notify_one();
  }

 private:
  struct Answer {
    Result<Json> result;
    Reply reply;
  };

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // Idle sources of one priority run in the order they were added, so answers keep the order.
      auto* answer = new Answer{job.work(), std::move(job.reply)};
      g_idle_add_full(
          G_PRIORITY_DEFAULT,
          [](gpointer data) -> gboolean {
            std::unique_ptr<Answer> done(static_cast<Answer*>(data));
            done->reply(std::move(done->result));
            return G_SOURCE_REMOVE;
          },
          answer, nullptr);
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool started_ = false;
};

Worker& worker() {
  // Never destroyed: the detached thread may still be waiting on it when the program ends.
  static auto* instance = new Worker;
  return *instance;
}

}  // namespace

void reply_from_worker(std::function<Result<Json>()> work, Reply reply) {
  worker().post(Job{std::move(work), std::move(reply)});
}

}  // namespace vesperline::shell
