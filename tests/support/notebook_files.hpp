// Small helpers for tests that build notebook files by hand and look inside them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "notebook_file/book_db.hpp"
#include "notebook_file/recent_hook.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::test_support {

// Opens a file with plain SQLite (no pragmas), failing the test when it cannot.
inline sqlite::Database raw_db(const std::string& path) {
  auto db = sqlite::Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  EXPECT_TRUE(db) << db.error();
  return std::move(*db);
}

inline void exec_ok(sqlite::Database& db, std::string_view sql) {
  auto ok = db.exec(sql);
  ASSERT_TRUE(ok) << ok.error();
}

// A notebook written by hand: base schema, a format version, a book row; no history.
inline void write_plain_notebook(const std::string& path, std::string_view format_version, std::string_view state) {
  auto db = raw_db(path);
  exec_ok(db, NOTEBOOK_SCHEMA);
  auto meta = db.prepare("INSERT INTO meta (key, value) VALUES ('format_version', ?1)");
  ASSERT_TRUE(meta && meta->bind_text(1, format_version) && meta->run());
  auto book = db.prepare("INSERT INTO book (id, state, created_at, updated_at) VALUES (1, ?1, 't0', 't0')");
  ASSERT_TRUE(book && book->bind_text(1, state) && book->run());
}

// A recent-list double that records every call and succeeds.
struct RememberedPaths {
  std::vector<std::pair<std::string, std::string>> calls;
  RememberRecent hook() {
    return [this](const std::string& path, const std::string& at) -> Result<void> {
      calls.emplace_back(path, at);
      return {};
    };
  }
};

// The first column of every row of `sql`, as SQLite's text (NULL as "<null>").
inline std::vector<std::string> column_texts(sqlite::Database& db, std::string_view sql) {
  std::vector<std::string> out;
  auto stmt = db.prepare(sql);
  EXPECT_TRUE(stmt) << stmt.error();
  if (!stmt) return out;
  while (stmt->step().value_or(false)) {
    out.push_back(stmt->column_type(0) == sqlite::StorageClass::Null ? "<null>" : std::string(stmt->raw_text(0)));
  }
  return out;
}

// One value of a single-row query, as text.
inline std::string scalar_text(const std::string& path, std::string_view sql) {
  auto db = raw_db(path);
  auto rows = column_texts(db, sql);
  return rows.empty() ? "<no row>" : rows.front();
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace vesperline::test_support
