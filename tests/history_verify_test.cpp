#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "history/chain.hpp"
#include "history/init_history.hpp"
#include "history/record_save.hpp"
#include "history/verify.hpp"
#include "lib/history_commands.hpp"
#include "notebook_file/book_db.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::history;
using history::HistoryCheck;

namespace {

constexpr const char* AT = "2026-03-01T09:30:00.000Z";

// A notebook file whose history has `records` rows: a new book's three, then one paste per save.
std::string make_book(const test_support::TempDir& dir, int records) {
  std::string path = dir.file("book.vesperline");
  auto db = open_book_db(path);
  EXPECT_TRUE(db) << db.error();
  EXPECT_TRUE(db->exec(NOTEBOOK_SCHEMA));
  EXPECT_TRUE(init_history(*db, R"({"workingTitle":"T"})", AT));
  for (int seq = 4; seq <= records; ++seq) {
    auto saved = record_save(*db, "{}", "{}", "2026-03-01T10:00:00.000Z", {}, {}, seq);
    EXPECT_TRUE(saved) << saved.error();
  }
  return path;
}

// A notebook file whose history runs to seq 16 with the number `skipped` left out, every record
// sealed over the one before it: every hash holds and the head matches.
std::string make_resealed_book(const test_support::TempDir& dir, int skipped) {
  std::string path = make_book(dir, 3);
  auto db = open_book_db(path);
  auto link = history::last_link(*db, AT);
  if (!link) {
    ADD_FAILURE() << link.error();
    return path;
  }
  while (link->seq < 16) {
    if (link->seq + 1 == skipped) link->seq += 1;
    if (!history::append_record(*link, "paste", "", history::Json{{"characters", link->seq}})) {
      ADD_FAILURE() << "record after " << link->seq;
      return path;
    }
  }
  EXPECT_TRUE(history::set_history_head(*link));
  return path;
}

// The check after `tamper`: from verify_history when `stretches` is 0, else the check that the
// work record carries, the chain checked in that many stretches on connections of their own.
Result<HistoryCheck> check_after(const std::string& path, const std::string& tamper, int stretches = 0) {
  auto db = open_book_db(path);
  EXPECT_TRUE(db);
  if (!tamper.empty()) {
    EXPECT_TRUE(db->exec(tamper)) << tamper;
  }
  if (stretches == 0) return history::verify_history(*db);
  std::vector<sqlite::Database> checking;
  for (int i = 0; i < stretches; ++i) checking.push_back(std::move(*open_book_db(path)));
  auto record = history::write_work_record(*db, checking);
  if (!record) return fail(record.error());
  auto check = nlohmann::json::parse(*record)["check"];
  return HistoryCheck{
      check["entries"].get<std::int64_t>(), check["intact"].get<bool>(),
      check["broken_at"].is_null() ? std::nullopt : std::optional(check["broken_at"].get<std::int64_t>())};
}

struct TamperCase {
  const char* name;
  int records;
  const char* tamper;
  HistoryCheck expected;
};

// Each case is checked whole, and as the work record checks it in 1 to 4 stretches.
class VerifyHistory : public testing::TestWithParam<std::tuple<TamperCase, int>> {};

}  // namespace

