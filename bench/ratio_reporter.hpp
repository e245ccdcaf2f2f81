// A console reporter that, after the usual table, prints the ratio of one benchmark's real time
// to its floor's, so one run shows both figures and their ratio, and beside it the ratio of the
// calling thread's CPU time (what a loaded machine disturbs least; work done on other threads is
// not in it). Run with repetitions (best interleaved: --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true), the medians are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vesperline::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Each pair is (measured benchmark, its floor), by benchmark name.
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration && !medians_.contains(run.benchmark_name())) {
        times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_.insert(run.run_name.str());
        times_[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [measured, floor] : pairs_) {
      auto m = times_.find(measured);
      auto f = times_.find(floor);
      if (m == times_.end() || f == times_.end() || f->second.real <= 0 || f->second.cpu <= 0) continue;
      std::printf("%s / %s = %.2f (%.3f vs %.3f); CPU %.2f (%.3f vs %.3f)\n", measured.c_str(), floor.c_str(),
                  m->second.real / f->second.real, m->second.real, f->second.real, m->second.cpu / f->second.cpu,
                  m->second.cpu, f->second.cpu);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  struct Times {
    double real = 0;
    double cpu = 0;
  };
  std::map<std::string, Times> times_;
  std::set<std::string> medians_;
};

// Runs every registered benchmark and prints the ratios of `pairs`.
inline int run_with_ratios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vesperline::bench
