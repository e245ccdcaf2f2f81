/*
 * Checks the SQLite wrapper's error texts and transaction handling against a real database file in
 * a temporary folder. It covers failed prepares and scripts, typed column reads, and opens that
 * fail.
 */
#include "sqlite/sqlite.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::sqlite;

namespace {

// The TempDir must outlive the returned database, since the file lives in its folder.
Database open_temp(const test_support::TempDir& dir) {
  auto db = Database::open(dir.file("t.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  EXPECT_TRUE(db.has_value());
  return std::move(*db);
}

}  // namespace

TEST(Sqlite, PrepareErrorNamesStatementAndOffset) {
  test_support::TempDir dir;
  auto db = open_temp(dir);
  auto stmt = db.prepare("SELECT 1 FROM t WHERE )");
  ASSERT_FALSE(stmt);
  // The offset is the byte position of ")" within the statement text: S is 0, ")" is 22.
  EXPECT_EQ(stmt.error(), "near \")\": syntax error in SELECT 1 FROM t WHERE ) at offset 22");
  auto script = db.exec("CREATE TABLE t (a); SELEC 2;");
  ASSERT_FALSE(script);
  // For a script, the error quotes only the rest of the script from the failing statement, which
  // includes the space after the first ";", so offset 1 points at SELEC.
  EXPECT_EQ(script.error(), "near \"SELEC\": syntax error in  SELEC 2; at offset 1");
}

TEST(Sqlite, TypedColumnsReportTheStorageClass) {
  test_support::TempDir dir;
  auto db = open_temp(dir);
  ASSERT_TRUE(db.exec("CREATE TABLE t (a, b); INSERT INTO t VALUES (1, NULL);"));
  auto stmt = db.prepare("SELECT a, b FROM t");
  ASSERT_TRUE(stmt);
  ASSERT_EQ(stmt->step(), true);
  // Reading a column as the wrong type fails with its storage class rather than converting, and
  // the statement can still be read after such a failure.
  EXPECT_EQ(stmt->text(0).error(), "Invalid column type Integer at index: 0, name: a");
  EXPECT_EQ(stmt->blob(1).error(), "Invalid column type Null at index: 1, name: b");
  EXPECT_EQ(*stmt->integer(0), 1);
}

// A transaction dropped without a commit is rolled back, leaving the count at 0. A committed one
// keeps its row, giving a count of 1.
TEST(Sqlite, DroppedTransactionRollsBack) {
  test_support::TempDir dir;
  auto db = open_temp(dir);
  ASSERT_TRUE(db.exec("CREATE TABLE t (a)"));
  {
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES (1)"));
    EXPECT_TRUE(db.in_transaction());
  }
  EXPECT_FALSE(db.in_transaction());
  auto count = db.prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(count->step().value());
  EXPECT_EQ(*count->integer(0), 0);
  {
    auto tx = Transaction::begin(db);
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(tx->commit());
  }
  auto again = db.prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(again->step().value());
  EXPECT_EQ(*again->integer(0), 1);
}

TEST(Sqlite, OpenFailureNamesThePath) {
  test_support::TempDir dir;
  std::string path = dir.file("missing/folder/t.db");
  // SQLITE_OPEN_CREATE creates no missing parent folders, so this open fails, and its error ends
  // with the path.
  auto db = Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ASSERT_FALSE(db);
  EXPECT_EQ(db.error(), "unable to open database file: " + path);
}
