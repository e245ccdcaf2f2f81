// The character diff of two 100,000-character texts that differ in a few scattered places.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "history/char_diff.hpp"
#include "history/plain_text.hpp"
#include "history_book_fixture.hpp"

namespace {

using namespace vesperline;

void BM_DiffScatteredEdits(benchmark::State& state) {
  std::mt19937 random(3);
  std::u32string before = history::characters_of(bench::words(random, 30000)).substr(0, 100000);
  std::u32string after = before;
  for (std::size_t at = 7000; at + 100 < after.size(); at += 19000) {
    after.insert(at, U"a new sentence");
    after.erase(at + 5000, 9);
    after[at + 9000] = U'\u00e9';
  }
  for (auto _ : state) {
    auto counts = history::diff_counts(before, after, std::chrono::steady_clock::now() + history::kDiffDeadline);
    benchmark::DoNotOptimize(counts);
    state.counters["added"] = static_cast<double>(counts.added);
    state.counters["removed"] = static_cast<double>(counts.removed);
  }
}

BENCHMARK(BM_DiffScatteredEdits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
