#include "lib/user_folders.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "support/notebook_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

TEST(HomeFolder, UsesHomeUnlessEmptyThenTheUserDatabase) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  {
    test_support::ScopedEnv home("HOME", "/some/where");
    EXPECT_EQ(home_folder().value(), "/some/where");
  }
  for (std::optional<std::string> value : {std::optional<std::string>(""), std::optional<std::string>()}) {
    test_support::ScopedEnv home("HOME", value);
    auto folder = home_folder();
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, user->pw_dir);
  }
}

TEST(CreateFolderAll, MakesParentsAcceptsFoldersAndRefusesFiles) {
  test_support::TempDir dir;
  const fs::path deep = dir.path() / "a" / "b" / "c";
  ASSERT_TRUE(create_folder_all(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(create_folder_all(deep));

  test_support::write_file(dir.file("file"), "x");
  EXPECT_EQ(create_folder_all(dir.path() / "file").error(), "File exists (os error 17)");
  EXPECT_EQ(create_folder_all(dir.path() / "file" / "below").error(), "Not a directory (os error 20)");
}

TEST(PathText, ReplacesInvalidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"/plain/ascii", "/plain/ascii"},
      {"/caf\xC3\xA9/\xF0\x9F\x93\x96", "/caf\u00E9/\U0001F4D6"},
      {"/a\xFF" "b", "/a\uFFFDb"},
      {"/a\xC3", "/a\uFFFD"},
      {"/a\xE2\x80" "b", "/a\uFFFDb"},        // a truncated sequence is one replacement
      {"/a\xED\xA0\x80", "/a\uFFFD\uFFFD\uFFFD"},  // surrogates are not UTF-8
      {"/a\xC0\xAF", "/a\uFFFD\uFFFD"},          // nor are overlong forms
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(path_text(bytes), text) << bytes;
}

}  // namespace
