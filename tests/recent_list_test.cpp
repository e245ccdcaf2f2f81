/*
 * Tests the stored recent list directly. save_recent writes a whole list, remember_recent adds a
 * path or moves it to the front, load_recent reads the list back, and recent_json_path finds the
 * file. The RecentList fixture points HOME at a temporary folder and gives XDG_DATA_HOME no value,
 * so the file is expected under home/.local/share/APP_IDENTIFIER/recent.json. The tests pin the
 * exact file text, the cap of ten that remember applies, the empty result for any unreadable file,
 * the copy from an earlier identifier, and the system text of folder errors.
 */
#include "lib/recent.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/config.hpp"
#include "support/recent_print.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

class RecentList : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  // Members are built in declaration order, so dir already exists when HOME's value calls
  // dir.file.
  test_support::ScopedEnv home{"HOME", dir.file("home")};
  test_support::ScopedEnv data_home{"XDG_DATA_HOME", std::nullopt};

  // data_root spells out the default location, so tests can plant files there and compare paths
  // without calling the code under test.
  fs::path data_root() const { return dir.path() / "home" / ".local" / "share"; }
  fs::path recent_file() const { return data_root() / APP_IDENTIFIER / "recent.json"; }

  // read returns the file's bytes unchanged, so newlines and indentation are compared exactly. A
  // file that cannot be opened gives an empty string.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // write makes the parent folders first, so a test can plant a file in a folder the code has not
  // made yet.
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
};

// An empty list is written as "[]". One entry is pretty-printed with two-space indent, quotes
// escaped, non-ASCII kept as raw UTF-8, and no newline after the closing bracket.
TEST_F(RecentList, FileIsPrettyPrintedWithoutTrailingNewline) {
  ASSERT_TRUE(save_recent({}));
  EXPECT_EQ(read(recent_file()), "[]");

  ASSERT_TRUE(remember_recent("/books/Über \"Moor\".vesperline", "2026-01-02T03:04:05.678Z"));
  EXPECT_EQ(read(recent_file()),
            "[\n"
            "  {\n"
            "    \"path\": \"/books/Über \\\"Moor\\\".vesperline\",\n"
            "    \"openedAt\": \"2026-01-02T03:04:05.678Z\"\n"
            "  }\n"
            "]");

  // The new entry goes first and the earlier one follows it, separated by "},".
  ASSERT_TRUE(remember_recent("/books/b.vesperline", "t2"));
  EXPECT_EQ(read(recent_file()),
            "[\n  {\n    \"path\": \"/books/b.vesperline\",\n    \"openedAt\": \"t2\"\n  },\n"
            "  {\n    \"path\": \"/books/Über \\\"Moor\\\".vesperline\",\n"
            "    \"openedAt\": \"2026-01-02T03:04:05.678Z\"\n  }\n]");
}

// After eleven remembers, /b/1 has dropped off, leaving /b/11 first and /b/2 last.
TEST_F(RecentList, RememberMovesToFrontKeepsTenAndComparesBytes) {
  for (int i = 1; i <= 11; ++i) ASSERT_TRUE(remember_recent("/b/" + std::to_string(i), "t" + std::to_string(i)));
  std::vector<RecentEntry> entries = load_recent();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), (RecentEntry{"/b/11", "t11"}));
  EXPECT_EQ(entries.back(), (RecentEntry{"/b/2", "t2"}));

  // Remembering /b/5 again moves it to the front with its new time. The count stays at 10 and the
  // path appears once.
  ASSERT_TRUE(remember_recent("/b/5", "later"));
  entries = load_recent();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), (RecentEntry{"/b/5", "later"}));
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.path == "/b/5"; }), 1);

  ASSERT_TRUE(save_recent({}));
  // Paths are compared byte for byte, so /b/Book and /b/book are two entries.
  ASSERT_TRUE(remember_recent("/b/Book", "1"));
  ASSERT_TRUE(remember_recent("/b/book", "2"));
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/b/book", "2"}, {"/b/Book", "1"}}));
}

TEST_F(RecentList, RememberShortensOnlyWhatItWrites) {
  // A longer list written by other means is used unchanged until the next remember.
  std::vector<RecentEntry> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({"/same", std::to_string(i)});
  ASSERT_TRUE(save_recent(twelve));
  EXPECT_EQ(load_recent(), twelve);
  // With twelve entries all at /same, adding /other keeps only the first nine of them, so the
  // result is ten entries. Other paths' duplicates are cut by length only.
  ASSERT_TRUE(remember_recent("/other", "x"));
  std::vector<RecentEntry> expected = {{"/other", "x"}};
  expected.insert(expected.end(), twelve.begin(), twelve.begin() + 9);
  EXPECT_EQ(load_recent(), expected);
  // Remembering /same removes every entry with that path, all nine, leaving just two entries.
  ASSERT_TRUE(remember_recent("/same", "y"));
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/same", "y"}, {"/other", "x"}}));
}

