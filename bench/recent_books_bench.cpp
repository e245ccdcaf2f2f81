// `recent_books` over ten listed notebooks, each the 1 MB book with 20 pictures of 200 KB, beside
// the floor measured on the same files in the same run: opening each one and reading its state.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "large_notebook.hpp"
#include "lib/recent.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/read_book.hpp"
#include "ratio_reporter.hpp"

namespace {

using namespace vesperline;

// Ten notebooks listed in a recent list kept in a folder of their own.
struct TenListed {
  std::filesystem::path data_home;
  std::vector<std::unique_ptr<bench::LargeNotebook>> notebooks;
  bool ok = true;

  TenListed() {
    data_home = std::filesystem::temp_directory_path() / ("recent_books_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(data_home);
    ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    std::vector<RecentEntry> entries;
    for (int i = 0; i < 10; ++i) {
      notebooks.push_back(std::make_unique<bench::LargeNotebook>("recent_books_bench_" + std::to_string(i)));
      ok = ok && notebooks.back()->ok();
      entries.push_back({notebooks.back()->path(), "2026-03-01T09:30:00.000Z"});
    }
    ok = ok && save_recent(entries).has_value();
  }
  ~TenListed() { std::filesystem::remove_all(data_home); }
};

TenListed& listed() {
  static TenListed made;
  return made;
}

void BM_RecentBooks(benchmark::State& state) {
  if (!listed().ok) return state.SkipWithError("cannot make the notebooks");
  for (auto _ : state) {
    auto reply = recent_books();
    if (!reply) return state.SkipWithError(reply.error().c_str());
    benchmark::DoNotOptimize(reply->data());
  }
}

// The floor: each listed file opened and its state row read.
void BM_FloorReadTenStates(benchmark::State& state) {
  if (!listed().ok) return state.SkipWithError("cannot make the notebooks");
  for (auto _ : state) {
    for (const auto& notebook : listed().notebooks) {
      auto db = open_existing_book_db(notebook->path());
      if (!db) return state.SkipWithError(db.error().c_str());
      auto text = read_book_state(*db);
      if (!text) return state.SkipWithError(text.error().c_str());
      benchmark::DoNotOptimize(text->data());
    }
  }
}

BENCHMARK(BM_FloorReadTenStates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecentBooks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vesperline::bench::run_with_ratios(argc, argv,
                                            {{"BM_RecentBooks/real_time", "BM_FloorReadTenStates/real_time"}});
}
