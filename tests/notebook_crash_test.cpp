#include <gtest/gtest.h>

#include <cstdio>

#include "support/crash_rounds.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;

namespace {

TEST(NotebookCrash, KilledWritesLeaveTheOldOrTheNewBookWithAnIntactHistory) {
  test_support::TempDir dir;
  auto report = test_support::run_crash_rounds(dir.path().string(), 150, 20261216, std::chrono::milliseconds(25));
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->kills, 150);
  // Every kill left a sound notebook, wherever it fell; how many fell inside a write depends on the
  // machine's load, but kills that land between writes prove nothing, so at least one must.
  EXPECT_GE(report->kills_mid_write, 1);
  std::printf("kills survived: %d (%d mid-write), writes completed: %lld\n", report->kills, report->kills_mid_write,
              static_cast<long long>(report->writes));
}

}  // namespace
