#include "notebook_file/create_book.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/absolute_path.hpp"
#include "base/config.hpp"
#include "base/invalid_args.hpp"
#include "base/os_error.hpp"
#include "base/unique_fd.hpp"
#include "base/utf8_lossy.hpp"
#include "history/init_history.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_state.hpp"

namespace vesperline {
namespace {

constexpr std::string_view BOOK_EXTENSION = "vesperline";

// The file name's extension: the text after its last ".", none for a name whose only "." is its
// first character, or for "..".
std::optional<std::string_view> extension_of(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "..") return std::nullopt;
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

// Writes the new file in one transaction on the temporary file. On a failure the transaction is
// rolled back while still open and the connection closed before returning.
Result<void> write_new_book(const std::string& temporary, const std::string& state, const std::string& at) {
  auto db = open_book_db(temporary);
  if (!db) return fail(db.error());
  auto transaction = sqlite::Transaction::begin(*db);
  if (!transaction) return fail(transaction.error());
  if (auto ok = db->exec(NOTEBOOK_SCHEMA); !ok) return fail(ok.error());

  const std::string version = std::to_string(FORMAT_VERSION);
  if (auto ok = db->run(
          "INSERT INTO meta (key, value) VALUES ('format_version', ?1), ('app_version', ?2), ('created_at', ?3)",
          {version, APP_VERSION, at});
      !ok) {
    return fail(ok.error());
  }
  if (auto ok = db->run("INSERT INTO book (id, state, created_at, updated_at) VALUES (1, ?1, ?2, ?2)", {state, at});
      !ok) {
    return fail(ok.error());
  }
  if (auto ok = db->run("INSERT INTO changes (at, summary) VALUES (?1, 'created')", {at}); !ok) return fail(ok.error());
  if (auto ok = history::init_history(*db, state, at); !ok) return fail(ok.error());
  return transaction->commit();
}

// The creation's hold on its temporary file: an exclusive lock on it, kept until the file has been
// moved over the target or removed, so that two programs creating the same notebook never write
// into one temporary file. A file left unlocked by an earlier creation is taken over and emptied.
// Once moved, the file is the new notebook, and the lock becomes the creator's hold on it.
class TemporaryClaim {
 public:
  static Result<TemporaryClaim> take(const std::string& temporary, const std::string& final_path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      UniqueFd fd(::open(temporary.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
      // Nothing to hold (a folder in the way, no such folder): the database's own open reports it.
      if (!fd) return TemporaryClaim(UniqueFd());
      if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return fail(fmt::format("another program is creating {} right now", final_path));
        return fail(os_error_text(errno));
      }
      // The lock counts only while the name still leads to the locked file: another creation may
      // have moved or removed it in between.
      struct stat held {
      }, named{};
      if (::fstat(fd.get(), &held) == 0 && ::stat(temporary.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        if (::ftruncate(fd.get(), 0) != 0) return fail(os_error_text(errno));
        (void)::unlink((temporary + "-journal").c_str());  // a killed creation's journal
        return TemporaryClaim(std::move(fd));
      }
    }
    return fail(fmt::format("another program is creating {} right now", final_path));
  }

  // The lock on the file, now the notebook, handed over; none when nothing was held.
  std::optional<NotebookLock> into_lock() && {
    if (!fd_) return std::nullopt;
    return NotebookLock::adopt(fd_.release());
  }

 private:
  explicit TemporaryClaim(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

// A save of the notebook being replaced that was cut short leaves its journal beside it, and the
// journal is found by name: left there, it would be applied to the new file. So the old notebook's
// unfinished save is rolled back first (taking its write lock does that), and a journal still there
// afterwards belongs to no transaction and is removed. The returned connection keeps the write
// lock, so no one starts writing the old notebook until the new one has replaced it.
Result<std::optional<sqlite::Database>> settle_journal(const std::string& final_path) {
  const std::string journal = final_path + "-journal";
  struct stat info {};
  if (::lstat(journal.c_str(), &info) != 0) return std::optional<sqlite::Database>();
  std::optional<sqlite::Database> held;
  if (path_exists(final_path)) {
    auto old_book = open_book_db(final_path);
    if (!old_book) return fail(old_book.error());
    if (auto locked = old_book->exec("BEGIN IMMEDIATE"); !locked) return fail(locked.error());
    held.emplace(std::move(*old_book));
  }
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return fail(os_error_text(errno));
  return held;
}

}  // namespace

std::string final_book_path(const std::string& path) {
  if (extension_of(path) == BOOK_EXTENSION) return path;
  return fmt::format("{}.{}", path, BOOK_EXTENSION);
}

Result<CreatedBook> create_book(const std::string& path, const std::string& state, const std::string& at, bool replace,
                                const RememberRecent& remember) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  if (auto book = check_book_state(state); !book) return fail(invalid_args_text("book_create", "state", book.error()));
  const std::string final_path = final_book_path(path);
  if (path_exists(final_path) && !replace) return fail(fmt::format("{} already exists", final_path));

  const std::string temporary = final_path + "-new";
  auto claim = TemporaryClaim::take(temporary, final_path);
  if (!claim) return fail(claim.error());

  auto written = write_new_book(temporary, state, at);
  std::optional<sqlite::Database> old_book;
  if (written) {
    auto settled = settle_journal(final_path);
    if (settled) old_book = std::move(*settled);
    if (!settled) written = fail(settled.error());
  }
  if (!written) {
    (void)::unlink(temporary.c_str());
    return fail(written.error());
  }
  if (std::rename(temporary.c_str(), final_path.c_str()) != 0) return fail(os_error_text(errno));
  old_book.reset();
  if (auto ok = remember(final_path, at); !ok) return fail(ok.error());
  return CreatedBook{utf8_lossy(final_path), std::move(*claim).into_lock()};
}

}  // namespace vesperline
