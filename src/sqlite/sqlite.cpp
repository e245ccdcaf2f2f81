/*
 * Implements the SQLite wrappers. Database opens connections, runs scripts and prepares
 * statements. Statement binds 1-based parameters, steps and reads 0-based columns after a
 * storage-class check. Transaction wraps BEGIN DEFERRED and COMMIT and rolls back when dropped
 * while still open. Each failure becomes text through fail(), mostly SQLite's message for the
 * connection.
 */
#include "sqlite/sqlite.hpp"

#include <fmt/format.h>

#include <cstring>

namespace vesperline::sqlite {

Result<Database> Database::open(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Wrapped before rc is checked, so a handle SQLite returns alongside a failure is still closed
  // when db goes out of scope.
  Database db(raw);
  if (rc != SQLITE_OK) {
    std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return fail(fmt::format("{}: {}", message, path));
  }
  sqlite3_extended_result_codes(raw, 1);
  return db;
}

Result<void> Database::exec(std::string_view sql) {
  // Copied so the text ends in a NUL: prepare with length -1 reads up to it, and tail points into
  // this copy.
  std::string script(sql);
  const char* rest = script.c_str();
  // Statement by statement, so a statement rejected while preparing reports its position.
  while (*rest) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), rest, -1, &raw, &tail);
    if (rc != SQLITE_OK) {
      int offset = sqlite3_error_offset(db_.get());
      std::string message = sqlite3_errmsg(db_.get());
      // The position is reported against the rest of the script, from this statement on.
      if (offset >= 0) return fail(fmt::format("{} in {} at offset {}", message, rest, offset));
      return fail(message);
    }
    std::unique_ptr<sqlite3_stmt, Statement::Finalizer> stmt(raw);
    // tail points just past the statement prepared; for "CREATE TABLE t(x); INSERT INTO t
    // VALUES(1)" the second round starts at " INSERT …".
    rest = tail;
    if (!raw) continue;  // white space or a comment
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return fail(error_text());
  }
  return {};
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  // The length is passed, so sql needs no NUL; only the first statement is compiled and any text
  // after it is ignored.
  int rc = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    int offset = sqlite3_error_offset(db_.get());
    std::string message = sqlite3_errmsg(db_.get());
    if (offset >= 0) return fail(fmt::format("{} in {} at offset {}", message, sql, offset));
    return fail(message);
  }
  if (!raw) return fail("empty statement");
  return Statement(raw, db_.get());
}

Result<void> Database::run(std::string_view sql, std::initializer_list<std::string_view> texts) {
  auto stmt = prepare(sql);
  if (!stmt) return fail(stmt.error());
  int index = 1;
  // Texts bind in order to ?1, ?2 …; the first bind that fails, such as one past the statement's
  // parameter count, ends the call before anything runs.
  for (std::string_view text : texts) {
    if (auto ok = stmt->bind_text(index++, text); !ok) return ok;
  }
  return stmt->run();
}

bool Database::in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

std::string Database::error_text() const { return sqlite3_errmsg(db_.get()); }

std::int64_t Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_.get()); }

const char* storage_class_name(StorageClass storage_class) {
  switch (storage_class) {
    case StorageClass::Null: return "Null";
    case StorageClass::Integer: return "Integer";
    case StorageClass::Real: return "Real";
    case StorageClass::Text: return "Text";
    case StorageClass::Blob: return "Blob";
  }
  return "Null";
}

Result<void> Statement::check_bind(int rc) const {
  if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db_));
  return {};
}

Result<void> Statement::bind_text(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so value need not outlive the call.
  return check_bind(sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind_blob(int index, std::span<const std::uint8_t> value) {
  // A zero-length blob still binds as a blob, never as NULL.
  static const std::uint8_t empty = 0;
  // An empty span's data() may be null, and a null pointer would bind NULL.
  const void* data = value.empty() ? &empty : value.data();
  return check_bind(sqlite3_bind_blob64(stmt_.get(), index, data, value.size(), SQLITE_TRANSIENT));
}

Result<void> Statement::bind_int64(int index, std::int64_t value) {
  return check_bind(sqlite3_bind_int64(stmt_.get(), index, value));
}

Result<void> Statement::bind_null(int index) { return check_bind(sqlite3_bind_null(stmt_.get(), index)); }

Result<bool> Statement::step() {
  int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return fail(sqlite3_errmsg(db_));
}

Result<void> Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return fail(row.error());
    if (!*row) return {};
  }
}

Result<void> Statement::reset() {
  // The outcome of the last step was already reported by step(); reset only rewinds.
  sqlite3_reset(stmt_.get());
  // Sets every parameter back to NULL, so a reused statement carries no value over from its last
  // run.
  sqlite3_clear_bindings(stmt_.get());
  return {};
}

StorageClass Statement::column_type(int column) const {
  switch (sqlite3_column_type(stmt_.get(), column)) {
    case SQLITE_INTEGER: return StorageClass::Integer;
    case SQLITE_FLOAT: return StorageClass::Real;
    case SQLITE_TEXT: return StorageClass::Text;
    case SQLITE_BLOB: return StorageClass::Blob;
    default: return StorageClass::Null;
  }
}

std::string Statement::column_name(int column) const {
  const char* name = sqlite3_column_name(stmt_.get(), column);
  return name ? name : "";
}

// For a text() call on column 2, named n, that holds 5: "Invalid column type Integer at index: 2,
// name: n".
std::string Statement::type_error(int column) const {
  return fmt::format("Invalid column type {} at index: {}, name: {}", storage_class_name(column_type(column)), column,
                     column_name(column));
}

Result<std::string> Statement::text(int column) const {
  auto view = text_view(column);
  if (!view) return fail(view.error());
  return std::string(*view);
}

Result<std::string_view> Statement::text_view(int column) const {
  // Checked first because sqlite3_column_text would otherwise convert a number or blob to text.
  if (column_type(column) != StorageClass::Text) return fail(type_error(column));
  return raw_text(column);
}

Result<std::vector<std::uint8_t>> Statement::blob(int column) const {
  if (column_type(column) != StorageClass::Blob) return fail(type_error(column));
  auto bytes = raw_blob(column);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Result<std::int64_t> Statement::integer(int column) const {
  if (column_type(column) != StorageClass::Integer) return fail(type_error(column));
  return sqlite3_column_int64(stmt_.get(), column);
}

std::string_view Statement::raw_text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
  // The text is fetched before its size so the size counts the UTF-8 form just made; a NULL value
  // gives a null pointer and so an empty view.
  int size = sqlite3_column_bytes(stmt_.get(), column);
  return data ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

std::span<const std::uint8_t> Statement::raw_blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), column));
  int size = sqlite3_column_bytes(stmt_.get(), column);
  return data ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size)) : std::span<const std::uint8_t>();
}

Result<Transaction> Transaction::begin(Database& db) {
  // BEGIN DEFERRED takes no lock until the first read or write inside the transaction.
  if (auto ok = db.exec("BEGIN DEFERRED"); !ok) return fail(ok.error());
  return Transaction(db);
}

Transaction::~Transaction() {
  // db_ is null once moved from or committed; in_transaction keeps it from rolling back a
  // transaction SQLite has already ended on its own. The outcome is ignored because a destructor
  // cannot report it.
  if (db_ && db_->in_transaction()) {
    (void)sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

Result<void> Transaction::commit() {
  if (auto ok = db_->exec("COMMIT"); !ok) return fail(ok.error());
  // Cleared only after COMMIT succeeds, so after a failed COMMIT the destructor still rolls back.
  db_ = nullptr;
  return {};
}

}  // namespace vesperline::sqlite
