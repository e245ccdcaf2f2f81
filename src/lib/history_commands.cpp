#include "lib/history_commands.hpp"

#include "history/verify.hpp"
#include "notebook_file/book_db.hpp"

namespace vesperline {
Result<std::string> book_history_check(const std::string& path) {
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  auto check = history::verify_history(*db);
  if (!check) return fail(check.error());
  return history::write_history_check(*check);
}

Result<std::string> book_work_record(const std::string& path) {
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  return history::write_work_record(*db);
}

}  // namespace vesperline
