// Reading and flattening a 1 MB book, against bare parses of the same text: simdjson's (the reader
// flatten_text itself uses, with its buffers grown once, as the history keeps it) and nlohmann's
// (the general reader, which parse_state uses).
//
//   build/dev/bench/flatten_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "history/flat_state.hpp"
#include "history/state_reader.hpp"
#include "history_book_fixture.hpp"
#include "ratio_reporter.hpp"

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

// The floor: simdjson's DOM parse of the text into a padded copy, the parser kept between parses.
void BM_SimdjsonParse(benchmark::State& state) {
  simdjson::dom::parser parser;
  const simdjson::padded_string padded(book());
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) return state.SkipWithError("simdjson refused the book");
    benchmark::DoNotOptimize(root);
  }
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

BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndFlatten)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vesperline::bench::run_with_ratios(argc, argv,
                                            {{"BM_ParseAndFlatten", "BM_SimdjsonParse"},
                                             {"BM_ParseAndFlatten", "BM_BareParse"},
                                             {"BM_ParseState", "BM_BareParse"}});
}
