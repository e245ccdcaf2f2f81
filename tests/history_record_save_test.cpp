/*
 * Tests record_save, which compares a book's previous and next JSON states, appends that save's
 * history records under one timestamp, and leaves history_head in meta naming the last record. A
 * fixture gives each test a fresh database holding only a meta table. create starts a history with
 * init_history, and save runs record_save and returns the rows numbered after the last seq before
 * it, as "kind path data" lines. Cases cover each record kind and its data, unchanged and ignored
 * leaves, paste accounting, the daily tally, errors that fail the save and the diff's time budget.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "history/chain.hpp"
#include "history/init_history.hpp"
#include "history/record_save.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::history;
using history::sha256_hex;

namespace {

constexpr const char* DAY1 = "2026-03-01T09:30:00.000Z";
constexpr const char* DAY1_LATER = "2026-03-01T23:59:59.999Z";
constexpr const char* DAY2 = "2026-03-02T00:00:01.000Z";

using Lines = std::vector<std::string>;

class RecordSave : public testing::Test {
 protected:
  void SetUp() override {
    // The Database is opened before db_ is set, since one exists only once open succeeds. The file
    // lives in the test's own temporary directory.
    auto opened = sqlite::Database::open(dir_.file("book.vesperline"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(opened) << opened.error();
    db_.emplace(std::move(*opened));
    // record_save reads and writes history_head in meta, so a save fails without this table, as
    // FirstErrorIsReturned shows.
    ASSERT_TRUE(db().exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"));
  }

  sqlite::Database& db() { return *db_; }

  // The history then starts from state at DAY1, so later saves write no begin record.
  void create(const std::string& state) { ASSERT_TRUE(init_history(db(), state, DAY1)); }

  // The records a save appends, as "kind path data" lines.
  Lines save(const std::string& previous, const std::string& next, const char* at = DAY1_LATER, std::int64_t pasted = 0,
             const std::vector<AddedPicture>& added = {}, const std::vector<std::string>& removed = {}) {
    // Rows with a seq above this one belong to the save. It is 0 when no history exists yet.
    std::int64_t before = last_seq();
    auto done = record_save(db(), previous, next, at, added, removed, pasted);
    EXPECT_TRUE(done) << done.error();
    Lines out;
    auto statement = db().prepare("SELECT kind, path, data, at FROM history WHERE seq > ?1 ORDER BY seq");
    EXPECT_TRUE(statement->bind_int64(1, before));
    while (*statement->step()) {
      // Every record of one save carries the save's time.
      EXPECT_EQ(*statement->text(3), at);
      // An empty path leaves two spaces, as in "begin  {...}".
      out.push_back(*statement->text(0) + " " + *statement->text(1) + " " + *statement->text(2));
    }
    return out;
  }

  std::int64_t last_seq() {
    auto statement = db().prepare("SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'history')");
    // A book without a history table has no records yet, so the save's records are all above 0.
    if (!*statement->step() || *statement->integer(0) == 0) return 0;
    auto link = history::last_link(db(), "");
    return link ? link->seq : 0;
  }

  std::string head() {
    auto statement = db().prepare("SELECT value FROM meta WHERE key = 'history_head'");
    // Empty when meta has no history_head row.
    return *statement->step() ? *statement->text(0) : "";
  }

  // Only called after a save, when a last record exists.
  std::string last_hash() { return history::last_link(db(), "")->hash; }

 private:
  test_support::TempDir dir_;
  std::optional<sqlite::Database> db_;
};

// Builds the expected tally line: the characters and fields of the tallied state, and a print that
// is the hash of the "path=value" lines passed in. In the first save below, "true", "1" and "Old"
// give 4 + 1 + 3 = 8 characters over 3 fields.
std::string tally_of(int characters, int fields, std::string_view lines) {
  return "tally  {\"characters\":" + std::to_string(characters) + ",\"fields\":" + std::to_string(fields) +
         ",\"print\":\"" + sha256_hex(lines) + "\"}";
}

}  // namespace

TEST_F(RecordSave, FirstSaveOfABookWithoutHistoryWritesEveryKindInOrder) {
  // A picture's print is the hash of its bytes, so the empty picture gets the hash of an empty
  // string.
  std::vector<AddedPicture> added = {{"pic-b", {1, 2, 3}}, {"pic-a", {}}};
  Lines records = save(R"({"workingTitle":"Old","wipNumber":1,"gone":true})",
                       R"({"workingTitle":"New","wipNumber":2,"author":"Al"})", DAY1, 57, added, {"pic-x", "pic-c"});
  // The book had no history, so the save first writes begin and the tally of the previous state,
  // then its own records. Edits and removes are sorted by path, pictures keep the order given, and
  // a pastes record comes before the paste of 57 characters. A number change carries no counts,
  // and removing a non-text leaf removes 0 characters.
  Lines expected = {
      R"(begin  {"reason":"history added to an existing book"})",
      tally_of(8, 3, "gone=true\nwipNumber=1\nworkingTitle=Old\n"),
      R"(edit author {"added":2,"removed":0})",
      R"(edit wipNumber {})",
      R"(edit workingTitle {"added":3,"removed":3})",
      R"(remove gone {"removed":0})",
      std::string(R"(picture+ pic-b {"print":")") + sha256_hex(std::string("\x01\x02\x03", 3)) + "\"}",
      std::string(R"(picture+ pic-a {"print":")") + sha256_hex("") + "\"}",
      R"(picture- pic-x {})",
      R"(picture- pic-c {})",
      R"(pastes  {"counted":true})",
      R"(paste  {"characters":57})",
  };
  EXPECT_EQ(records, expected);
  // The head names the last record written.
  EXPECT_EQ(head(), last_hash());
}

TEST_F(RecordSave, TextEditsCountCharactersAndPrintFromTwentyOn) {
  create("{}");
  struct Case {
    std::string before, after, record;
  };
  // These lengths sit around the threshold: a print appears from 20 characters of new text, not at
  // 19.
  std::string twenty_five(25, 'x'), nineteen(19, 'y'), twenty(20, 'z');
  // Counts are of plain text. "<p>Two words</p>" removes 9 characters, and the tagged hat counts
  // one added and one removed. The emoji case adds a space, an e and a combining accent, 3 in all.
  // The last new text reads as the 25 characters "a &lt; b &amp; c is plain".
  std::vector<Case> cases = {
      {"", twenty_five, R"({"added":25,"print":")" + sha256_hex(twenty_five) + R"(","removed":0})"},
      {"", nineteen, R"({"added":19,"removed":0})"},
      {"", twenty, R"({"added":20,"print":")" + sha256_hex(twenty) + R"(","removed":0})"},
      {"<p>Two words</p>", "", R"({"added":0,"removed":9})"},
      {"The cat sat", "The <b>hat</b> sat", R"({"added":1,"removed":1})"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80 e\xCC\x81", R"({"added":3,"removed":0})"},
      // The fingerprint is of the plain text made once more from the new plain text.
      {"", "a &amp;lt; b &amp;amp; c is plain",
       R"({"added":25,"print":")" + sha256_hex("a < b & c is plain") + R"(","removed":0})"},
  };
  for (const auto& c : cases) {
    // The note's id names its element, so the leaf path is notes/n1/body.
    nlohmann::json before = {{"notes", {{{"id", "n1"}, {"body", c.before}}}}};
    nlohmann::json after = {{"notes", {{{"id", "n1"}, {"body", c.after}}}}};
    EXPECT_EQ(save(before.dump(), after.dump()), Lines{"edit notes/n1/body " + c.record}) << c.after;
  }
}

TEST_F(RecordSave, ScalarChangesAndMarkupOnlyChanges) {
  create("{}");
  struct Case {
    const char* before;
    const char* after;
    Lines records;
  };
  // 1 to 1.0 is a change, since an integer and a non-integer differ, but 1.0 to 1e0 is not. Text
  // to null gives an empty record, while null to text counts the new text. Changes of markup or
  // white space alone, of open or updatedAt, and a new empty list write nothing. Records follow
  // path order, not member order.
  std::vector<Case> cases = {
      {R"({"wipNumber":1})", R"({"wipNumber":2})", {"edit wipNumber {}"}},
      {R"({"wipNumber":1})", R"({"wipNumber":1.0})", {"edit wipNumber {}"}},
      {R"({"wipNumber":1.0})", R"({"wipNumber":1e0})", {}},
      {R"({"t":"text"})", R"({"t":null})", {"edit t {}"}},
      {R"({"t":null})", R"({"t":"abc"})", {R"(edit t {"added":3,"removed":0})"}},
      // Unchanged leaves of every type leave no record.
      {R"({"n":null,"f":false,"x":2.5,"u":18446744073709551615,"i":-4})",
       R"({"n":null,"f":false,"x":2.5,"u":18446744073709551615,"i":-4})",
       {}},
      {R"({"t":"<p>a bold word</p>"})", R"({"t":"<p>a <b>bold</b>&nbsp;word</p>"})", {}},
      {R"({"t":"a b"})", R"({"t":"a  b\n"})", {}},
      {R"({"t":"x","open":true,"updatedAt":"1"})", R"({"t":"x","open":false,"updatedAt":"2","list":[]})", {}},
      {R"({"z":"a","b":"a"})",
       R"({"b":"ab","z":"ab"})",
       {R"(edit b {"added":1,"removed":0})", R"(edit z {"added":1,"removed":0})"}},
  };
  for (const auto& c : cases) EXPECT_EQ(save(c.before, c.after), c.records) << c.before << " -> " << c.after;
}

TEST_F(RecordSave, CastMemberAddedAndRemoved) {
  create("{}");
  // When the member is added, each of its leaves gets an edit under cast/<id>/, except role, whose
  // empty text adds nothing, and updatedAt, which gets none. createdAt (24 characters) and id (36)
  // reach the print threshold. When it is removed, every one of those leaves gets a remove record,
  // role included.
  const std::string id = "0b6c1a9e-3f2d-4c8b-9a7e-5d4f3c2b1a09";
  const std::string without = R"({"cast":[]})";
  const std::string with = R"({"cast":[{"id":")" + id + R"(","name":"Ann","role":"","image":null,"position":0,)" +
                           R"("createdAt":"2026-03-01T09:30:00.000Z","updatedAt":"2026-03-01T09:30:00.000Z"}]})";
  const std::string at = "cast/" + id + "/";
  Lines expected_added = {
      "edit " + at + R"(createdAt {"added":24,"print":")" + sha256_hex("2026-03-01T09:30:00.000Z") +
          R"(","removed":0})",
      "edit " + at + R"(id {"added":36,"print":")" + sha256_hex(id) + R"(","removed":0})",
      "edit " + at + "image {}",
      "edit " + at + R"(name {"added":3,"removed":0})",
      "edit " + at + "position {}",
  };
  EXPECT_EQ(save(without, with), expected_added);
  Lines expected_removed = {
      "remove " + at + R"(createdAt {"removed":24})", "remove " + at + R"(id {"removed":36})",
      "remove " + at + R"(image {"removed":0})",      "remove " + at + R"(name {"removed":3})",
      "remove " + at + R"(position {"removed":0})",   "remove " + at + R"(role {"removed":0})",
  };
  EXPECT_EQ(save(with, without), expected_removed);
}

TEST_F(RecordSave, UnreadablePreviousStateIsOneNullLeaf) {
  // "not json" reads as one null leaf at the empty root path. The save adds a (2 characters),
  // records c as a number edit and adds nothing for the empty b. It then removes the root leaf
  // with 0 characters.
  create("{}");
  EXPECT_EQ(save("not json", R"({"a":"xy","b":"","c":3})"),
            (Lines{R"(edit a {"added":2,"removed":0})", "edit c {}", R"(remove  {"removed":0})"}));
}

TEST_F(RecordSave, PasteAccountingAndNothingChanged) {
  create(R"({"a":1})");
  // With no change, a paste count of 0 or below writes nothing, and 1 writes one paste record.
  EXPECT_EQ(save(R"({"a":1})", R"({"a":1})", DAY1_LATER, -5), Lines{});
  EXPECT_EQ(save(R"({"a":1})", R"({"a":1})", DAY1_LATER, 0), Lines{});
  EXPECT_EQ(save(R"({"a":1})", R"({"a":1})", DAY1_LATER, 1), Lines{R"(paste  {"characters":1})"});
  // Without a head, a save that writes nothing still leaves the head naming the last record.
  ASSERT_TRUE(db().exec("DELETE FROM meta WHERE key = 'history_head'"));
  EXPECT_EQ(save(R"({"a":1})", R"({"a":1})"), Lines{});
  EXPECT_EQ(head(), last_hash());
}

TEST_F(RecordSave, OneTallyPerUtcDay) {
  create(R"({"a":"x"})");
  // Creation at DAY1 already tallied that day, so a later save on that day adds no tally. The
  // first save on DAY2 tallies the new state, "xyz" (3 characters, 1 field), after its edit, and
  // later DAY2 saves add none.
  EXPECT_EQ(save(R"({"a":"x"})", R"({"a":"xy"})", DAY1_LATER), Lines{R"(edit a {"added":1,"removed":0})"});
  EXPECT_EQ(save(R"({"a":"xy"})", R"({"a":"xyz"})", DAY2),
            (Lines{R"(edit a {"added":1,"removed":0})", tally_of(3, 1, "a=xyz\n")}));
  EXPECT_EQ(save(R"({"a":"xyz"})", R"({"a":"xyz!"})", "2026-03-02T18:00:00.000Z"),
            Lines{R"(edit a {"added":1,"removed":0})"});
}

TEST_F(RecordSave, FirstErrorIsReturned) {
  create("{}");
  ASSERT_TRUE(db().exec("DROP TABLE meta"));
  // With meta gone, the SQLite error text comes back as the error.
  auto done = record_save(db(), "{}", R"({"a":1})", DAY1_LATER, {}, {}, 0);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "no such table: meta");
}

// Every record of a save counts: when the file refuses one (here a trigger raises), the save's
// history fails with that text, the rest unwritten, so that the save's transaction is not
// committed.
TEST_F(RecordSave, ARefusedRecordFailsTheSave) {
  create(R"({"a":"x","b":"y"})");
  // Removing the creation's pastes record makes this save write one, so the save writes every kind
  // in the loop.
  ASSERT_TRUE(db().exec("DELETE FROM history WHERE kind = 'pastes'"));
  const std::vector<AddedPicture> added = {{"p", {1, 2, 3}}};
  const std::vector<std::string> removed = {"q"};
  // In each round the trigger aborts inserts of one kind.
  for (const char* refused : {"edit", "remove", "picture+", "picture-", "pastes", "paste", "tally"}) {
    SCOPED_TRACE(refused);
    ASSERT_TRUE(
        db().exec(fmt::format("CREATE TRIGGER refuse BEFORE INSERT ON history WHEN NEW.kind = '{}' "
                              "BEGIN SELECT RAISE(ABORT, 'record refused'); END",
                              refused)));
    // The save runs inside an open transaction, so rolling back removes the records written before
    // the refused one.
    ASSERT_TRUE(db().exec("BEGIN"));
    const std::int64_t before = last_seq();
    const std::string head_before = head();
    // The save edits a, removes b, adds picture p, removes q, counts 12 pasted characters and is
    // the first of DAY2, so it writes every kind.
    auto done = record_save(db(), R"({"a":"x","b":"y"})", R"({"a":"xz"})", DAY2, added, removed, 12);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), "record refused");
    EXPECT_EQ(head(), head_before) << "the head never moves past a refused record";
    ASSERT_TRUE(db().exec("ROLLBACK"));
    // After the rollback, no record of the save remains.
    EXPECT_EQ(last_seq(), before);
    ASSERT_TRUE(db().exec("DROP TRIGGER refuse"));
  }
  // Without a refusal the same save writes each of those records.
  Lines records = save(R"({"a":"x","b":"y"})", R"({"a":"xz"})", DAY2, 12, added, removed);
  std::vector<std::string> kinds;
  // The kind is the text before the first space.
  for (const auto& record : records) kinds.push_back(record.substr(0, record.find(' ')));
  EXPECT_EQ(kinds, (Lines{"edit", "remove", "picture+", "picture-", "pastes", "paste", "tally"}));
}

namespace {

// `length` letters drawn from `alphabet`, the same for the same seed.
std::string random_text(std::size_t length, std::string_view alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(length, ' ');
  // The same seed gives the same text. Seeds 2 * leaf and 2 * leaf + 1 give each leaf different
  // before and after texts.
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

}  // namespace

// The diff has one time budget for the whole save: once the first rewritten leaf has used it up,
// the other changed leaves count as wholly removed and added instead of taking the budget again.
TEST_F(RecordSave, DiffTimeIsBudgetedPerSaveNotPerLeaf) {
  create("{}");
  const std::string start = "Once upon a time ";
  nlohmann::json before = nlohmann::json::object(), after = nlohmann::json::object();
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    // Random texts over two letters: far more work for the diff than the budget allows.
    before[std::string(1, static_cast<char>('a' + leaf))] = start + random_text(40000, "ab", 2 * leaf);
    after[std::string(1, static_cast<char>('a' + leaf))] = start + random_text(40000, "ab", 2 * leaf + 1);
  }
  Lines records = save(before.dump(), after.dump());
  // There is one record per changed leaf. The counts for a are left unchecked; b and c come after
  // the budget is spent.
  ASSERT_EQ(records.size(), 3u);
  // b and c are counted whole, the shared "Once upon a time " included: 17 + 40000 = 40017 each
  // way, and the new text is long enough for a print.
  const std::size_t whole = start.size() + 40000;
  const std::string print_b = sha256_hex(after["b"].get<std::string>());
  const std::string print_c = sha256_hex(after["c"].get<std::string>());
  EXPECT_EQ(records[1], R"(edit b {"added":)" + std::to_string(whole) + R"(,"print":")" + print_b + R"(","removed":)" +
                            std::to_string(whole) + "}");
  EXPECT_EQ(records[2], R"(edit c {"added":)" + std::to_string(whole) + R"(,"print":")" + print_c + R"(","removed":)" +
                            std::to_string(whole) + "}");
}

TEST_F(RecordSave, RefusesToNumberARecordPastTheLargestSeq) {
  create("{}");
  // A record at seq 9223372036854775807, the largest int64, leaves no number for the next one. The
  // save fails with this message and adds nothing.
  ASSERT_TRUE(
      db().exec("INSERT INTO history (seq, at, kind, path, data, hash) "
                "VALUES (9223372036854775807, 't', 'edit', 'a', '{}', 'h')"));
  auto done = record_save(db(), "{}", R"({"a":1})", DAY1_LATER, {}, {}, 0);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "the writing history is full: its last record has the largest number a record can have");
  EXPECT_EQ(last_seq(), 9223372036854775807);
}
