// What one copy of a notebook's open reply (6.4 MB) costs in memory the process has just been
// given, beside the same copy into memory it already uses. A large text crossing from the host to
// the page is copied several times on its way, each time into new memory when the engine has given
// the last copy's memory back; this shows what each such copy costs on the machine at hand.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "ratio_reporter.hpp"

namespace {

constexpr std::size_t REPLY_SIZE = 6400 * 1024;

const std::vector<char>& reply() {
  static const std::vector<char> text(REPLY_SIZE, 'x');
  return text;
}

void BM_CopyIntoNewMemory(benchmark::State& state) {
  for (auto _ : state) {
    void* target = ::mmap(nullptr, REPLY_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (target == MAP_FAILED) return state.SkipWithError("cannot map memory");
    std::memcpy(target, reply().data(), REPLY_SIZE);
    benchmark::ClobberMemory();
    ::munmap(target, REPLY_SIZE);
  }
}

void BM_CopyIntoMemoryInUse(benchmark::State& state) {
  std::vector<char> target(REPLY_SIZE);
  for (auto _ : state) {
    std::memcpy(target.data(), reply().data(), REPLY_SIZE);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_CopyIntoMemoryInUse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyIntoNewMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vesperline::bench::run_with_ratios(argc, argv,
                                            {{"BM_CopyIntoNewMemory/real_time", "BM_CopyIntoMemoryInUse/real_time"}});
}
