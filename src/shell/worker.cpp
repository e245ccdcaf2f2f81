#include "shell/worker.hpp"

#include <memory>
#include <thread>
#include <utility>

namespace vesperline::shell {

void reply_from_worker(std::function<Result<Json>()> work, Reply reply) {
  struct Job {
    Result<Json> result;
    Reply reply;
  };
  std::thread([work = std::move(work), reply = std::move(reply)]() mutable {
    auto* job = new Job{work(), std::move(reply)};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Job> done(static_cast<Job*>(data));
          done->reply(std::move(done->result));
          return G_SOURCE_REMOVE;
        },
        job, nullptr);
  }).detach();
}

}  // namespace vesperline::shell
