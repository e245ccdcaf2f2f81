#include "shell/dialog_title.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

TEST(DialogTitle, NamesWhatTheDialogIsForFromItsFilters) {
  struct Case {
    DialogKind kind;
    std::vector<std::string> extensions;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {DialogKind::save, {"vesperline", "vowlet"}, "New Notebook"},
      {DialogKind::open, {"vesperline", "vowlet"}, "Open Notebook"},
      {DialogKind::open, {"VOWLET"}, "Open Notebook"},
      {DialogKind::save, {"pdf"}, "Save Record of Work"},
      {DialogKind::open, {"png", "jpg", "webp"}, "Add Pictures"},
      {DialogKind::open, {}, "Open File"},
      {DialogKind::save, {"*"}, "Save File"},
      {DialogKind::folder, {"vesperline"}, "Choose Folder"},
      {DialogKind::open, {"xpdf"}, "Open File"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog_title(c.kind, c.extensions), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace vesperline::shell
