/*
 * Entry points for a notebook path: each opens the file only if it already exists, then either
 * verifies the history chain and writes the check as text, or writes the work record. Any failure
 * comes back as an error text.
 */
#include "history/history_commands.hpp"

#include <fmt/format.h>

#include "history/verify.hpp"
#include "notebook_file/book_db.hpp"

namespace vesperline {
namespace {

// Opens an existing notebook; a path without file-system metadata is never created.
Result<sqlite::Database> open_existing(const std::string& path) {
  if (!path_exists(path)) return fail(fmt::format("{} doesn't exist", path));
  return open_book_db(path);
}

}  // namespace

Result<std::string> book_history_check(const std::string& path) {
  auto db = open_existing(path);
  if (!db) return fail(db.error());
  auto check = history::verify_history(*db);
  if (!check) return fail(check.error());
  return history::write_history_check(*check);
}

Result<std::string> book_work_record(const std::string& path) {
  auto db = open_existing(path);
  if (!db) return fail(db.error());
  return history::write_work_record(*db);
}

}  // namespace vesperline
