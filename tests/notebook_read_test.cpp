#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "notebook_file/book_db.hpp"
#include "notebook_file/read_book.hpp"
#include "support/case_name.hpp"
#include "support/notebook_files.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
using namespace vesperline::test_support;

namespace {

// Adds a picture row straight through SQL, bypassing the notebook code. The bytes are bound as a
// blob, the storage class read_book accepts.
void insert_image(const std::string& path, std::string_view id, std::string_view mime, std::string_view bytes) {
  auto db = raw_db(path);
  auto stmt = db.prepare("INSERT INTO images (id, mime, bytes, created_at) VALUES (?1, ?2, ?3, 't')");
  ASSERT_TRUE(stmt);
  std::vector<std::uint8_t> blob(bytes.begin(), bytes.end());
  ASSERT_TRUE(stmt->bind_text(1, id) && stmt->bind_text(2, mime) && stmt->bind_blob(3, blob) && stmt->run());
}

TEST(OpenBookDb, CreatesAMissingFileAndSetsThePragmas) {
  TempDir dir;
  auto path = dir.file("new.vesperline");
  auto db = open_book_db(path);
  ASSERT_TRUE(db) << db.error();
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(column_texts(*db, "PRAGMA foreign_keys"), std::vector<std::string>{"1"});
  EXPECT_EQ(column_texts(*db, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  EXPECT_EQ(column_texts(*db, "PRAGMA secure_delete"), std::vector<std::string>{"1"});
  EXPECT_EQ(column_texts(*db, "PRAGMA busy_timeout"), std::vector<std::string>{"5000"});
}

TEST(OpenBookDb, ReportsSqlitesMessageWithThePath) {
  TempDir dir;
  auto path = dir.file("no-such-folder/book.vesperline");
  auto db = open_book_db(path);
  ASSERT_FALSE(db);
  // SQLite's own message is followed by the path it failed on.
  EXPECT_EQ(db.error(), "unable to open database file: " + path);
}

TEST(ReadBook, MissingPathDoesNotExistAndIsNotCreated) {
  TempDir dir;
  auto path = dir.file("gone.vesperline");
  // Unlike open_book_db, reading a missing path fails without creating the file.
  auto book = read_book(path);
  ASSERT_FALSE(book);
  EXPECT_EQ(book.error(), path + " doesn't exist");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReadBook, RefusesFilesThatAreNotNotebooks) {
  TempDir dir;
  write_file(dir.file("empty"), "");
  // An empty file opens as an empty SQLite database with no notebook rows, so it gets the notebook
  // error; text that is not a database gets SQLite's message instead.
  EXPECT_EQ(read_book(dir.file("empty")).error(), "this isn't a VESPERLINE book");
  write_file(dir.file("text"), "Dear diary, today I wrote nothing at all, and I wrote it well.\n");
  EXPECT_EQ(read_book(dir.file("text")).error(), "file is not a database");

  auto no_version = dir.file("no-version");
  {
    auto db = raw_db(no_version);
    // The schema alone, with no format_version row, is still not a notebook.
    exec_ok(db, NOTEBOOK_SCHEMA);
  }
  EXPECT_EQ(read_book(no_version).error(), "this isn't a VESPERLINE book");

  auto blob_version = dir.file("blob-version");
  {
    auto db = raw_db(blob_version);
    exec_ok(db, NOTEBOOK_SCHEMA);
    // A format_version stored as a blob instead of text is refused, even with a book row present.
    exec_ok(db, "INSERT INTO meta VALUES ('format_version', x'32'); INSERT INTO book VALUES (1, '{}', 't', 't');");
  }
  EXPECT_EQ(read_book(blob_version).error(), "this isn't a VESPERLINE book");
}

struct VersionCase {
  const char* stored;
  const char* error;  // nullptr: accepted
};

class FormatVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(FormatVersion, IsASigned64BitDecimalNoNewerThanTwo) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  // Stores the case's text as format_version and "{}" as the state.
  write_plain_notebook(path, GetParam().stored, "{}");
  auto book = read_book(path);
  if (GetParam().error) {
    ASSERT_FALSE(book) << "stored: " << GetParam().stored;
    EXPECT_EQ(book.error(), GetParam().error) << "stored: " << GetParam().stored;
  } else {
    ASSERT_TRUE(book) << "stored: " << GetParam().stored << " error: " << book.error();
    EXPECT_EQ(book->state, "{}");
  }
}

constexpr const char* NOT_A_BOOK = "this isn't a VESPERLINE book";
constexpr const char* NEWER = "this book was saved by a newer version of VESPERLINE";

// Accepted values parse as a signed 64-bit decimal with at most one sign and any leading zeros, so
// "02", "+2" and "-9223372036854775808" all read. "3" up to "9223372036854775807" are newer than
// 2. "9223372036854775808" overflows 64 bits and so is not a notebook at all, like spaces, a
// fraction, hex or a bare sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatVersion,
    testing::Values(VersionCase{"2", nullptr}, VersionCase{"1", nullptr}, VersionCase{"0", nullptr},
                    VersionCase{"02", nullptr}, VersionCase{"+2", nullptr}, VersionCase{"-7", nullptr},
                    VersionCase{"-9223372036854775808", nullptr}, VersionCase{"3", NEWER},
                    VersionCase{"9223372036854775807", NEWER}, VersionCase{"9223372036854775808", NOT_A_BOOK},
                    VersionCase{"2.0", NOT_A_BOOK}, VersionCase{" 2", NOT_A_BOOK}, VersionCase{"2 ", NOT_A_BOOK},
                    VersionCase{"two", NOT_A_BOOK}, VersionCase{"", NOT_A_BOOK}, VersionCase{"+", NOT_A_BOOK},
                    VersionCase{"-", NOT_A_BOOK}, VersionCase{"+-2", NOT_A_BOOK}, VersionCase{"0x2", NOT_A_BOOK}),
    test_support::named_by(&VersionCase::stored));

TEST(ReadBook, NoBookRowIsQueryReturnedNoRows) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  write_plain_notebook(path, "2", "{}");
  {
    auto db = raw_db(path);
    // Deleting the only book row keeps a valid version, so the read fails only when it fetches the
    // state row.
    exec_ok(db, "DELETE FROM book");
  }
  EXPECT_EQ(read_book(path).error(), "Query returned no rows");
}

