/*
 * Runs the system opener as a child process through posix_spawnp, with its standard streams on
 * /dev/null, and waits for it. A failure to start, a wait error or a nonzero exit becomes the
 * error text. NullStreams holds the spawn's file actions until the call returns, and
 * launcher_failed_text shows the command line with the wait status.
 */
#include "platform/system_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>

#include "base/os_error.hpp"

extern char** environ;

namespace vesperline {

namespace {

// One argument as the failure text shows it: in double quotes, with quotes and backslashes escaped.
std::string quoted(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    // For example, a"b is shown as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string status_text(int wait_status) {
  if (WIFEXITED(wait_status)) return fmt::format("exit status: {}", WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) return fmt::format("signal: {}", WTERMSIG(wait_status));
  return fmt::format("wait status: {}", wait_status);
}

// posix_spawn file actions that put the three standard streams on /dev/null.
class NullStreams {
 public:
  // ok_ records whether init succeeded, so destroy runs only on initialized actions and prepare
  // otherwise gives ENOMEM.
  NullStreams() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~NullStreams() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  NullStreams(const NullStreams&) = delete;
  NullStreams& operator=(const NullStreams&) = delete;

  // 0 or the error number of the first action that could not be added.
  int prepare() {
    if (!ok_) return ENOMEM;
    if (int e = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0)) return e;
    if (int e = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0)) return e;
    return posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

}  // namespace

std::string launcher_failed_text(const std::vector<std::string>& command_line, int wait_status) {
  std::string line;
  for (const std::string& argument : command_line) {
    if (!line.empty()) line += ' ';
    line += quoted(argument);
  }
  return fmt::format("Launcher {} failed with {}", line, status_text(wait_status));
}

Result<void> run_system_opener(const std::string& target) {
  const std::vector<std::string> command_line = {SYSTEM_OPENER, target};
  NullStreams streams;
  if (int error = streams.prepare()) return fail(os_error_text(error));

  std::vector<char*> argv;
  // posix_spawnp takes non-const char pointers, hence the cast. The strings stay alive through the
  // spawn because command_line lives to the end of the call.
  for (const std::string& argument : command_line) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  if (int error = posix_spawnp(&child, SYSTEM_OPENER, streams.get(), nullptr, argv.data(), environ)) {
    return fail(os_error_text(error));
  }
  int status = 0;
  // Retries a wait that a signal interrupted; any other wait error fails with its errno text.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(os_error_text(errno));
  }
  // A child killed by a signal also fails. For example, SIGTERM is shown as "signal: 15".
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return fail(launcher_failed_text(command_line, status));
}

}  // namespace vesperline
