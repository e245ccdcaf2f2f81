/*
 * Checks the titles the shell puts on file dialogs. dialog_title picks one from the dialog kind
 * and the filter extensions. file_field_title picks one from a page file field's MIME types and
 * whether the field takes several files.
 */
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
  // Extensions match without regard to letter case, as VOWLET shows, but only whole extensions
  // count, so xpdf gets the generic title. A folder dialog ignores its filters.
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

TEST(DialogTitle, NamesWhatAPageFileFieldTakes) {
  struct Case {
    std::vector<std::string> mime_types;
    bool multiple;
    std::string expected;
  };
  // Only a list made entirely of image types, whether wildcard or specific, is named for pictures.
  // A single other type, or a malformed one such as text/image/x, gives the generic title, and the
  // multiple flag picks singular or plural.
  const std::vector<Case> cases = {
      {{"image/*"}, false, "Choose a Picture"},
      {{"image/*"}, true, "Add Pictures"},
      {{"image/png", "image/jpeg"}, true, "Add Pictures"},
      {{"image/png", "application/pdf"}, false, "Choose a File"},
      {{}, false, "Choose a File"},
      {{}, true, "Choose Files"},
      {{"text/image/x"}, false, "Choose a File"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_field_title(c.mime_types, c.multiple), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace vesperline::shell
