/*
 * Tests for create_book and final_book_path. create_book writes a new notebook database to a
 * temporary "-new" file beside the final path, moves it into place with rename, and then records
 * the final path in the recent list through a hook. final_book_path decides that final path from
 * the chosen name. Each test checks the file left on disk, the exact error text and whether the
 * hook ran, which together pin the order: write and commit, rename, then remember. The C-linkage
 * rename defined here replaces the library's within this test program, so a test can run code at
 * the instant of the move.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <stdio.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "notebook_file/book_db.hpp"
#include "notebook_file/create_book.hpp"
#include "notebook_file/read_book.hpp"
#include "support/case_name.hpp"
#include "support/notebook_files.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::test_support;

// This program's rename: creation moves its file into place with it, and a test may look at the
// files just before the move. The move itself is the system's (renameat, which nothing wraps).
namespace {
// Empty by default, so rename below only moves the file. A test that sets it must reset it to
// nullptr, because it stays global for every later test in the program.
std::function<void(const char* from, const char* to)> before_rename;
}  // namespace

// Receives the temporary path and the final path. The hook runs first, so a test sees the files
// just before the move; renameat relative to the current directory then moves as rename would.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (before_rename) before_rename(from, to);
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// One fixed time is used for every call, so the created_at, updated_at, changes and remembered
// values can be compared as exact text.
constexpr const char* AT = "2026-02-03T04:05:06.789Z";
constexpr const char* STATE = R"({"workingTitle":"The Salt Road","author":"R. Vale","wipNumber":3})";

struct FinalPathCase {
  const char* chosen;
  const char* final_path;
};

class FinalPath : public testing::TestWithParam<FinalPathCase> {};

TEST_P(FinalPath, AppendsTheExtensionUnlessItIsExactlyVesperline) {
  EXPECT_EQ(final_book_path(GetParam().chosen), GetParam().final_path);
}

// The extension is kept only when the file name ends in exactly lowercase ".vesperline" after a
// stem. "Chapter.VESPERLINE" differs in case, "/b/.vesperline" is a name that is only the suffix,
// "Chapter.vesperline-new" does not end with it, and a ".vesperline" folder name does not count.
// Each of those gets ".vesperline" appended, while "Draft.old.vesperline" is kept as it is.
INSTANTIATE_TEST_SUITE_P(Cases, FinalPath,
                         testing::Values(FinalPathCase{"/b/Chapter", "/b/Chapter.vesperline"},
                                         FinalPathCase{"/b/Chapter.txt", "/b/Chapter.txt.vesperline"},
                                         FinalPathCase{"/b/Chapter.VESPERLINE", "/b/Chapter.VESPERLINE.vesperline"},
                                         FinalPathCase{"/b/Chapter.vesperline", "/b/Chapter.vesperline"},
                                         FinalPathCase{"/b/.vesperline", "/b/.vesperline.vesperline"},
                                         FinalPathCase{"/b/Chapter.", "/b/Chapter..vesperline"},
                                         FinalPathCase{"/b.vesperline/Chapter", "/b.vesperline/Chapter.vesperline"},
                                         FinalPathCase{"Draft.old.vesperline", "Draft.old.vesperline"},
                                         FinalPathCase{"Chapter.vesperline-new", "Chapter.vesperline-new.vesperline"}),
                         test_support::named_by(&FinalPathCase::chosen));

TEST(CreateBook, WritesTheFirstRowsAndHistoryThenRemembersTheFinalPath) {
  TempDir dir;
  RememberedPaths remembered;
  // The chosen name has no extension, so the final path is "Salt Road.vesperline"; true allows
  // replacing an existing file.
  auto created = create_book(dir.file("Salt Road"), STATE, AT, true, remembered.hook());
  ASSERT_TRUE(created) << created.error();
  const std::string path = dir.file("Salt Road.vesperline");
  EXPECT_EQ(created->path, path);
  EXPECT_EQ(remembered.calls, (std::vector<std::pair<std::string, std::string>>{{path, AT}}));
  // After a successful move, no "-new" file is left.
  EXPECT_FALSE(std::filesystem::exists(path + "-new"));

  auto book = read_book(path);
  ASSERT_TRUE(book) << book.error();
  EXPECT_EQ(book->state, STATE);
  EXPECT_TRUE(book->images.empty());

  auto db = raw_db(path);
  // history_head is left out here because its value is a hash; it is checked against the history
  // table below.
  EXPECT_EQ(column_texts(db, "SELECT key || '=' || value FROM meta WHERE key <> 'history_head' ORDER BY key"),
            (std::vector<std::string>{"app_version=0.6.0", std::string("created_at=") + AT, "format_version=2"}));
  EXPECT_EQ(column_texts(db, "SELECT created_at || '|' || updated_at FROM book WHERE id = 1"),
            std::vector<std::string>{std::string(AT) + "|" + AT});
  EXPECT_EQ(column_texts(db, "SELECT at || '|' || summary FROM changes"),
            std::vector<std::string>{std::string(AT) + "|created"});
  EXPECT_EQ(column_texts(db, "SELECT seq || ' ' || kind FROM history ORDER BY seq"),
            (std::vector<std::string>{"1 begin", "2 pastes", "3 tally"}));
  // The head must hold the hash of the newest history row, seq 3, after the begin, pastes and
  // tally rows.
  EXPECT_EQ(column_texts(db, "SELECT value FROM meta WHERE key = 'history_head'"),
            column_texts(db, "SELECT hash FROM history WHERE seq = 3"));
}

TEST(CreateBook, RefusesAnExistingFileUnlessReplacing) {
  TempDir dir;
  const std::string path = dir.file("Book.vesperline");
  write_file(path, "an older notebook");
  RememberedPaths remembered;
  // With replacing off, an existing file at the final path is refused before anything is written.
  // The old bytes stay, no temporary is made and the recent list is not touched.
  auto refused = create_book(path, STATE, AT, false, remembered.hook());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), path + " already exists");
  EXPECT_EQ(file_bytes(path), "an older notebook");
  EXPECT_FALSE(std::filesystem::exists(path + "-new"));
  EXPECT_TRUE(remembered.calls.empty());

  // Replacing with the extensionless name reaches the same final path and overwrites the older
  // file.
  auto replaced = create_book(dir.file("Book"), STATE, AT, true, remembered.hook());
  ASSERT_TRUE(replaced) << replaced.error();
  EXPECT_EQ(replaced->path, path);
  EXPECT_EQ(read_book(path)->state, STATE);
}

TEST(CreateBook, RemovesALeftoverTemporaryFileFirst) {
  TempDir dir;
  const std::string path = dir.file("Book.vesperline");
  // The leftover is not a database, so a successful creation shows it was removed rather than
  // opened.
  write_file(path + "-new", "half of an earlier attempt, not a database");
  RememberedPaths remembered;
  auto created = create_book(path, STATE, AT, true, remembered.hook());
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(read_book(path)->state, STATE);
  EXPECT_FALSE(std::filesystem::exists(path + "-new"));
}

TEST(CreateBook, FailureWhileWritingLeavesNoTemporaryFileAndTheTargetUntouched) {
  TempDir dir;
  const std::string path = dir.file("Book.vesperline");
  write_file(path, "the notebook that was there");
  // A state far larger than the file-size limit makes the transaction fail while writing.
  const std::string huge_state = "{\"notes\":\"" + std::string(400'000, 'x') + "\"}";
  // The file-size limit drops to 64 KiB while the state is about 400,000 bytes. SIGXFSZ is ignored
  // so that an oversized write fails with an error instead of ending the test program.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto saved_signal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RememberedPaths remembered;
  auto created = create_book(path, huge_state, AT, true, remembered.hook());
  // Both are restored before any assertion, because a failing ASSERT returns at once and would
  // leave the small limit in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, saved_signal);

  ASSERT_FALSE(created);
  // SQLite's text for the failed write comes back unchanged. The target keeps its bytes, and
  // neither the temporary file nor its rollback journal is left behind.
  EXPECT_EQ(created.error(), "disk I/O error");
  EXPECT_EQ(file_bytes(path), "the notebook that was there");
  EXPECT_FALSE(std::filesystem::exists(path + "-new"));
  EXPECT_FALSE(std::filesystem::exists(path + "-new-journal"));
  EXPECT_TRUE(remembered.calls.empty());
}

TEST(CreateBook, OpenFailureAndRenameFailureReportTheirTexts) {
  TempDir dir;
  RememberedPaths remembered;
  // A folder in the way of the temporary file: the open fails.
  const std::string blocked = dir.file("Blocked.vesperline");
  std::filesystem::create_directory(blocked + "-new");
  auto open_failed = create_book(blocked, STATE, AT, true, remembered.hook());
  ASSERT_FALSE(open_failed);
  // The error names the temporary path, not the final one, and nothing appears at the final path.
  EXPECT_EQ(open_failed.error(), "unable to open database file: " + blocked + "-new");
  EXPECT_FALSE(std::filesystem::exists(blocked));

  // A non-empty folder at the final path: the move fails and the committed file stays behind.
  const std::string occupied = dir.file("Occupied.vesperline");
  std::filesystem::create_directories(occupied + "/inside");
  auto rename_failed = create_book(occupied, STATE, AT, true, remembered.hook());
  ASSERT_FALSE(rename_failed);
  // The rename error is reported as system text with its error number. The committed temporary
  // stays and still reads as a full notebook, and the recent list is not called because
  // remembering follows the move.
  EXPECT_EQ(rename_failed.error(), "Is a directory (os error 21)");
  EXPECT_EQ(read_book(occupied + "-new")->state, STATE);
  EXPECT_TRUE(remembered.calls.empty());
}

TEST(CreateBook, ARecentListFailureStillLeavesTheCompleteNotebook) {
  TempDir dir;
  RememberRecent broken = [](const std::string&, const std::string&) -> Result<void> {
    return fail("No space left on device (os error 28)");
  };
  // The hook runs after the move, so its failure becomes the returned error while the finished
  // notebook is already at its final path.
  auto created = create_book(dir.file("Book"), STATE, AT, true, broken);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), "No space left on device (os error 28)");
  auto book = read_book(dir.file("Book.vesperline"));
  ASSERT_TRUE(book) << book.error();
  EXPECT_EQ(book->state, STATE);
}

TEST(CreateBook, RepliesPathBytesThatAreNotUtf8AsReplacementCharacters) {
  TempDir dir;
  RememberedPaths remembered;
  // A lone "\xe9" byte is not valid UTF-8.
  auto created = create_book(dir.file("Caf\xe9"), STATE, AT, true, remembered.hook());
  ASSERT_TRUE(created) << created.error();
  // Only the path text in the reply has the byte replaced, by the replacement character.
  EXPECT_EQ(created->path, dir.file("Caf\xef\xbf\xbd.vesperline"));
  // The file itself and the recent list keep the real bytes.
  EXPECT_EQ(remembered.calls.at(0).first, dir.file("Caf\xe9.vesperline"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("Caf\xe9.vesperline")));
}

}  // namespace

namespace {

// When the notebook replaced has a journal beside it (a save of it was cut short), the journal is
// removed before the new file moves in, and until then no one may start writing the old notebook:
// a writer's new journal would be applied to the new file. Creation holds the old notebook's
// write lock up to the move.
TEST(CreateBook, ReplacingANotebookWithAJournalHoldsItsWriteLockUntilTheMove) {
  TempDir dir;
  RememberedPaths remembered;
  const std::string path = dir.file("Novel.vesperline");
  // The first notebook is created before the hook is set, so its own move is not intercepted. The
  // empty journal beside it stands for a save that was cut short.
  ASSERT_TRUE(create_book(path, STATE, AT, true, remembered.hook()));
  write_file(path + "-journal", "");

  std::optional<std::string> writer_at_move;
  before_rename = [&](const char*, const char* to) {
    // Only the move into the final path matters here; comparing the const char* with the
    // std::string compares text.
    if (to != path) return;
    // Another writer, which does not wait for the lock.
    auto other = sqlite::Database::open(path, SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(other) << other.error();
    auto began = other->exec("BEGIN IMMEDIATE");
    // Records either "began" or SQLite's error text, which is checked after creation returns.
    writer_at_move = began ? "began" : began.error();
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  };
  auto created = create_book(path, R"({"workingTitle":"New"})", AT, true, remembered.hook());
  // Reset before any assertion, so no later create_book runs this hook.
  before_rename = nullptr;
  ASSERT_TRUE(created) << created.error();
  // "database is locked" shows that creation still held the old notebook's write lock when the
  // move began.
  EXPECT_EQ(writer_at_move, "database is locked");
  EXPECT_EQ(read_book(path)->state, R"({"workingTitle":"New"})");
}

}  // namespace
