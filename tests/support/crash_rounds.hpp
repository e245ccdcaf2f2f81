// Crash safety rounds: a child process creates and saves one notebook in a loop and is killed
// with SIGKILL at random moments; after every kill the notebook must open, pass SQLite's
// integrity check, hold an intact history and hold either the last state known to be written or
// the one being written. Shared by the crash test and the longer stress program in bench/.
#pragma once

#include <fmt/format.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "base/base64.hpp"
#include "base/result.hpp"
#include "lib/history_commands.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"
#include "notebook_file/read_book.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::test_support {

struct CrashReport {
  int kills = 0;            // kills survived: after each one the notebook checked out
  int kills_mid_write = 0;  // of those, kills that left the write under way unfinished
  std::int64_t writes = 0;  // creations and saves completed by the children
};

namespace crash_detail {

// What the writer announces to the parent, in memory shared across fork().
struct Progress {
  std::atomic<std::int64_t> attempting;  // the write under way (its state number)
  std::atomic<std::int64_t> written;     // the last write that returned success
  std::atomic<std::int64_t> completed;   // writes completed, all children together
};

inline std::string state_of(std::int64_t n) {
  // A long text with a small edit each time, as typing makes (the pictures vary the write sizes).
  std::string sentence = fmt::format("{} and then round {}.", std::string(20000, 'w'), n);
  return nlohmann::json{{"n", n}, {"workingTitle", fmt::format("Round {}", n)}, {"story", {{"sentence", sentence}}}}
      .dump();
}

inline std::string at_of(std::int64_t n) {
  return fmt::format("2026-05-{:02}T10:{:02}:{:02}.000Z", 1 + (n / 3600) % 28, (n / 60) % 60, n % 60);
}

inline Result<void> write_round(const std::string& path, std::int64_t n) {
  if (n % 7 == 0) {
    RememberRecent nothing = [](const std::string&, const std::string&) -> Result<void> { return {}; };
    auto created = create_book(path, state_of(n), at_of(n), true, nothing);
    if (!created) return fail(created.error());
    return {};
  }
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(4096 + n % 5 * 8192), static_cast<std::uint8_t>(n));
  nlohmann::json request = {
      {"state", state_of(n)},
      {"add_images", {{fmt::format("p{}", n % 3), "data:image/webp;base64," + base64_encode(picture)}}},
      {"remove_images", {fmt::format("p{}", (n + 1) % 3)}},
      {"changes", {"story"}},
      {"pasted", n % 4},
      {"at", at_of(n)}};
  return book_save(path, request.dump());
}

[[noreturn]] inline void writer(const std::string& path, Progress& progress, std::int64_t first) {
  for (std::int64_t n = first;; ++n) {
    progress.attempting.store(n);
    if (!write_round(path, n)) _exit(3);
    progress.written.store(n);
    progress.completed.fetch_add(1);
  }
}

// The notebook after a kill; returns the state number it holds.
inline Result<std::int64_t> check_notebook(const std::string& path, std::int64_t written, std::int64_t attempting) {
  auto book = read_book(path);
  if (!book) return fail("the notebook does not open: " + book.error());
  {
    auto db = open_book_db(path);
    if (!db) return fail(db.error());
    auto stmt = db->prepare("PRAGMA integrity_check");
    if (!stmt || !stmt->step().value_or(false) || stmt->raw_text(0) != "ok") return fail("integrity check failed");
  }
  auto state = nlohmann::json::parse(book->state, nullptr, false);
  if (!state.is_object() || !state.contains("n")) return fail("unreadable state: " + book->state.substr(0, 80));
  std::int64_t n = state["n"].get<std::int64_t>();
  if (n != written && n != attempting) {
    return fail(fmt::format("state {} is neither the written {} nor the attempted {}", n, written, attempting));
  }
  if (book->state != state_of(n)) return fail(fmt::format("state {} is torn", n));
  auto check = book_history_check(path);
  if (!check) return fail("history check failed: " + check.error());
  auto parsed = nlohmann::json::parse(*check);
  if (!parsed["intact"].get<bool>() || parsed["entries"].get<std::int64_t>() < 3) {
    return fail("history not intact: " + *check);
  }
  return n;
}

}  // namespace crash_detail

// Runs `rounds` kill rounds on a notebook in `folder`; the first violation ends them with its text.
inline Result<CrashReport> run_crash_rounds(const std::string& folder, int rounds, std::uint32_t seed,
                                            std::chrono::microseconds longest_wait) {
  using namespace crash_detail;
  const std::string path = folder + "/Crash.vesperline";
  if (!write_round(path, 0)) return fail("the first notebook could not be created");

  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return fail("mmap failed");
  auto* progress = new (shared) Progress{};
  struct Unmap {
    void* memory;
    ~Unmap() { munmap(memory, sizeof(Progress)); }
  } unmap{shared};

  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> wait(0, longest_wait.count());
  CrashReport report;
  std::int64_t held = 0;  // the state the notebook holds
  std::int64_t next = 1;  // every write gets a number of its own
  for (int round = 0; round < rounds; ++round) {
    progress->attempting.store(held);
    progress->written.store(held);
    pid_t child = fork();
    if (child < 0) return fail("fork failed");
    if (child == 0) writer(path, *progress, next);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) return fail(fmt::format("the writer stopped by itself (status {})", status));

    const std::int64_t written = progress->written.load();
    const std::int64_t attempting = progress->attempting.load();
    auto found = check_notebook(path, written, attempting);
    if (!found) return fail(fmt::format("after kill {}: {}", round + 1, found.error()));
    ++report.kills;
    if (attempting != written) ++report.kills_mid_write;
    held = *found;
    next = attempting + 1;
  }
  report.writes = progress->completed.load();
  return report;
}

}  // namespace vesperline::test_support
