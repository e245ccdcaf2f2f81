/*
 * Tests home_folder and create_folder_all against the real environment and file system.
 * home_folder returns HOME when it holds a non-empty value, and otherwise falls back to the home
 * directory in the password database entry for the current user. create_folder_all creates any
 * missing parents, succeeds again on a folder that already exists, and reports failures with the
 * system's message and error number.
 */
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
  // The fallback is checked both with an empty string and with an absent optional.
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
  // The same call that accepts an existing folder refuses an existing file, and a path through
  // that file fails with a different error.
  EXPECT_EQ(create_folder_all(dir.path() / "file").error(), "File exists (os error 17)");
  EXPECT_EQ(create_folder_all(dir.path() / "file" / "below").error(), "Not a directory (os error 20)");
}

}  // namespace
