/*
 * Drives the recent_books and book_open commands through the gateway fixture's call and checks
 * both the JSON reply and what load_recent finds stored afterwards. Each test lays out notebook
 * files, and sometimes a recent list, under the fixture's temporary folder before it calls a
 * command. The list command takes each book's title and author from its state alone. It drops
 * entries whose path is gone and keeps entries it cannot show. When the list cannot be written,
 * the reply is the system's error text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lib/recent.hpp"
#include "notebook_file/read_book.hpp"
#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"
#include "support/recent_print.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

using RecentBooks = test_support::GatewayTest;

// The eight entries are a readable book, one whose workingTitle is a number, one whose state is
// not JSON, a path that does not exist, a folder, a text file, a book written with a different
// second argument, and a path below a file.
TEST_F(RecentBooks, ListsReadableBooksDropsGoneOnesKeepsUnreadableOnes) {
  const std::string good = dir.file("good.vesperline");
  const std::string numbered = dir.file("numbered.vesperline");
  const std::string not_json = dir.file("not-json.vesperline");
  const std::string deleted = dir.file("deleted.vesperline");
  const std::string folder = dir.file("folder.vesperline");
  const std::string text_file = dir.file("notes.txt");
  const std::string newer = dir.file("newer.vesperline");
  const std::string under_file = text_file + "/inside.vesperline";

  // The raw string carries escaped quotes and a non-ASCII title, so the reply has to pass both
  // through JSON encoding unchanged.
  test_support::write_plain_notebook(good, "2", R"({"workingTitle": "Moor \"Höhe\"", "author": "A. Writer"})");
  test_support::write_plain_notebook(numbered, "1", R"({"workingTitle": 5, "vowlet": "x"})");
  test_support::write_plain_notebook(not_json, "2", "{unfinished");
  test_support::write_plain_notebook(newer, "3", "{}");
  fs::create_directory(folder);
  test_support::write_file(text_file, "plain text, not a notebook");

  // The times t1 to t8 follow list order, which lets the expected reply and the kept list be
  // picked out by position.
  const std::vector<RecentEntry> listed = {
      {good, "t1"},   {deleted, "t2"},   {numbered, "t3"}, {not_json, "t4"},
      {folder, "t5"}, {text_file, "t6"}, {newer, "t7"},    {under_file, "t8"},
  };
  ASSERT_TRUE(save_recent(listed));

  auto reply = call("recent_books");
  ASSERT_TRUE(reply) << reply.error();
  // ordered_json keeps keys in insertion order, so dump() gives path, openedAt, title, author in
  // the same order and spacing as the reply.
  nlohmann::ordered_json expected = nlohmann::ordered_json::array();
  expected.push_back({{"path", good}, {"openedAt", "t1"}, {"title", "Moor \"Höhe\""}, {"author", "A. Writer"}});
  // A number workingTitle and a missing author each come back as an empty string, and the book is
  // still listed.
  expected.push_back({{"path", numbered}, {"openedAt", "t3"}, {"title", ""}, {"author", ""}});
  EXPECT_EQ(*reply, expected.dump());

  // Only the entry at index 1, the missing path, leaves the stored list. The folder, text file,
  // unreadable-state book, newer book and path below a file are all kept, even though the reply
  // omitted them.
  std::vector<RecentEntry> kept = listed;
  kept.erase(kept.begin() + 1);
  EXPECT_EQ(load_recent(), kept);
}

// An absent list and a list whose only entry has a number path both reply "[]". Both also leave
// the file holding compact "[]", so the command writes the list back after reading it.
TEST_F(RecentBooks, EmptyOrBrokenListRepliesAnEmptyArrayAndRewritesTheFile) {
  EXPECT_EQ(call("recent_books").value(), "[]");
  EXPECT_EQ(test_support::file_bytes(recent_file()), "[]");

  test_support::write_file(recent_file(), "[{\"path\": 1}]");
  EXPECT_EQ(call("recent_books").value(), "[]");
  EXPECT_EQ(test_support::file_bytes(recent_file()), "[]");
}

// With no list of its own, the command reads the list under the first earlier identifier in the
// home's default data folder. It shows that entry with the book's title and author and copies it
// into the program's own list.
TEST_F(RecentBooks, ShowsAListCopiedFromAnEarlierIdentifier) {
  const std::string book = dir.file("old.vesperline");
  test_support::write_plain_notebook(book, "2", R"({"workingTitle": "Old", "author": "Me"})");
  const fs::path earlier = home() / ".local" / "share" / EARLIER_APP_IDENTIFIERS[0];
  fs::create_directories(earlier);
  test_support::write_file((earlier / "recent.json").string(),
                           nlohmann::json::array({{{"path", book}, {"openedAt", "then"}}}).dump());

  EXPECT_EQ(call("recent_books").value(),
            R"([{"path":")" + book + R"(","openedAt":"then","title":"Old","author":"Me"}])");
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{book, "then"}}));
}

// A plain file where the share folder belongs makes creating the list's folder fail, and the
// command fails with that text instead of replying with an empty list.
TEST_F(RecentBooks, FailsWithTheTextOfWritingTheList) {
  fs::create_directories(home() / ".local");
  test_support::write_file((home() / ".local" / "share").string(), "in the way");
  auto reply = call("recent_books");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Not a directory (os error 20)");
}

// Opening puts the book first and keeps the earlier entry behind it. Opening the same path again
// replaces its time rather than adding a second entry.
TEST_F(RecentBooks, OpeningABookPutsItAtTheFrontOfTheList) {
  const std::string book = dir.file("b.vesperline");
  test_support::write_plain_notebook(book, "2", R"({"workingTitle": "B"})");
  ASSERT_TRUE(remember_recent("/elsewhere.vesperline", "t0"));

  auto reply = call("book_open", nlohmann::json{{"path", book}, {"at", "t1"}}.dump());
  ASSERT_TRUE(reply) << reply.error();
  // The state comes back as the file's raw text inside a JSON string, and a book without pictures
  // gives an empty images object.
  EXPECT_EQ(*reply, R"({"state":"{\"workingTitle\": \"B\"}","images":{}})");
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{book, "t1"}, {"/elsewhere.vesperline", "t0"}}));

  auto again = call("book_open", nlohmann::json{{"path", book}, {"at", "t2"}}.dump());
  ASSERT_TRUE(again);
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{book, "t2"}, {"/elsewhere.vesperline", "t0"}}));
  EXPECT_EQ(call("next_wip_number").value(), "3");
}

// The book itself reads fine, yet book_open fails with the write error, so recording the book in
// the list is part of opening it.
TEST_F(RecentBooks, OpeningFailsWhenTheListCannotBeWritten) {
  const std::string book = dir.file("b.vesperline");
  test_support::write_plain_notebook(book, "2", "{}");
  fs::create_directories(home() / ".local");
  test_support::write_file((home() / ".local" / "share").string(), "in the way");
  auto reply = call("book_open", nlohmann::json{{"path", book}, {"at", "t1"}}.dump());
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Not a directory (os error 20)");

  // A missing path fails with "<path> doesn't exist", and the call must not create the file.
  auto missing = call("book_open", nlohmann::json{{"path", dir.file("none")}, {"at", "t1"}}.dump());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), dir.file("none") + " doesn't exist");
  EXPECT_FALSE(fs::exists(dir.file("none")));
}

}  // namespace

// The list reads only the state: pictures neither change the reply nor keep a book off the list
// when they alone cannot be read (opening such a book still reports its error).
TEST_F(RecentBooks, ListsABookByItsStateWhateverItsPictures) {
  // All three books hold the same state and differ only in their images rows.
  const std::string plain = dir.file("plain.vesperline");
  const std::string pictured = dir.file("pictured.vesperline");
  const std::string broken_picture = dir.file("broken-picture.vesperline");
  const std::string state = R"({"workingTitle": "Salt", "author": "Me"})";
  for (const std::string& path : {plain, pictured, broken_picture})
    test_support::write_plain_notebook(path, "2", state);
  {
    // The braces end each raw_db handle's life before the gateway reads the file.
    auto db = test_support::raw_db(pictured);
    // zeroblob(4096) stores 4096 zero bytes as the picture's data.
    test_support::exec_ok(db, "INSERT INTO images VALUES ('p', 'image/webp', zeroblob(4096), 't')");
  }
  {
    auto db = test_support::raw_db(broken_picture);
    // A text value sits where the picture's blob belongs. read_book refuses it, but the list still
    // shows the book.
    test_support::exec_ok(db, "INSERT INTO images VALUES ('p', 'image/webp', 'not a blob', 't')");
  }
  ASSERT_TRUE(save_recent({{plain, "t1"}, {pictured, "t2"}, {broken_picture, "t3"}}));

  auto reply = call("recent_books");
  ASSERT_TRUE(reply) << reply.error();
  nlohmann::ordered_json expected = nlohmann::ordered_json::array();
  // All three expected entries carry the same title and author, so the pictures change nothing in
  // the reply.
  for (const auto& [path, at] : {std::pair{plain, "t1"}, {pictured, "t2"}, {broken_picture, "t3"}}) {
    expected.push_back({{"path", path}, {"openedAt", at}, {"title", "Salt"}, {"author", "Me"}});
  }
  EXPECT_EQ(*reply, expected.dump());
  // Reading the whole book fails on the column at index 2, named bytes, which shows the list
  // command never read that column.
  EXPECT_EQ(read_book(broken_picture).error(), "Invalid column type Text at index: 2, name: bytes");
}
