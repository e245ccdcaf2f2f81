/*
 * Answers the two history commands for a notebook file: each opens the existing notebook database,
 * the check on one connection, the work record on as many as its stretch count asks for.
 */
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
  std::vector<sqlite::Database> connections;
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  // Counted on the first connection before it joins the vector; a count of zero or one opens no
  // others.
  const std::size_t stretches = history::work_record_stretches(*db);
  connections.push_back(std::move(*db));
  // The history is read in stretches, each on a connection and a thread of its own.
  while (connections.size() < stretches) {
    auto connection = open_existing_book_db(path);
    // Any connection that fails to open fails the whole command; the ones already opened are
    // dropped with the vector.
    if (!connection) return fail(connection.error());
    connections.push_back(std::move(*connection));
  }
  // The first connection is also the head of the span, so no separate one is opened for it.
  return history::write_work_record(connections.front(), connections);
}

}  // namespace vesperline
