// `book_work_record` on a history of 50,000 and of 200,000 records (saves of about eighteen records
// each, as a writer's autosaves leave them: edits with and without a fingerprint, pastes, a tally a
// day), against the floor: opening the same file and stepping through the rows it returns,
// touching every column's bytes. The chain check alone is shown beside them.
//
//   build/dev/bench/work_record_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "base/allocator.hpp"
#include "history/chain.hpp"
#include "lib/history_commands.hpp"
#include "notebook_file/book_db.hpp"
#include "ratio_reporter.hpp"

namespace {

using namespace vesperline;

// The time text of save `save`: twenty saves a day, three minutes apart.
std::string save_time(int save) {
  const int day = save / 20;
  const int minute = 9 * 60 + (save % 20) * 3;
  char text[32];
  std::snprintf(text, sizeof text, "2025-%02d-%02dT%02d:%02d:00.000Z", 1 + day / 28, 1 + day % 28, minute / 60,
                minute % 60);
  return text;
}

// A notebook whose history holds about `records` records, made once per size and removed at exit.
class HistoryNotebook {
 public:
  explicit HistoryNotebook(int records) {
    path_ = (std::filesystem::temp_directory_path() /
             ("work_record_bench_" + std::to_string(records) + "_" + std::to_string(getpid()) + ".vesperline"))
                .string();
    auto db = open_book_db(path_);
    if (!db || !db->exec(NOTEBOOK_SCHEMA) || !db->exec(history::HISTORY_SCHEMA) || !db->exec("BEGIN")) std::abort();
    auto link = history::last_link(*db, save_time(0));
    if (!link || !history::append_record(*link, "begin", "", history::Json{{"reason", "created"}}) ||
        !history::append_record(*link, "pastes", "", history::Json{{"counted", true}})) {
      std::abort();
    }
    int made = 2;
    for (int save = 0; made < records; ++save) {
      link->at = save_time(save);
      for (int k = 0; k < 17 && made < records; ++k, ++made) {
        std::string path = k < 3    ? (k == 0   ? "story/sentence"
                                       : k == 1 ? "story/paragraph"
                                                : "vowlet")
                           : k < 11 ? "cast/00000000-0000-4000-8000-00000000000" + std::to_string(k - 3) + "/role"
                                    : "notes/7d0c6f7e-3a0e-4a55-9a1e-0b6a3c2f1d1" + std::to_string(k - 11) + "/body";
        history::Json data = {{"added", (save * 7 + k) % 90}, {"removed", (save + k) % 40}};
        if (k % 3 == 0) data["print"] = history::sha256_hex(path + std::to_string(save));
        if (!history::append_record(*link, "edit", path, data)) std::abort();
      }
      if (save % 9 == 0 && made < records) {
        if (!history::append_record(*link, "paste", "", history::Json{{"characters", 80}})) std::abort();
        ++made;
      }
      if (save % 20 == 0 && made < records) {
        history::Json tally = {{"characters", 40000 + save}, {"fields", 120}, {"print", history::sha256_hex(link->at)}};
        if (!history::append_record(*link, "tally", "", tally)) std::abort();
        ++made;
      }
    }
    if (!history::set_history_head(*link) || !db->exec("COMMIT")) std::abort();
  }
  ~HistoryNotebook() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& notebook(int records) {
  static std::map<int, HistoryNotebook> made;
  return made.try_emplace(records, records).first->second.path();
}

// CPU time of every thread of the process so far, in milliseconds.
double process_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The command reads the history in stretches on threads of its own: the table's CPU column is the
// calling thread's alone, so the CPU of all threads per call is given beside it (all_cpu_ms).
void BM_BookWorkRecord(benchmark::State& state) {
  const std::string& path = notebook(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  const double cpu_before = process_cpu_ms();
  for (auto _ : state) {
    auto reply = book_work_record(path);
    if (!reply) state.SkipWithError(reply.error().c_str());
    size = reply ? reply->size() : 0;
    benchmark::DoNotOptimize(reply);
  }
  state.counters["reply_MB"] = static_cast<double>(size) / 1e6;
  state.counters["all_cpu_ms"] = benchmark::Counter(process_cpu_ms() - cpu_before, benchmark::Counter::kAvgIterations);
}

// Where the time goes: the chain check alone, as `book_history_check` makes it.
void BM_BookHistoryCheck(benchmark::State& state) {
  const std::string& path = notebook(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto reply = book_history_check(path);
    if (!reply) state.SkipWithError(reply.error().c_str());
    benchmark::DoNotOptimize(reply);
  }
}

// The floor: open the file, step through the rows that the record lists and touch their bytes.
void BM_ReadRows(benchmark::State& state) {
  const std::string& path = notebook(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) state.SkipWithError("open");
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT at, kind, path, data FROM history ORDER BY seq", -1, &rows, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int column = 0; column < 4; ++column) {
        const unsigned char* text = sqlite3_column_text(rows, column);
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(rows, column)) + (text ? text[0] : 0);
      }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_ReadRows)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookHistoryCheck)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookWorkRecord)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it at start-up.
  vesperline::keep_large_buffers();
  return vesperline::bench::run_with_ratios(argc, argv,
                                            {{"BM_BookWorkRecord/50000", "BM_ReadRows/50000"},
                                             {"BM_BookWorkRecord/200000", "BM_ReadRows/200000"},
                                             {"BM_BookHistoryCheck/50000", "BM_ReadRows/50000"},
                                             {"BM_BookHistoryCheck/200000", "BM_ReadRows/200000"}});
}
