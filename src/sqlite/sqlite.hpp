// A thin RAII layer over SQLite's C API, used by every module that touches a notebook file.
// Connections, statements and transactions own their handles; every failure comes back as the
// error text the host reports (SQLite's own message, or one of the forms below), never thrown.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vesperline::sqlite {

class Statement;

// An open connection; closed when dropped.
class Database {
 public:
  // Opens `path` with the given sqlite3_open_v2 flags and extended result codes on.
  // A failure reads "{SQLite's message}: {path}".
  static Result<Database> open(const std::string& path, int flags);

  Database(Database&&) noexcept = default;
  Database& operator=(Database&&) noexcept = default;

  sqlite3* handle() const { return db_.get(); }

  // Runs a script of one or more statements as one batch; rows are ignored.
  Result<void> exec(std::string_view sql);

  // Prepares one statement. A statement SQLite rejects with a position reads
  // "{message} in {sql} at offset {offset}".
  Result<Statement> prepare(std::string_view sql);

  // Prepares one statement, binds `texts` to ?1, ?2, … as text and runs it to completion.
  Result<void> run(std::string_view sql, std::initializer_list<std::string_view> texts);

  // True while a transaction is open (the connection is not in autocommit mode).
  bool in_transaction() const;

  // SQLite's message for the connection's last failure.
  std::string error_text() const;

  // Rowid of the last inserted row on this connection.
  std::int64_t last_insert_rowid() const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit Database(sqlite3* db) : db_(db) {}
  std::unique_ptr<sqlite3, Closer> db_;
};

// SQLite's storage classes, named as the host's error texts name them.
enum class StorageClass { Null, Integer, Real, Text, Blob };
const char* storage_class_name(StorageClass storage_class);

// One prepared statement; finalized when dropped. Parameters are 1-based, columns 0-based.
class Statement {
 public:
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  Result<void> bind_text(int index, std::string_view value);
  Result<void> bind_blob(int index, std::span<const std::uint8_t> value);
  Result<void> bind_int64(int index, std::int64_t value);
  Result<void> bind_null(int index);

  // Advances: true when a row is ready, false when the statement is done.
  Result<bool> step();
  // Steps a statement that returns no rows (INSERT, UPDATE, DELETE …) to completion.
  Result<void> run();
  Result<void> reset();

  StorageClass column_type(int column) const;
  std::string column_name(int column) const;

  // Typed column access. A value of another storage class fails with
  // "Invalid column type {class} at index: {column}, name: {name}".
  Result<std::string> text(int column) const;
  // As text(), as a view into the row (valid until the next step, reset or finalize).
  Result<std::string_view> text_view(int column) const;
  Result<std::vector<std::uint8_t>> blob(int column) const;
  Result<std::int64_t> integer(int column) const;

  // Raw access without a type check (text of any class as SQLite converts it).
  std::string_view raw_text(int column) const;
  std::span<const std::uint8_t> raw_blob(int column) const;

  sqlite3_stmt* handle() const { return stmt_.get(); }

 private:
  friend class Database;
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  Statement(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}
  Result<void> check_bind(int rc) const;
  std::string type_error(int column) const;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
  sqlite3* db_;
};

// The text reported when a single-row query finds no row.
inline constexpr std::string_view NO_ROWS = "Query returned no rows";

// A transaction begun with "BEGIN DEFERRED". Dropped before commit() succeeded, it runs
// "ROLLBACK" when the connection is still inside the transaction and ignores the outcome.
class Transaction {
 public:
  static Result<Transaction> begin(Database& db);
  Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  // "COMMIT"; after a failure the destructor still rolls back.
  Result<void> commit();

 private:
  explicit Transaction(Database& db) : db_(&db) {}
  Database* db_;
};

}  // namespace vesperline::sqlite
