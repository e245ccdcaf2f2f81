/*
 * Tests book_save against a real notebook file that the fixture creates fresh for each test in a
 * temporary directory. Each test sends a JSON request built by request(). It then inspects the
 * SQLite tables directly through raw_db and column_texts, or reads the book back with read_book.
 * Failing saves go through save_fails, which checks the exact error text, that the file's bytes
 * are unchanged and that no journal remains, so each failure case also shows the save is all or
 * nothing. Tests outside the fixture cover a missing file, a request that does not decode, and a
 * notebook that has no history table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "notebook_file/book_db.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"
#include "notebook_file/read_book.hpp"
#include "support/case_name.hpp"
#include "support/notebook_files.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::test_support;

namespace {

// CREATED_AT is stamped at creation and AT on every save, so created_at and updated_at show which
// step wrote a row.
constexpr const char* CREATED_AT = "2026-02-03T04:05:06.789Z";
constexpr const char* AT = "2026-02-04T08:00:00.000Z";
constexpr const char* STATE = R"({"workingTitle":"The Salt Road","story":{"sentence":""}})";

// A request as the page writes it, with `at` and the given extra members.
std::string request(const std::string& state, const std::string& extra = "") {
  // Both members are strings, so the state is JSON text carried inside the JSON request.
  nlohmann::json r = {{"state", state}, {"at", AT}};
  std::string text = r.dump();
  // Extra members are spliced in as raw text just before the closing brace, so `extra` must be
  // member text without a leading comma; `"pasted":57` turns {...,"state":...} into
  // {...,"state":...,"pasted":57}.
  if (!extra.empty()) text.insert(text.size() - 1, "," + extra);
  return text;
}

class BookSave : public testing::Test {
 protected:
  // A fatal failure here stops gtest from running the test body.
  void SetUp() override {
    RememberedPaths remembered;
    auto created = create_book(path, STATE, CREATED_AT, true, remembered.hook());
    ASSERT_TRUE(created) << created.error();
  }

  std::vector<std::string> rows(std::string_view sql) {
    // A separate connection for every query, so results show only what book_save committed to the
    // file.
    auto db = raw_db(path);
    return column_texts(db, sql);
  }

  void save_ok(const std::string& request_json) {
    auto saved = book_save(path, request_json);
    ASSERT_TRUE(saved) << saved.error();
  }

  // Saves and expects `error`, with the file exactly as before.
  void save_fails(const std::string& request_json, const std::string& error) {
    // Comparing the whole file's bytes catches any partial write, not just changed rows.
    auto before = file_bytes(path);
    auto saved = book_save(path, request_json);
    ASSERT_FALSE(saved) << request_json;
    EXPECT_EQ(saved.error(), error) << request_json;
    EXPECT_EQ(file_bytes(path), before) << request_json;
    // SQLite keeps a "-journal" file beside the database during a write transaction; its absence
    // shows the failed save ended its transaction.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  }

  TempDir dir;
  // Initialised after `dir` because members are built in declaration order.
  std::string path = dir.file("Salt.vesperline");
};

TEST_F(BookSave, StateAndAtAloneUpdateTheBookAndRewriteTheVersionKeys) {
  {
    auto db = raw_db(path);
    // The version keys are first set to old values so the save's rewrite of them can be seen.
    exec_ok(db,
            "UPDATE meta SET value = '1' WHERE key = 'format_version'; "
            "UPDATE meta SET value = '0.1.0' WHERE key = 'app_version'");
  }
  const std::string next = R"({"workingTitle":"The Salt Road","story":{"sentence":"A girl walks to the sea."}})";
  save_ok(request(next));
  EXPECT_EQ(read_book(path)->state, next);
  // created_at keeps its creation value, while updated_at takes the request's `at`.
  EXPECT_EQ(rows("SELECT created_at || '|' || updated_at FROM book"),
            std::vector<std::string>{std::string(CREATED_AT) + "|" + AT});
  EXPECT_EQ(rows("SELECT key || '=' || value FROM meta WHERE key IN ('app_version', 'format_version') ORDER BY key"),
            (std::vector<std::string>{"app_version=0.6.0", "format_version=2"}));
  // A request without `changes` or `add_images` adds no change rows and stores no pictures.
  EXPECT_EQ(rows("SELECT summary FROM changes"), std::vector<std::string>{"created"});
  EXPECT_EQ(rows("SELECT count(*) FROM images"), std::vector<std::string>{"0"});
  // The history recorded the edit and moved its head onto the last record.
  EXPECT_EQ(rows("SELECT kind || ' ' || path FROM history WHERE at = '2026-02-04T08:00:00.000Z' ORDER BY seq"),
            (std::vector<std::string>{"edit story/sentence", "tally "}));
  EXPECT_EQ(rows("SELECT value FROM meta WHERE key = 'history_head'"),
            rows("SELECT hash FROM history ORDER BY seq DESC LIMIT 1"));

  // The same state again is written all the same.
  {
    auto db = raw_db(path);
    // updated_at is overwritten first so that rewriting an unchanged state is visible.
    exec_ok(db, "UPDATE book SET updated_at = 'earlier'");
  }
  save_ok(request(next));
  EXPECT_EQ(rows("SELECT updated_at FROM book"), std::vector<std::string>{AT});
}

TEST_F(BookSave, StoresRemovesAndLogsInOneSave) {
  save_ok(request(STATE, R"("add_images":{"keep":"data:image/webp;base64,QUJD","gone":"data:image/png;base64,QQ=="})"));
  // This save adds and removes "both" and removes an id that was never stored. "both" ends up
  // absent, so removals run after additions. Both duplicate "mood" entries are logged.
  save_ok(request(STATE, R"("add_images":{"empty":"data:;base64,","both":"data:image/webp;base64,QUI="},)"
                         R"("remove_images":["gone","never-stored","both"],"changes":["mood","mood"],"pasted":57)"));
  auto book = read_book(path);
  ASSERT_TRUE(book) << book.error();
  // An empty data URL with no mime type is stored and read back like any other picture.
  EXPECT_EQ(book->images,
            (std::map<std::string, std::string>{{"empty", "data:;base64,"}, {"keep", "data:image/webp;base64,QUJD"}}));
  // typeof shows pictures are stored as decoded blobs rather than URL text; the empty one has
  // length 0.
  EXPECT_EQ(
      rows("SELECT id || '|' || mime || '|' || length(bytes) || '|' || typeof(bytes) || '|' || created_at "
           "FROM images ORDER BY id"),
      (std::vector<std::string>{std::string("empty||0|blob|") + AT, std::string("keep|image/webp|3|blob|") + AT}));
  EXPECT_EQ(rows("SELECT summary FROM changes ORDER BY seq"), (std::vector<std::string>{"created", "mood", "mood"}));
  // The history hears of every stored picture and every id asked to be removed, and of the pastes.
  EXPECT_EQ(rows("SELECT kind || ' ' || path FROM history WHERE kind LIKE 'pict%' OR kind = 'paste' ORDER BY seq"),
            (std::vector<std::string>{"picture+ gone", "picture+ keep", "picture+ both", "picture+ empty",
                                      "picture- gone", "picture- never-stored", "picture- both", "paste "}));
  EXPECT_EQ(rows("SELECT data FROM history WHERE kind = 'paste'"), std::vector<std::string>{R"({"characters":57})"});
}

TEST_F(BookSave, APictureReplacesTheStoredOneWhole) {
  save_ok(request(STATE, R"("add_images":{"p":"data:image/png;base64,QQ=="})"));
  {
    auto db = raw_db(path);
    exec_ok(db, "UPDATE images SET created_at = 'first'");
  }
  // Saving under an existing id replaces mime, bytes and created_at together.
  save_ok(request(STATE, R"("add_images":{"p":"data:image/webp;base64,QUJD"})"));
  EXPECT_EQ(rows("SELECT mime || '|' || hex(bytes) || '|' || created_at FROM images"),
            std::vector<std::string>{std::string("image/webp|414243|") + AT});
}

// Each case pairs a picture URL with the exact error text the save must return.
struct BadPicture {
  const char* url;
  const char* error;
};

class BookSavePictures : public BookSave, public testing::WithParamInterface<BadPicture> {};

TEST_P(BookSavePictures, ABadPictureFailsTheWholeSave) {
  // "a-good" is stored first; the failure of "b-bad" must take it back with everything else.
  save_fails(
      request(R"({"workingTitle":"Changed"})", std::string(R"("changes":["everything"],"remove_images":["x"],)") +
                                                   R"("add_images":{"a-good":"data:image/png;base64,QQ==","b-bad":)" +
                                                   nlohmann::json(GetParam().url).dump() + "}"),
      GetParam().error);
}

// The "data:" prefix is matched case-sensitively, a missing ";base64," marker has its own message,
// and decoder errors pass through verbatim; named_by names each case after its url.
INSTANTIATE_TEST_SUITE_P(Cases, BookSavePictures,
                         testing::Values(BadPicture{"DATA:image/png;base64,QQ==", "picture isn't a data URL"},
                                         BadPicture{"data", "picture isn't a data URL"},
                                         BadPicture{"", "picture isn't a data URL"},
                                         BadPicture{"data:image/png,QQ==", "picture isn't base64"},
                                         BadPicture{"data:image/png;base64%2CQQ==", "picture isn't base64"},
                                         BadPicture{"data:image/png;base64,QQ", "Invalid padding"},
                                         BadPicture{"data:image/png;base64,QUJD\nQUJD", "Invalid symbol 10, offset 4."},
                                         BadPicture{"data:image/png;base64,QR==", "Invalid last symbol 82, offset 1."},
                                         BadPicture{"data:image/png;base64,QUJDQ", "Invalid input length: 5"}),
                         test_support::named_by(&BadPicture::url));

TEST_F(BookSave, AHistoryFailureRollsEverythingBack) {
  {
    // A history table of another shape: the history cannot append to it.
    auto db = raw_db(path);
    // The replacement table has no kind column, so the history insert fails after earlier steps of
    // the same save have run.
    exec_ok(db, "DROP TABLE history; CREATE TABLE history (seq INTEGER PRIMARY KEY, note TEXT)");
  }
  auto before = file_bytes(path);
  auto saved = book_save(path, request(STATE, R"("add_images":{"p":"data:;base64,"},"changes":["x"])"));
  ASSERT_FALSE(saved);
  // starts_with leaves any further text after the column name unchecked.
  EXPECT_TRUE(saved.error().starts_with("no such column: kind")) << saved.error();
  EXPECT_EQ(file_bytes(path), before);
}

// A log row the file refuses (here its numbering has reached the largest number a row can
// have) fails the save with the file's text, and nothing of it is committed: not the book, the
// pictures, nor the history.
TEST_F(BookSave, ALogRowTheFileRefusesFailsTheWholeSave) {
  {
    auto db = raw_db(path);
    // With the AUTOINCREMENT counter at the largest 64-bit value, SQLite refuses the next changes
    // row with SQLITE_FULL.
    exec_ok(db, "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'changes'");
  }
  save_fails(request(R"({"workingTitle":"Another Road"})",
                     R"("add_images":{"p":"data:image/png;base64,QQ=="},"changes":["workingTitle"])"),
             "database or disk is full");
}

TEST_F(BookSave, AFileWithoutItsBookRowFailsUnchanged) {
  {
    auto db = raw_db(path);
    // With no book row, the save's read of it finds nothing and the save fails with that query's
    // error.
    exec_ok(db, "DELETE FROM book");
  }
  save_fails(request(STATE, R"("changes":["x"])"), "Query returned no rows");
}

TEST_F(BookSave, AWriterHoldingTheFileMakesTheSaveFailUnchanged) {
  auto other = raw_db(path);
  // BEGIN IMMEDIATE takes the write lock at once, so book_save cannot begin its own write.
  exec_ok(other, "BEGIN IMMEDIATE");
  save_fails(request(STATE, R"("changes":["x"])"), "database is locked");
  // Once the other writer lets go, the same file saves normally, so the failure left no lock
  // behind.
  exec_ok(other, "ROLLBACK");
  save_ok(request(STATE));
}

TEST_F(BookSave, AFailedCommitIsRolledBack) {
  // A reader in the middle of a transaction keeps the commit from taking its lock; the save
  // waits the busy timeout (5 s), fails, and leaves nothing behind.
  auto other = raw_db(path);
  exec_ok(other, "BEGIN");
  // This SELECT takes a shared lock that the open transaction then holds until COMMIT.
  ASSERT_EQ(column_texts(other, "SELECT count(*) FROM book"), std::vector<std::string>{"1"});
  save_fails(request(STATE, R"("add_images":{"p":"data:;base64,"},"changes":["x"])"), "database is locked");
  exec_ok(other, "COMMIT");
  save_ok(request(STATE));
}

TEST(BookSaveFile, AMissingFileIsNotCreated) {
  TempDir dir;
  auto path = dir.file("gone.vesperline");
  // Saving to a path with no file fails rather than creating a new notebook.
  auto saved = book_save(path, request(STATE));
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), path + " doesn't exist");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BookSaveFile, ARequestThatDoesNotDecodeFailsBeforeTheFileIsLookedAt) {
  TempDir dir;
  // `at` is missing, and the error comes from decoding even though the path does not exist.
  auto saved = book_save(dir.file("gone.vesperline"), R"({"state":"{}"})");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "invalid args `request` for command `book_save`: missing field `at`");
}

TEST(BookSaveFile, ABookWithoutHistoryGetsOneWithItsFirstSave) {
  TempDir dir;
  auto path = dir.file("old.vesperline");
  // A notebook at format "1" without a history table.
  write_plain_notebook(path, "1", R"({"workingTitle":"Old"})");
  ASSERT_TRUE(book_save(path, request(R"({"workingTitle":"Older"})")));
  auto db = raw_db(path);
  // The first save starts the history with a begin record before its other records.
  EXPECT_EQ(column_texts(db, "SELECT kind FROM history ORDER BY seq"),
            (std::vector<std::string>{"begin", "tally", "edit", "pastes"}));
  // The same save raises format_version to 2.
  EXPECT_EQ(column_texts(db, "SELECT value FROM meta WHERE key = 'format_version'"), std::vector<std::string>{"2"});
}

}  // namespace
