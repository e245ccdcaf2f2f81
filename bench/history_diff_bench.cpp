// The character diff of two 100,000-character texts that differ in a few scattered places, and of
// two texts that share no character.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "history/char_diff.hpp"
#include "history/plain_text.hpp"
#include "history_book_fixture.hpp"

namespace {

using namespace vesperline;
using namespace vesperline::history;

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
    auto counts = history::diff_counts(before, after, std::chrono::steady_clock::now() + history::DIFF_DEADLINE);
    benchmark::DoNotOptimize(counts);
    state.counters["added"] = static_cast<double>(counts.added);
    state.counters["removed"] = static_cast<double>(counts.removed);
  }
}

// Two texts without a character in common (a passage rewritten in another script): the counts are
// exact at once, with no search that would run to the deadline.
void BM_DiffNoSharedCharacter(benchmark::State& state) {
  std::mt19937 random(5);
  std::u32string before(50000, U'a'), after(50000, U'\u0430');
  for (auto& c : before) c = U'a' + static_cast<char32_t>(random() % 26);
  for (auto& c : after) c = U'\u0430' + static_cast<char32_t>(random() % 32);
  for (auto _ : state) {
    auto counts = history::diff_counts(before, after, std::chrono::steady_clock::now() + history::DIFF_DEADLINE);
    benchmark::DoNotOptimize(counts);
  }
}

BENCHMARK(BM_DiffScatteredEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffNoSharedCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