TEST_P(VerifyHistory, ReportsTheFirstBreak) {
  const auto& [c, stretches] = GetParam();
  test_support::TempDir dir;
  auto check = check_after(make_book(dir, c.records), c.tamper, stretches);
  ASSERT_TRUE(check) << check.error();
  EXPECT_EQ(*check, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, VerifyHistory,
    testing::Combine(
        testing::Values(
            TamperCase{"new_book", 3, "", {3, true, std::nullopt}},
            TamperCase{"nine_records", 9, "", {9, true, std::nullopt}},
            TamperCase{
                "changed_data", 9, R"(UPDATE history SET data = '{"characters":99}' WHERE seq = 5)", {9, false, 5}},
            TamperCase{"changed_hash_of_last", 6, "UPDATE history SET hash = upper(hash) WHERE seq = 6", {6, false, 6}},
            TamperCase{"deleted_middle_row", 6, "DELETE FROM history WHERE seq = 4", {5, false, 5}},
            TamperCase{"deleted_last_row", 6, "DELETE FROM history WHERE seq = 6", {5, false, 5}},
            TamperCase{"deleted_head", 6, "DELETE FROM meta WHERE key = 'history_head'", {6, false, 6}},
            TamperCase{
                "recased_head", 6, "UPDATE meta SET value = upper(value) WHERE key = 'history_head'", {6, false, 6}},
            TamperCase{"empty_history_any_head", 6, "DELETE FROM history", {0, true, std::nullopt}},
            TamperCase{"renumbered_rows", 4, "UPDATE history SET seq = seq + 10", {4, false, 11}},
            // Breaks late in the chain, where a later stretch finds them.
            TamperCase{"changed_data_late",
                       16,
                       R"(UPDATE history SET data = '{"characters":1}' WHERE seq = 14)",
                       {16, false, 14}},
            TamperCase{"deleted_row_late", 16, "DELETE FROM history WHERE seq = 13", {15, false, 14}},
            TamperCase{"renumbered_tail", 16, "UPDATE history SET seq = seq + 100 WHERE seq >= 9", {16, false, 109}},
            TamperCase{"two_breaks_first_counts",
                       16,
                       R"(UPDATE history SET data = '{}' WHERE seq = 15; DELETE FROM history WHERE seq = 3)",
                       {15, false, 4}},
            TamperCase{"numbered_from_zero", 8, "UPDATE history SET seq = seq - 1", {8, false, 0}},
            TamperCase{"negative_first", 8, "UPDATE history SET seq = -5 WHERE seq = 1", {8, false, -5}}),
        testing::Values(0, 1, 2, 4)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)) + "_stretches";
    });

// A chain resealed around a skipped number: every hash holds and the head matches, so only the
// numbering shows the break, wherever in the chain (and in whichever stretch) it lies.
class SkippedNumber : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SkippedNumber, BreaksWhereTheNumberIsSkipped) {
  const auto& [skipped, stretches] = GetParam();
  test_support::TempDir dir;
  const std::string path = make_resealed_book(dir, skipped);
  auto check = check_after(path, "", stretches);
  ASSERT_TRUE(check) << check.error();
  EXPECT_EQ(*check, (HistoryCheck{15, false, skipped + 1}));
}

