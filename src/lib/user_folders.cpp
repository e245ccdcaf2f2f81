/*
 * Resolves the user's home and application-data folders from the environment, falling back to the
 * user database. It creates folder chains and reads and writes whole files, turning errno into the
 * host's error text. write_whole_file writes in place. replace_whole_file writes a temporary
 * sibling, flushes it and renames it over the target, so readers see either the old or the new
 * content.
 */
#include "lib/user_folders.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/os_error.hpp"
#include "base/unique_fd.hpp"
#include "base/write_all.hpp"

namespace vesperline {

namespace {

std::string_view environment(const char* name) {
  // An unset variable and an empty one both give an empty view, which callers treat alike.
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// The home directory of the process's user in the user database, or empty.
std::string user_database_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may return -1 when there is no limit, so 4096 bytes is the starting size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means the record did not fit: the buffer doubles (4096, 8192, …) and the lookup
  // repeats. Other errors leave found null.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (!found || !found->pw_dir) return {};
  return found->pw_dir;
}

bool is_folder(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Result<std::filesystem::path> home_folder() {
  std::string_view home = environment("HOME");
  if (!home.empty()) return std::filesystem::path(home);
  std::string recorded = user_database_home();
  if (!recorded.empty()) return std::filesystem::path(recorded);
  return fail("unknown path");
}

Result<std::filesystem::path> app_data_folder(std::string_view identifier) {
  std::filesystem::path data_home(environment("XDG_DATA_HOME"));
  // Relative values are invalid by the XDG rules and are ignored.
  if (data_home.empty() || data_home.is_relative()) {
    auto home = home_folder();
    if (!home) return fail(home.error());
    data_home = *home / ".local" / "share";
  }
  return data_home / identifier;
}

Result<void> create_folder_all(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  // Trying mkdir first costs one call when only the last component is missing.
  if (::mkdir(folder.c_str(), 0777) == 0) return {};
  int error = errno;
  // EEXIST or any other error other than ENOENT succeeds only when a folder is already there.
  if (error != ENOENT) {
    if (is_folder(folder)) return {};
    return fail(os_error_text(error));
  }
  std::filesystem::path parent = folder.parent_path();
  // parent == folder stops the recursion at the root, where mkdir can fail with ENOENT and no
  // parent exists.
  if (parent.empty() || parent == folder) return fail(os_error_text(error));
  if (auto made = create_folder_all(parent); !made) return made;
  // Example: for /a/b/c with only /a present, mkdir c fails with ENOENT, the call recursing on
  // /a/b creates b, and c then succeeds. is_folder also accepts a folder that another process made
  // in between.
  if (::mkdir(folder.c_str(), 0777) == 0 || is_folder(folder)) return {};
  return fail(os_error_text(errno));
}

namespace {

// Writes all of `bytes` to `fd`, then (when `durable`) flushes it to the disk, then closes it; the
// descriptor is closed on every path.
Result<void> write_and_close(UniqueFd fd, std::string_view bytes, bool durable = false) {
  if (auto written = write_all(fd.get(), bytes); !written) return written;
  if (durable && ::fsync(fd.get()) != 0) return fail(os_error_text(errno));
  // release() hands the descriptor to close, so UniqueFd does not close it again. EINTR from close
  // is not counted as a failure.
  if (::close(fd.release()) != 0 && errno != EINTR) return fail(os_error_text(errno));
  return {};
}

// The permission bits a newly created file gets: 0666 less the process's umask.
mode_t new_file_mode() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once. Example:
  // umask 022 gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Result<void> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  // The file is truncated before writing, so a failed write leaves it cut short.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) return fail(os_error_text(errno));
  return write_and_close(std::move(fd), bytes);
}

Result<void> replace_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  mode_t mode = new_file_mode();
  struct stat existing {};
  // lstat does not follow links, so a link or other non-regular file gets the umask mode rather
  // than its target's bits.
  if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    // rename needs only write access to the folder, so a read-only file would otherwise be
    // silently replaced.
    if (::access(path.c_str(), W_OK) != 0) return fail(os_error_text(errno));
    mode = existing.st_mode & 07777;
  }
  std::filesystem::path folder = path.parent_path();
  // The temporary sits in the same folder so the rename stays on one file system. Example:
  // /d/r.pdf gives /d/.r.pdf.XXXXXX, with mkostemp filling in the X's.
  std::string temporary =
      ((folder.empty() ? std::filesystem::path(".") : folder) / fmt::format(".{}.XXXXXX", path.filename().string()))
          .string();
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) return fail(os_error_text(errno));
  Result<void> done;
  // mkostemp creates the file with mode 0600, so the chosen bits are set explicitly.
  if (::fchmod(fd.get(), mode) != 0) {
    done = fail(os_error_text(errno));
  } else {
    // The fsync puts the new bytes on disk before the rename gives them the name.
    done = write_and_close(std::move(fd), bytes, /*durable=*/true);
  }
  if (done && ::rename(temporary.c_str(), path.c_str()) != 0) done = fail(os_error_text(errno));
  if (!done) ::unlink(temporary.c_str());
  return done;
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return fail(os_error_text(errno));
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried, and 0 marks end of file.
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace vesperline
