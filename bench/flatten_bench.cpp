// Reading and flattening a 1 MB book, against a bare parse of the same text.
#include <benchmark/benchmark.h>

#include "history/flat_state.hpp"
#include "history_book_fixture.hpp"

namespace {

const std::string& book() {
  static const std::string text = vesperline::bench::large_book();
  return text;
}

void BM_ParseAndFlatten(benchmark::State& state) {
  for (auto _ : state) {
    auto flat = vesperline::history::flatten_text(book());
    benchmark::DoNotOptimize(flat);
  }
  state.counters["leaves"] = static_cast<double>(vesperline::history::flatten_text(book()).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book().size()));
}

void BM_BareParse(benchmark::State& state) {
  for (auto _ : state) {
    auto value = nlohmann::json::parse(book());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book().size()));
}

void BM_ParseState(benchmark::State& state) {
  for (auto _ : state) {
    auto value = vesperline::history::parse_state(book());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book().size()));
}

BENCHMARK(BM_ParseState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndFlatten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
