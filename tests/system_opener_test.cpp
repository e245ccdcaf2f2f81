/*
 * Runs the system opener against a fake xdg-open placed first on PATH. The fake logs how many
 * arguments it got, each argument, and where its three standard streams point. The tests check
 * argument passing, null streams, and the texts for a failing exit, a missing program, and a
 * killing signal.
 */
#include "platform/system_opener.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/notebook_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

// Puts a fake xdg-open first on PATH that logs its arguments and where its streams point.
class SystemOpener : public ::testing::Test {
 protected:
  // The script writes one line for the argument count, one per argument, then the readlink targets
  // of fds 0, 1 and 2, and exits with the given status.
  void install_opener(const std::string& exit_code) {
    const std::string script = dir.file("xdg-open");
    test_support::write_file(script,
                             "#!/bin/sh\n"
                             "log=\"" +
                                 dir.file("log") +
                                 "\"\n"
                                 "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "printf '%s\\n' \"$#\" \"$@\" \"$streams\" > \"$log\"\n"
                                 "exit " +
                                 exit_code + "\n");
    // Without the execute bit the script could not be run from PATH.
    fs::permissions(script, fs::perms::owner_all);
  }

  test_support::TempDir dir;
  // The folder comes first so the fake is found before any real xdg-open, and the old PATH returns
  // when the test ends.
  test_support::ScopedEnv path{"PATH", dir.path().string() + ":/usr/bin:/bin"};
};

TEST_F(SystemOpener, RunsTheOpenerWithTheTargetAndNullStreams) {
  install_opener("0");
  const std::string target = "mailto:a@b.c?subject=x y&body=\"z\"";
  // The target is logged as one argument, spaces and quotes intact, so it reaches the opener
  // without any shell splitting.
  ASSERT_TRUE(run_system_opener(target));
  EXPECT_EQ(test_support::file_bytes(dir.file("log")), "1\n" + target + "\n/dev/null\n/dev/null\n/dev/null\n");
}

TEST_F(SystemOpener, UnsuccessfulExitNamesTheCommandLineAndStatus) {
  install_opener("3");
  auto opened = run_system_opener("/books/My \"Book\".pdf");
  ASSERT_FALSE(opened);
  // Each word of the command line is quoted, with inner quotes escaped by a backslash.
  EXPECT_EQ(opened.error(), R"(Launcher "xdg-open" "/books/My \"Book\".pdf" failed with exit status: 3)");
}

TEST_F(SystemOpener, MissingOpenerFailsWithTheSystemText) {
  // This second override, destroyed first, leaves a PATH with nothing on it, so the opener cannot
  // be found.
  test_support::ScopedEnv empty_path{"PATH", dir.file("nothing-here")};
  auto opened = run_system_opener("/x.pdf");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "No such file or directory (os error 2)");
}

TEST(LauncherFailedText, DescribesSignals) {
  int killed = 0;
  pid_t child = fork();
  // The child kills itself, so waitpid's status carries signal 9 rather than an exit code.
  if (child == 0) {
    raise(SIGKILL);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, &killed, 0), child);
  // A backslash inside an argument is doubled in the quoted text.
  EXPECT_EQ(launcher_failed_text({"xdg-open", "a\\b"}, killed), R"(Launcher "xdg-open" "a\\b" failed with signal: 9)");
}

}  // namespace
