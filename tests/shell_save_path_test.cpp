/*
 * Checks with_filter_extension. It appends the first extension in the list when the last path
 * component carries none of the listed ones, comparing without regard to case. An empty list or
 * "*" leaves the path unchanged.
 */
#include "shell/save_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

TEST(SavePath, GivesTheFilterExtensionOnlyWhenTheNameCarriesNone) {
  const std::vector<std::string> notebooks = {"vesperline"};
  const std::vector<std::string> pictures = {"png", "webp"};
  struct Case {
    std::string chosen;
    std::vector<std::string> extensions;
    std::string expected;
  };
  // Only the last component counts, and a name that is just a dot and an extension, such as
  // .vesperline, is taken as carrying none.
  const std::vector<Case> cases = {
      {"/home/w/My Novel", notebooks, "/home/w/My Novel.vesperline"},
      {"/home/w/My Novel.vesperline", notebooks, "/home/w/My Novel.vesperline"},
      {"/home/w/My Novel.VesperLine", notebooks, "/home/w/My Novel.VesperLine"},
      {"/home/w/Dr. No", notebooks, "/home/w/Dr. No.vesperline"},
      {"/home/w/draft.txt", notebooks, "/home/w/draft.txt.vesperline"},
      {"/home/w/.vesperline", notebooks, "/home/w/.vesperline.vesperline"},
      {"/home/w.vesperline/book", notebooks, "/home/w.vesperline/book.vesperline"},
      {"/home/w/shot.webp", pictures, "/home/w/shot.webp"},
      {"/home/w/shot", pictures, "/home/w/shot.png"},
      {"/home/w/anything", {}, "/home/w/anything"},
      {"/home/w/anything", {"*"}, "/home/w/anything"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_filter_extension(c.chosen, c.extensions), c.expected) << c.chosen;
}

}  // namespace
}  // namespace vesperline::shell