TEST(ReadBook, PicturesBecomeDataUrls) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  write_plain_notebook(path, "2", "{}");
  insert_image(path, "pic-a", "image/webp", "ABC");
  // An empty blob gives a data URL that ends right after "base64,". The three bytes "ABC" encode
  // to four characters with no padding.
  insert_image(path, "pic-b", "image/png", "");
  auto book = read_book(path);
  ASSERT_TRUE(book) << book.error();
  EXPECT_EQ(book->images, (std::map<std::string, std::string>{{"pic-a", "data:image/webp;base64,QUJD"},
                                                              {"pic-b", "data:image/png;base64,"}}));
}

TEST(ReadBook, PictureOfTheWrongStorageClassFailsTheRead) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  write_plain_notebook(path, "2", "{}");
  {
    auto db = raw_db(path);
    // The bytes column holds text here; the error gives the type found, the column index and the
    // column name.
    exec_ok(db, "INSERT INTO images VALUES ('p', 'image/webp', 'not a blob', 't')");
  }
  EXPECT_EQ(read_book(path).error(), "Invalid column type Text at index: 2, name: bytes");
  {
    auto db = raw_db(path);
    // bytes becomes a real blob, so only mime, now also a blob, has the wrong class.
    exec_ok(db, "UPDATE images SET bytes = x'00', mime = x'41'");
  }
  EXPECT_EQ(read_book(path).error(), "Invalid column type Blob at index: 1, name: mime");
}

TEST(ReadBook, WritesNothingToTheFile) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  write_plain_notebook(path, "1", R"({"workingTitle":"Salt"})");
  insert_image(path, "p", "image/webp", "xyz");
  // Snapshot taken before both read_book and book_open. Both must leave the bytes as they were and
  // leave no journal behind.
  auto before = file_bytes(path);
  ASSERT_TRUE(read_book(path));
  RememberedPaths remembered;
  ASSERT_TRUE(book_open(path, "2026-01-02T03:04:05.678Z", remembered.hook()));
  EXPECT_EQ(file_bytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST(BookOpen, RepliesCompactJsonWithStateFirstAndRemembersTheBook) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  // Not JSON at all: the stored text comes back character for character (beyond ASCII as its
  // escape), the page judges it.
  const std::string state = "{\"workingTitle\": \"Caf\xc3\xa9 \\\"noir\\\"\",\n  broken";
  write_plain_notebook(path, "2", state);
  RememberedPaths remembered;
  auto reply = book_open(path, "2026-01-02T03:04:05.678Z", remembered.hook());
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply,
            "{\"state\":\"{\\\"workingTitle\\\": \\\"Caf\\u00e9 \\\\\\\"noir\\\\\\\"\\\",\\n  broken\","
            "\"images\":{}}");
  auto parsed = nlohmann::json::parse(*reply);
  // Parsing the reply back gives the stored text exactly, broken JSON included.
  EXPECT_EQ(parsed["state"].get<std::string>(), state);
  // The hook receives the path as given and the time passed to book_open.
  EXPECT_EQ(remembered.calls, (std::vector<std::pair<std::string, std::string>>{{path, "2026-01-02T03:04:05.678Z"}}));

  insert_image(path, "p1", "image/webp", "A");
  reply = book_open(path, "t", remembered.hook());
  ASSERT_TRUE(reply) << reply.error();
  // The single byte "A" encodes with two padding characters.
  EXPECT_EQ(nlohmann::json::parse(*reply)["images"], nlohmann::json({{"p1", "data:image/webp;base64,QQ=="}}));
}

TEST(BookOpen, FailsWhenTheRecentListCannotBeWrittenOrTheBookCannotBeRead) {
  TempDir dir;
  auto path = dir.file("book.vesperline");
  write_plain_notebook(path, "2", "{}");
  RememberRecent broken = [](const std::string&, const std::string&) -> Result<void> {
    return fail("Permission denied (os error 13)");
  };
  // The book reads, but the hook's error becomes book_open's error and no reply is returned.
  auto reply = book_open(path, "t", broken);
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Permission denied (os error 13)");

  RememberedPaths remembered;
  auto missing = book_open(dir.file("other.vesperline"), "t", remembered.hook());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), dir.file("other.vesperline") + " doesn't exist");
  // The read fails first, so a missing book is never added to the recent list.
  EXPECT_TRUE(remembered.calls.empty());
}

}  // namespace
