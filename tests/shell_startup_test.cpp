// Start-up's failure paths that can be provoked: the configuration thread, and the program
// itself started where it cannot open a display.
#include "shell/startup_thread.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace vesperline::shell {
namespace {

TEST(StartupThread, RunsTheWorkWithTheAskedStackAndReturnsItsResult) {
  auto result = run_on_thread_with_stack<std::size_t>(CONFIGURATION_STACK_SIZE, []() -> Result<std::size_t> {
    pthread_attr_t attributes;
    std::size_t size = 0;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
  });
  ASSERT_TRUE(result) << result.error();
  EXPECT_GE(*result, CONFIGURATION_STACK_SIZE);
}

TEST(StartupThread, PassesOnTheWorksFailure) {
  auto result =
      run_on_thread_with_stack<int>(CONFIGURATION_STACK_SIZE, []() -> Result<int> { return fail("no entry"); });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "no entry");
}

TEST(StartupThread, ReportsAThreadThatCannotBeCreated) {
  // No system can give a thread a stack of nearly the whole address space.
  const std::size_t impossible = std::numeric_limits<std::size_t>::max() / 2 & ~std::size_t{0xfffff};
  bool ran = false;
  auto result = run_on_thread_with_stack<int>(impossible, [&]() -> Result<int> {
    ran = true;
    return 1;
  });
  ASSERT_FALSE(result);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(result.error().starts_with("unable to create thread with ")) << result.error();
  EXPECT_NE(result.error().find("MiB stack: "), std::string::npos) << result.error();
}

// The program beside this test's build tree (the shell is not built in every tree).
std::filesystem::path program_path() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return self.parent_path().parent_path() / "src" / "shell" / "vesperline";
}

TEST(ProgramStartup, WithoutADisplayStopsWithStatus101AndTheReport) {
  const auto program = program_path();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built in this tree";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + program.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) output += buffer.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 101);
  EXPECT_NE(output.find("error while running VESPERLINE"), std::string::npos) << output;
}

}  // namespace
}  // namespace vesperline::shell