INSTANTIATE_TEST_SUITE_P(Chains, SkippedNumber, testing::Combine(testing::Values(5, 14), testing::Values(0, 1, 2, 4)),
                         [](const auto& info) {
                           return "seq_" + std::to_string(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "_stretches";
                         });

// A resealed chain with a skipped number, and one record's data changed afterwards: of the two
// breaks, the one earlier in seq order is reported, whether it is the numbering or the hash.
struct GapAndHashCase {
  const char* name;
  int skipped;  // the number left out; the record after it is numbered one higher
  int changed;  // the seq whose data is changed
  std::int64_t broken_at;
};

class GapAndHash : public testing::TestWithParam<std::tuple<GapAndHashCase, int>> {};

TEST_P(GapAndHash, TheEarlierBreakCounts) {
  const auto& [c, stretches] = GetParam();
  test_support::TempDir dir;
  const std::string path = make_resealed_book(dir, c.skipped);
  auto check = check_after(
      path, R"(UPDATE history SET data = '{"characters":99}' WHERE seq = )" + std::to_string(c.changed), stretches);
  ASSERT_TRUE(check) << check.error();
  EXPECT_EQ(*check, (HistoryCheck{15, false, c.broken_at}));
}

INSTANTIATE_TEST_SUITE_P(Chains, GapAndHash,
                         testing::Combine(testing::Values(GapAndHashCase{"gap_then_hash", 5, 12, 6},
                                                          GapAndHashCase{"hash_then_gap", 14, 4, 4},
                                                          GapAndHashCase{"gap_and_hash_on_one_row", 7, 8, 8},
                                                          GapAndHashCase{"hash_just_before_gap", 10, 9, 9},
                                                          GapAndHashCase{"hash_on_first_then_gap", 9, 1, 1}),
                                          testing::Values(0, 1, 2, 4)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "_stretches";
                         });

TEST(VerifyHistoryErrors, UnreadableColumnsAndMissingMetaFail) {
  struct Case {
    const char* tamper;
    const char* error;
  };
  std::vector<Case> cases = {
      {"UPDATE history SET data = CAST(data AS BLOB) WHERE seq = 2",
       "Invalid column type Blob at index: 4, name: data"},
      {"UPDATE history SET hash = zeroblob(32) WHERE seq = 3", "Invalid column type Blob at index: 5, name: hash"},
      {"DROP TABLE meta", "no such table: meta"},
      // Of two unreadable rows, the first in seq order names the error, whichever stretch reads it.
      {"UPDATE history SET hash = zeroblob(32) WHERE seq = 14; UPDATE history SET at = X'41' WHERE seq = 2",
       "Invalid column type Blob at index: 1, name: at"},
      {"UPDATE history SET data = CAST(data AS BLOB) WHERE seq = 9; UPDATE history SET kind = X'41' WHERE seq = 8",
       "Invalid column type Blob at index: 2, name: kind"},
  };
  for (int stretches : {0, 1, 2, 4}) {
    for (const auto& c : cases) {
      test_support::TempDir dir;
      auto check = check_after(make_book(dir, 16), c.tamper, stretches);
      ASSERT_FALSE(check) << c.tamper;
      EXPECT_EQ(check.error(), c.error) << stretches << " stretches";
    }
  }
}

// The work record read in any number of stretches is the one read in a single stretch, byte for
// byte: every entry once, in seq order, commas only between entries, also where whole stretches
// hold no rows (a renumbered tail leaves the middle ones empty) or where a later stretch breaks.
TEST(WorkRecordStretches, ListTheSameRecordAsOneStretch) {
  const std::vector<std::string> tampers = {
      "",
      "UPDATE history SET seq = seq + 100 WHERE seq >= 9",
      R"(UPDATE history SET data = '{"characters":1}' WHERE seq = 14)",
      "DELETE FROM history WHERE seq <= 12",
      "DELETE FROM history",
  };
  for (const auto& tamper : tampers) {
    test_support::TempDir dir;
    std::string path = make_book(dir, 16);
    auto db = open_book_db(path);
    ASSERT_TRUE(db);
    if (!tamper.empty()) {
      ASSERT_TRUE(db->exec(tamper)) << tamper;
    }
    auto record_in = [&](int stretches) {
      std::vector<sqlite::Database> connections;
      for (int i = 0; i < stretches; ++i) connections.push_back(std::move(*open_book_db(path)));
      return history::write_work_record(*db, connections);
    };
    auto whole = record_in(1);
    ASSERT_TRUE(whole) << whole.error();
    // The single stretch lists what the table holds, in seq order.
    auto entries = nlohmann::json::parse(*whole)["entries"];
    auto rows = db->prepare("SELECT kind, data FROM history ORDER BY seq");
    std::size_t listed = 0;
    while (*rows->step()) {
      ASSERT_LT(listed, entries.size()) << tamper;
      EXPECT_EQ(entries[listed]["kind"], *rows->text(0)) << tamper;
      auto data = nlohmann::json::parse(*rows->text(1));
      EXPECT_EQ(entries[listed]["characters"], data.value("characters", 0)) << tamper << " entry " << listed;
      ++listed;
    }
    EXPECT_EQ(listed, entries.size()) << tamper;
    for (int stretches : {2, 3, 4, 7, 16}) {
      EXPECT_EQ(record_in(stretches), whole) << tamper << ", " << stretches << " stretches";
    }
  }
}

// A history long enough to be read in several stretches gives, through the command, the record
// that a single stretch reads, and its check finds a break wherever it lies.
TEST(WorkRecordStretches, CommandReadsALongHistoryInStretches) {
  test_support::TempDir dir;
  std::string path = make_book(dir, 3);
  constexpr int RECORDS = 40'000;
  {
    auto db = open_book_db(path);
    ASSERT_TRUE(db->exec("BEGIN"));
    auto link = history::last_link(*db, AT);
    ASSERT_TRUE(link);
    while (link->seq < RECORDS) {
      ASSERT_TRUE(history::append_record(*link, "paste", "", history::Json{{"characters", link->seq % 97}}));
    }
    ASSERT_TRUE(history::set_history_head(*link));
    ASSERT_TRUE(db->exec("COMMIT"));
    EXPECT_EQ(history::work_record_stretches(*db), std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  }
  auto one_stretch = [&] {
    auto db = open_book_db(path);
    std::vector<sqlite::Database> connections;
    connections.push_back(std::move(*open_book_db(path)));
    return history::write_work_record(*db, connections);
  };
  auto record = book_work_record(path);
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record, one_stretch());
  EXPECT_TRUE(record->starts_with(R"({"check":{"entries":40000,"intact":true,"broken_at":null},"entries":[)"));

  // Each change lies before the last one, so each becomes the first break.
  for (int seq : {39'999, 20'001, 2}) {
    {
      auto db = open_book_db(path);
      ASSERT_TRUE(db->exec("UPDATE history SET path = 'x' WHERE seq = " + std::to_string(seq)));
    }
    record = book_work_record(path);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record, one_stretch());
    EXPECT_TRUE(
        record->starts_with(R"({"check":{"entries":40000,"intact":false,"broken_at":)" + std::to_string(seq) + "},"))
        << seq;
  }
}