struct UnreadableCase {
  const char* name;
  const char* text;
};

class RecentListUnreadable : public RecentList, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(RecentListUnreadable, GivesTheEmptyList) {
  write(recent_file(), GetParam().text);
  EXPECT_TRUE(load_recent().empty());
}

// Each text makes the whole file unreadable: broken JSON, a non-array, a missing or mistyped path
// or openedAt, a non-object element, or text after the array. One bad entry empties the whole
// list; it is not skipped on its own.
const UnreadableCase UNREADABLE_FILES[] = {
    {"InvalidJson", "[{\"path\": \"/a\","},
    {"NotAnArray", "{}"},
    {"MissingOpenedAt", R"([{"path": "/a"}])"},
    {"NumberPath", R"([{"path": 1, "openedAt": "t"}])"},
    {"NullOpenedAt", R"([{"path": "/a", "openedAt": null}])"},
    {"ElementNotObject", R"(["/a"])"},
    {"TrailingText", R"([{"path": "/a", "openedAt": "t"}] x)"},
};

// The name field becomes each instance's test name, so it must be a plain identifier.
INSTANTIATE_TEST_SUITE_P(Files, RecentListUnreadable, ::testing::ValuesIn(UNREADABLE_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Member order, extra members of any type, and white space around the array are all accepted.
TEST_F(RecentList, ExtraMembersAndSurroundingSpaceAreIgnored) {
  write(recent_file(), " \n[{\"openedAt\": \"t\", \"title\": 3, \"path\": \"/a\"}]\n\t");
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/a", "t"}}));
}

// remember_recent starts from the empty list it loads and replaces the bad text entirely.
TEST_F(RecentList, UnreadableFileIsOverwrittenByTheNextRemember) {
  write(recent_file(), "not json");
  ASSERT_TRUE(remember_recent("/a", "t"));
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/a", "t"}}));
}

// The first earlier list wins over the second, and it is copied to the program's own path byte for
// byte.
TEST_F(RecentList, CopiesTheFirstEarlierListWhenMissing) {
  const fs::path first = data_root() / EARLIER_APP_IDENTIFIERS[0] / "recent.json";
  const fs::path second = data_root() / EARLIER_APP_IDENTIFIERS[1] / "recent.json";
  write(first, R"([{"path": "/first", "openedAt": "1"}])");
  write(second, R"([{"path": "/second", "openedAt": "2"}])");

  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/first", "1"}}));
  EXPECT_EQ(read(recent_file()), read(first));

  // Once the program has its own list, the earlier ones are left alone.
  ASSERT_TRUE(remember_recent("/mine", "3"));
  // The new entry is added to the copied one, making two.
  EXPECT_EQ(load_recent().size(), 2u);

  // Deleting the list brings the earlier one back at the next load.
  fs::remove(recent_file());
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/first", "1"}}));
}

TEST_F(RecentList, SecondEarlierListIsUsedWhenTheFirstIsAbsent) {
  // The second earlier identifier is tried when the first has no list.
  write(data_root() / EARLIER_APP_IDENTIFIERS[1] / "recent.json", R"([{"path": "/second", "openedAt": "2"}])");
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{"/second", "2"}}));
}

// An absolute XDG_DATA_HOME replaces the home default, and recent_json_path also creates the
// APP_IDENTIFIER folder under it.
TEST_F(RecentList, FollowsAnAbsoluteXdgDataHome) {
  test_support::ScopedEnv xdg{"XDG_DATA_HOME", dir.file("data")};
  auto path = recent_json_path();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir.path() / "data" / APP_IDENTIFIER / "recent.json");
  EXPECT_TRUE(fs::is_directory(dir.path() / "data" / APP_IDENTIFIER));
}

// A relative value falls back to the path under HOME.
TEST_F(RecentList, IgnoresARelativeXdgDataHome) {
  test_support::ScopedEnv xdg{"XDG_DATA_HOME", "relative/data"};
  auto path = recent_json_path();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, recent_file());
}

// With a file where the data root belongs, remember_recent and save_recent return the system text,
// while load_recent quietly gives the empty list.
TEST_F(RecentList, FolderThatCannotBeMadeFailsRememberWithTheSystemText) {
  write(data_root(), "a file where the data folder belongs");
  EXPECT_EQ(remember_recent("/a", "t").error(), "Not a directory (os error 20)");
  EXPECT_EQ(save_recent({}).error(), "Not a directory (os error 20)");
  EXPECT_TRUE(load_recent().empty());
}

}  // namespace
