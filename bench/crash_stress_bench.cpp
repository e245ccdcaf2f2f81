// Crash stress: many more kill rounds than the test suite runs. A writer process creates and
// saves one notebook in a loop and is killed with SIGKILL at random moments; after each kill the
// notebook must open, pass SQLite's integrity check, keep an intact history and hold the old or
// the new state. Usage: crash_stress_bench [rounds] [seed]   (defaults: 2000 rounds).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/crash_rounds.hpp"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  char folder_template[] = "/tmp/vesperline-crash-XXXXXX";
  const char* folder = mkdtemp(folder_template);
  if (!folder) {
    std::perror("mkdtemp");
    return 2;
  }
  auto report = vesperline::test_support::run_crash_rounds(folder, rounds, seed, std::chrono::milliseconds(25));
  std::filesystem::remove_all(folder);
  if (!report) {
    std::fprintf(stderr, "FAILED: %s\n", report.error().c_str());
    return 1;
  }
  std::printf("kills survived: %d of %d (%d during a write), writes completed: %lld\n", report->kills, rounds,
              report->kills_mid_write, static_cast<long long>(report->writes));
  return 0;
}