// Another writer keeps saving while the history is read: every check, of the command that lists
// the record in stretches and of the one that checks it alone, finds the chain of one moment
// intact, however the saves fall between its reads.
TEST(HistoryCommands, ReadsWhileAnotherWriterSavesFindTheChainIntact) {
  test_support::TempDir dir;
  std::string path = make_book(dir, 3);
  {
    auto db = open_book_db(path);
    ASSERT_TRUE(db->exec("BEGIN"));
    auto link = history::last_link(*db, AT);
    while (link->seq < 12'000)
      ASSERT_TRUE(history::append_record(*link, "paste", "", history::Json{{"characters", 5}}));
    ASSERT_TRUE(history::set_history_head(*link));
    ASSERT_TRUE(db->exec("COMMIT"));
  }
  std::atomic<int> saves = 0;
  // Stopped and joined when the test ends, however it ends.
  std::jthread writer([&](std::stop_token stop) {
    auto db = open_book_db(path);
    // Bounded: the reads below end long before.
    for (int i = 0; i < 100'000 && !stop.stop_requested(); ++i) {
      if (!db->exec("BEGIN IMMEDIATE")) continue;
      auto link = history::last_link(*db, AT);
      bool done = link && history::append_record(*link, "paste", "", history::Json{{"characters", 1}}) &&
                  history::append_record(*link, "edit", "vowlet", history::Json{{"added", 1}}) &&
                  history::set_history_head(*link) && db->exec("COMMIT");
      if (!done) {
        (void)db->exec("ROLLBACK");
        continue;
      }
      ++saves;
      // A pause between saves, as between a writer's autosaves, only much shorter: a writer that
      // never pauses would keep the readers from the file (a commit locks them out).
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  while (saves == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const int saves_before = saves;
  for (int read = 0; read < 8; ++read) {
    auto record = book_work_record(path);
    ASSERT_TRUE(record) << record.error();
    auto check = nlohmann::json::parse(*record)["check"];
    EXPECT_EQ(check["intact"], true) << check.dump() << " on read " << read;
    EXPECT_EQ(check["entries"].get<std::size_t>(), nlohmann::json::parse(*record)["entries"].size());
    auto alone = book_history_check(path);
    ASSERT_TRUE(alone) << alone.error();
    EXPECT_TRUE(alone->find(R"("intact":true,"broken_at":null})") != std::string::npos)
        << *alone << " on read " << read;
    if (HasFailure()) break;
  }
  EXPECT_GE(saves - saves_before, 1) << "the writer saved while the history was read";
}

TEST(HistoryCommands, CheckRepliesCompactJson) {
  test_support::TempDir dir;
  std::string path = make_book(dir, 4);
  EXPECT_EQ(book_history_check(path), R"({"entries":4,"intact":true,"broken_at":null})");
  EXPECT_EQ(history::write_history_check({9, false, 5}), R"({"entries":9,"intact":false,"broken_at":5})");
}

TEST(HistoryCommands, MissingOrForeignFilesFail) {
  test_support::TempDir dir;
  std::string missing = dir.file("nowhere.vesperline");
  EXPECT_EQ(book_history_check(missing).error(), missing + " doesn't exist");
  EXPECT_EQ(book_work_record(missing).error(), missing + " doesn't exist");
  EXPECT_FALSE(std::filesystem::exists(missing));

  std::string text_file = dir.file("notes.txt");
  std::ofstream(text_file) << "this is plainly not a database file, only some words to fill a page";
  EXPECT_EQ(book_history_check(text_file).error(), "file is not a database");
  EXPECT_EQ(book_work_record(text_file).error(), "file is not a database");
}

TEST(HistoryCommands, WorkRecordListsEveryRecordWithCheckAndHead) {
  test_support::TempDir dir;
  std::string path = make_book(dir, 4);
  auto db = open_book_db(path);
  auto link = history::last_link(*db, "");
  ASSERT_TRUE(link);
  const std::string expected =
      R"({"check":{"entries":4,"intact":true,"broken_at":null},"entries":[)"
      R"({"at":"2026-03-01T09:30:00.000Z","kind":"begin","path":"","added":0,"removed":0,"characters":0,"reason":"created"},)"
      R"({"at":"2026-03-01T09:30:00.000Z","kind":"pastes","path":"","added":0,"removed":0,"characters":0,"reason":null},)"
      R"({"at":"2026-03-01T09:30:00.000Z","kind":"tally","path":"","added":0,"removed":0,"characters":1,"reason":null},)"
      R"({"at":"2026-03-01T10:00:00.000Z","kind":"paste","path":"","added":0,"removed":0,"characters":4,"reason":null}],)"
      R"("head":")" +
      link->hash + R"("})";
  EXPECT_EQ(book_work_record(path), expected);
}

TEST(HistoryCommands, WorkRecordWithoutHistoryTable) {
  test_support::TempDir dir;
  std::string path = make_book(dir, 3);
  {
    auto db = open_book_db(path);
    ASSERT_TRUE(db->exec("DROP TABLE history; DELETE FROM meta WHERE key = 'history_head';"));
  }
  const std::string empty = R"({"check":{"entries":0,"intact":true,"broken_at":null},"entries":[],"head":)";
  EXPECT_EQ(book_work_record(path), empty + "null}");
  {
    auto db = open_book_db(path);
    ASSERT_TRUE(db->exec("INSERT INTO meta (key, value) VALUES ('history_head', 'stale')"));
  }
  EXPECT_EQ(book_work_record(path), empty + R"("stale"})");
}

TEST(HistoryCommands, WorkRecordTakesOnlyWellTypedDataMembers) {
  struct Case {
    const char* kind;
    std::string data;
    const char* counts;  // added, removed, characters and reason as the entry carries them
  };
  std::vector<Case> cases = {
      {"edit", R"({"added":12,"print":"p","removed":3})", R"("added":12,"removed":3,"characters":0,"reason":null)"},
      {"edit", R"({"added":12.0,"removed":"3"})", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"paste", R"({"characters":-7})", R"("added":0,"removed":0,"characters":-7,"reason":null)"},
      {"tally", R"({"characters":9223372036854775807,"fields":2})",
       R"("added":0,"removed":0,"characters":9223372036854775807,"reason":null)"},
      {"tally", R"({"characters":9223372036854775808})", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"begin", R"({"reason":"why \"not\"","added":true})",
       R"("added":0,"removed":0,"characters":0,"reason":"why \"not\"")"},
      {"begin", R"({"reason":5})", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"picture-", "{}", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"edit", "not json", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"([{"added":1}])", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"({"added":1} trailing)", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      // Read as the state reader reads a document: the last of duplicate names counts, escapes in
      // names are read, a lone surrogate becomes U+FFFD, and what it refuses counts as null.
      {"edit", R"({"added":1,"added":2,"removed":4,"removed":"x"})",
       R"("added":2,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"({"add\u0065d":5,"removed":-0})", R"("added":5,"removed":0,"characters":0,"reason":null)"},
      {"edit", " {\"added\":3}\n", R"("added":3,"removed":0,"characters":0,"reason":null)"},
      {"edit", "\xEF\xBB\xBF{\"added\":3}", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"({"added":18446744073709551616,"removed":{"added":1}})",
       R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"({"added":3,"removed":1e999})", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      {"begin", R"({"reason":"caf\u00e9 \ud800 \"x\"\n"})",
       "\"added\":0,\"removed\":0,\"characters\":0,\"reason\":\"caf\xC3\xA9 \xEF\xBF\xBD \\\"x\\\"\\n\""},
      {"begin", "{\"reason\":\"\xC3\"}", R"("added":0,"removed":0,"characters":0,"reason":null)"},
      // 127 levels of nesting are read; 128 are not.
      {"edit", R"({"added":7,"deep":)" + std::string(126, '[') + std::string(126, ']') + "}",
       R"("added":7,"removed":0,"characters":0,"reason":null)"},
      {"edit", R"({"added":7,"deep":)" + std::string(127, '[') + std::string(127, ']') + "}",
       R"("added":0,"removed":0,"characters":0,"reason":null)"},
  };
  test_support::TempDir dir;
  std::string path = make_book(dir, 3);
  std::string expected_entries;
  {
    auto db = open_book_db(path);
    ASSERT_TRUE(db->exec("DELETE FROM history"));
    auto link = history::last_link(*db, "t");
    for (const auto& c : cases) {
      auto insert =
          db->prepare("INSERT INTO history (seq, at, kind, path, data, hash) VALUES (?1, 't', ?2, 'p', ?3, 'h')");
      ASSERT_TRUE(insert->bind_int64(1, ++link->seq));
      ASSERT_TRUE(insert->bind_text(2, c.kind));
      ASSERT_TRUE(insert->bind_text(3, c.data));
      ASSERT_TRUE(insert->run());
      if (!expected_entries.empty()) expected_entries += ",";
      expected_entries += std::string(R"({"at":"t","kind":")") + c.kind + R"(","path":"p",)" + c.counts + "}";
    }
  }
  auto record = book_work_record(path);
  ASSERT_TRUE(record) << record.error();
  const std::string prefix =
      R"({"check":{"entries":)" + std::to_string(cases.size()) + R"(,"intact":false,"broken_at":1},"entries":[)";
  ASSERT_EQ(record->substr(0, prefix.size()), prefix);
  EXPECT_EQ(record->substr(prefix.size(), expected_entries.size()), expected_entries);
}
