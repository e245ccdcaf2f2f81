/*
 * Tests the history chain. Each record's hash is chain_hash over the previous hash and its own
 * seq, at, kind, path and data, with CHAIN_START before the first record. init_history writes
 * begin, pastes and tally records and stores the last hash in meta under history_head. Small
 * helpers open a database in a temp folder that holds only a meta table, and read back the rows
 * and the head. Further tests cover data_text's key order, write_tally's counts and print,
 * day_key, tally_exists, and append_record over a forged hash or a dropped table.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "history/chain.hpp"
#include "history/init_history.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::history;

namespace {

// The first ten bytes of this text are the day that TallyExists finds.
constexpr const char* AT = "2026-03-01T09:30:00.000Z";
// Digests computed outside the program with sha256sum.
constexpr const char* FIRST_BEGIN_HASH = "ec3dac2fbe9e9f03c9cf5035a87b86578c5106124ee0eb397addfc1aa2c6c68b";
// The expected sha256_hex of empty text, which is also the print of an empty document.
constexpr const char* EMPTY_DIGEST = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// The print expected for the document {"wipNumber":3}, used by two tests.
constexpr const char* WIP_NUMBER3_DIGEST = "1d1d4f374e11de0526330932ba27c34d9a9216eae3f5d18cea1dd9e73e6eeb88";

// Only meta is created here. init_history must add history itself, while the WriteTally test runs
// HISTORY_SCHEMA directly.
sqlite::Database open_db(const test_support::TempDir& dir) {
  auto db = sqlite::Database::open(dir.file("book.vesperline"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  EXPECT_TRUE(db) << db.error();
  EXPECT_TRUE(db->exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"));
  return std::move(*db);
}

using Row = std::tuple<std::int64_t, std::string, std::string, std::string, std::string, std::string>;

// Rows are read in seq order as tuples, so whole records compare at once.
std::vector<Row> rows(sqlite::Database& db) {
  std::vector<Row> out;
  auto statement = db.prepare("SELECT seq, at, kind, path, data, hash FROM history ORDER BY seq");
  EXPECT_TRUE(statement) << statement.error();
  while (*statement->step()) {
    out.emplace_back(*statement->integer(0), *statement->text(1), *statement->text(2), *statement->text(3),
                     *statement->text(4), *statement->text(5));
  }
  return out;
}

// Reads the stored head, which must equal the hash of the last record.
std::string head(sqlite::Database& db) {
  auto statement = db.prepare("SELECT value FROM meta WHERE key = 'history_head'");
  EXPECT_TRUE(statement);
  EXPECT_EQ(statement->step(), true);
  return *statement->text(0);
}

}  // namespace

TEST(ChainHash, MatchesIndependentlyComputedDigests) {
  // The first record chains from CHAIN_START with seq 1 and an empty path.
  EXPECT_EQ(chain_hash(CHAIN_START, 1, AT, "begin", "", R"({"reason":"created"})"), FIRST_BEGIN_HASH);
  EXPECT_EQ(chain_hash("abc", 12, AT, "edit", "story/sentence", R"({"added":3,"removed":0})"),
            "5fd1e93b5eadd0c597a27fde4d7d422e16d1a56b14d72baa339089caa33404c8");
  EXPECT_EQ(sha256_hex(""), EMPTY_DIGEST);
}

TEST(DataText, IsCompactWithMembersInByteOrder) {
  // Keys come out in byte order with no spaces whatever the insertion order, so the hashed text is
  // stable.
  EXPECT_EQ(data_text(Json{{"removed", 1}, {"print", "p"}, {"added", 2}}), R"({"added":2,"print":"p","removed":1})");
  EXPECT_EQ(data_text(Json::object()), "{}");
  EXPECT_EQ(data_text(Json{{"reason", "created"}}), R"({"reason":"created"})");
}

TEST(InitHistory, NewBookHasBeginPastesTallyAndHead) {
  test_support::TempDir dir;
  auto db = open_db(dir);
  // The tally expected for this state equals the one for {"wipNumber":3} alone.
  ASSERT_TRUE(init_history(db, R"({"wipNumber":3,"open":true,"cast":[]})", AT));
  auto written = rows(db);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], Row(1, AT, "begin", "", R"({"reason":"created"})", FIRST_BEGIN_HASH));
  std::string tally = std::string(R"({"characters":1,"fields":1,"print":")") + WIP_NUMBER3_DIGEST + "\"}";
  std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>> expected = {
      {1, "begin", "", R"({"reason":"created"})"},
      {2, "pastes", "", R"({"counted":true})"},
      {3, "tally", "", tally},
  };
  // Each hash is recomputed from the one before it, and the last one must be the head.
  std::string prev(CHAIN_START);
  for (std::size_t i = 0; i < written.size(); ++i) {
    auto& [seq, at, kind, path, data, hash] = written[i];
    EXPECT_EQ(std::tie(seq, kind, path, data), expected[i]);
    EXPECT_EQ(at, AT);
    EXPECT_EQ(hash, chain_hash(prev, seq, at, kind, path, data));
    prev = hash;
  }
  EXPECT_EQ(head(db), prev);
}

TEST(WriteTally, CountsValueTextsOfEveryLeaf) {
  struct Case {
    const char* document;
    std::string data;
  };
  std::vector<Case> cases = {
      {"{}", std::string(R"({"characters":0,"fields":0,"print":")") + EMPTY_DIGEST + "\"}"},
      {R"({"wipNumber":3})", std::string(R"({"characters":1,"fields":1,"print":")") + WIP_NUMBER3_DIGEST + "\"}"},
      // null counts 4, 1.5 counts 3, -2 counts 2, the plain text of the note counts 9.
      {R"({"a":null,"b":1.5,"c":-2,"d":"<p>Two&nbsp;<b>words</b></p>"})",
       std::string(R"({"characters":18,"fields":4,"print":")") + sha256_hex("a=null\nb=1.5\nc=-2\nd=Two words\n") +
           "\"}"},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    auto db = open_db(dir);
    ASSERT_TRUE(db.exec(HISTORY_SCHEMA));
    // last_link reads where the chain ends and carries the "at" used for records appended through
    // it.
    auto link = last_link(db, AT);
    ASSERT_TRUE(link);
    // As the third case shows, the print is the SHA-256 of one "key=value" line per leaf.
    ASSERT_TRUE(write_tally(*link, flatten_text(c.document)));
    auto written = rows(db);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::get<4>(written[0]), c.data) << c.document;
  }
}

TEST(DayKey, TakesTenBytesOnACharacterBoundary) {
  EXPECT_EQ(day_key(AT), "2026-03-01");
  EXPECT_EQ(day_key("2026-03-01"), "2026-03-01");
  EXPECT_EQ(day_key("2026-03"), "2026-03");
  EXPECT_EQ(day_key(""), "");
  EXPECT_EQ(day_key("2026-03-0\xC3\xA9T"), "2026-03-0\xC3\xA9T");  // ten bytes end inside é
  // Here the tenth byte ends é, so the cut falls on a character boundary and the T is dropped.
  EXPECT_EQ(day_key("2026-03-\xC3\xA9T"), "2026-03-\xC3\xA9");
}

TEST(TallyExists, LooksAtKindAndStoredDay) {
  test_support::TempDir dir;
  auto db = open_db(dir);
  ASSERT_TRUE(init_history(db, "{}", AT));
  EXPECT_EQ(tally_exists(db, "2026-03-01"), true);
  EXPECT_EQ(tally_exists(db, "2026-03-02"), false);
  // Only the whole stored day matches; a shorter prefix of it does not.
  EXPECT_EQ(tally_exists(db, "2026-03"), false);
}

TEST(AppendRecord, ChainsOntoTheStoredLastHashAndReportsErrors) {
  test_support::TempDir dir;
  auto db = open_db(dir);
  ASSERT_TRUE(init_history(db, "{}", AT));
  // The forged hash is picked up as it stands, and the next record chains onto it.
  ASSERT_TRUE(db.exec("UPDATE history SET hash = 'forged' WHERE seq = 3"));
  auto link = last_link(db, "2026-03-02T00:00:00.000Z");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->seq, 3);
  EXPECT_EQ(link->hash, "forged");
  ASSERT_TRUE(append_record(*link, "picture-", "img", Json::object()));
  EXPECT_EQ(link->hash, chain_hash("forged", 4, "2026-03-02T00:00:00.000Z", "picture-", "img", "{}"));

  ASSERT_TRUE(db.exec("DROP TABLE history"));
  // The failure carries SQLite's message, and the link's seq reads 5 afterwards.
  auto failed = append_record(*link, "paste", "", Json{{"characters", 1}});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "no such table: history");
  EXPECT_EQ(link->seq, 5);
}

TEST(InitHistory, StopsAtTheFirstError) {
  test_support::TempDir dir;
  auto db = sqlite::Database::open(dir.file("bare.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ASSERT_TRUE(db);
  // Without a meta table, init_history stops at the first failing statement and returns its SQLite
  // error.
  auto done = init_history(*db, "{}", AT);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "no such table: meta");
}
