// A book's growth from 1 to 50 MB of state: book_open and book_save of a one-field edit on notebooks
// whose state is about 1, 10 and 50 MB, each beside its floor measured on the same file (reading
// the state row; an UPDATE+COMMIT of it), and the 50 MB figure over the 10 MB one. Linear growth
// is 5; fresh memory for every large buffer shows as far more. Each benchmark first runs once
// untimed, as a writer's session has opened and saved the book before: what is measured is the
// program's steady state, not the first touch of the memory the process grows into.
//
//   build/dev/bench/large_book_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/allocator.hpp"
#include "history_book_fixture.hpp"
#include "large_notebook.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"
#include "notebook_file/read_book.hpp"
#include "ratio_reporter.hpp"

namespace {

using namespace vesperline;

constexpr int NOTES_PER_MB = 300;
const std::string AT = "2026-03-01T10:00:00.000Z";

// A book of about `mb` MB and the same book with a few words typed into one note.
struct SizedBook {
  std::string before;
  std::string after;
};

const SizedBook& book_of(int mb) {
  static std::map<int, SizedBook> made;
  auto [found, fresh] = made.try_emplace(mb);
  if (fresh) {
    found->second.before = bench::large_book(1, mb * NOTES_PER_MB);
    auto book = nlohmann::json::parse(found->second.before);
    auto& body = book["notes"][book["notes"].size() / 2]["body"].get_ref<std::string&>();
    body.insert(body.size() / 2, " and then the tide came in");
    found->second.after = book.dump();
  }
  return found->second;
}

// A notebook holding the book of `mb` MB, made once per size and removed at exit.
class SizedNotebook {
 public:
  explicit SizedNotebook(int mb) {
    path_ = (std::filesystem::temp_directory_path() /
             ("large_book_bench_" + std::to_string(mb) + "_" + std::to_string(getpid()) + ".vesperline"))
                .string();
    RememberRecent nothing = [](const std::string&, const std::string&) -> Result<void> { return {}; };
    if (!create_book(path_, book_of(mb).before, "2026-03-01T09:30:00.000Z", true, nothing)) std::abort();
  }
  ~SizedNotebook() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& notebook(int mb) {
  static std::map<int, SizedNotebook> made;
  return made.try_emplace(mb, mb).first->second.path();
}

void BM_BookOpen(benchmark::State& state) {
  const std::string& path = notebook(static_cast<int>(state.range(0)));
  RememberRecent nothing = [](const std::string&, const std::string&) -> Result<void> { return {}; };
  if (!book_open(path, AT, nothing)) return state.SkipWithError("cannot open the notebook");
  for (auto _ : state) {
    auto reply = book_open(path, AT, nothing);
    if (!reply) return state.SkipWithError(reply.error().c_str());
    benchmark::DoNotOptimize(reply);
  }
}

// The floor of an open: the same connection, and the state row read.
void BM_FloorReadStateRow(benchmark::State& state) {
  const std::string& path = notebook(static_cast<int>(state.range(0)));
  const auto read = [&path] {
    auto db = open_book_db(path);
    return db ? read_book_state(*db) : fail(db.error());
  };
  if (!read()) return state.SkipWithError("cannot read the notebook");
  for (auto _ : state) {
    auto db = open_book_db(path);
    if (!db) return state.SkipWithError(db.error().c_str());
    auto text = read_book_state(*db);
    if (!text) return state.SkipWithError(text.error().c_str());
    benchmark::DoNotOptimize(text);
  }
}

void BM_BookSave(benchmark::State& state) {
  const int mb = static_cast<int>(state.range(0));
  const std::string& path = notebook(mb);
  // Alternating between the two versions makes every save a real edit; the state crosses beside
  // the small arguments, as the page sends it.
  const std::string request = nlohmann::json{{"changes", {"notes"}}, {"pasted", 0}, {"at", AT}}.dump();
  const std::string* states[2] = {&book_of(mb).after, &book_of(mb).before};
  std::size_t round = 0;
  if (!book_save(path, request, *states[round++ % 2])) return state.SkipWithError("cannot save the notebook");
  for (auto _ : state) {
    auto saved = book_save(path, request, *states[round++ % 2]);
    if (!saved) return state.SkipWithError(saved.error().c_str());
  }
}

// The floor of a save: the same connection set-up and a transaction that only rewrites the state.
void BM_FloorUpdateStateRow(benchmark::State& state) {
  const int mb = static_cast<int>(state.range(0));
  const std::string& path = notebook(mb);
  const std::string* states[2] = {&book_of(mb).after, &book_of(mb).before};
  std::size_t round = 0;
  if (!bench::update_state_row(path, *states[round++ % 2], AT))
    return state.SkipWithError("cannot update the notebook");
  for (auto _ : state) {
    auto updated = bench::update_state_row(path, *states[round++ % 2], AT);
    if (!updated) return state.SkipWithError(updated.error().c_str());
  }
}

BENCHMARK(BM_FloorReadStateRow)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookOpen)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorUpdateStateRow)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookSave)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it at start-up (KEEP_LARGE_BUFFERS=0: as it was before).
  if (const char* keep = std::getenv("KEEP_LARGE_BUFFERS"); !keep || std::string(keep) != "0") {
    vesperline::keep_large_buffers();
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* name : {"BM_BookOpen", "BM_BookSave"}) {
    pairs.emplace_back(std::string(name) + "/50/real_time", std::string(name) + "/10/real_time");
  }
  for (int mb : {1, 10, 50}) {
    pairs.emplace_back("BM_BookOpen/" + std::to_string(mb) + "/real_time",
                       "BM_FloorReadStateRow/" + std::to_string(mb) + "/real_time");
    pairs.emplace_back("BM_BookSave/" + std::to_string(mb) + "/real_time",
                       "BM_FloorUpdateStateRow/" + std::to_string(mb) + "/real_time");
  }
  return vesperline::bench::run_with_ratios(argc, argv, std::move(pairs));
}
