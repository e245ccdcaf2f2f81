#include "lib/history_commands.hpp"

#include <vector>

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
  // The chain is checked in two stretches beside the listing: three connections, three threads.
  std::vector<sqlite::Database> checking;
  for (int i = 0; i < 2; ++i) {
    auto connection = open_existing_book_db(path);
    if (!connection) return fail(connection.error());
    checking.push_back(std::move(*connection));
  }
  return history::write_work_record(*db, checking);
}

}  // namespace vesperline
