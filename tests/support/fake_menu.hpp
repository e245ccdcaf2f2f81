// A stand-in for the Notebook menu's four style items, as the set-up hook creates them
// (all disabled, only `notebook` checked). Records every mark; can be told to fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/notebook_menu.hpp"

namespace vesperline::test_support {

class FakeMenuItem : public MenuCheckItem {
 public:
  explicit FakeMenuItem(bool checked) : checked(checked) {}

  Result<void> set_enabled(bool value) override {
    if (failure) return fail(*failure);
    enabled = value;
    return {};
  }
  Result<void> set_checked(bool value) override {
    if (failure) return fail(*failure);
    checked = value;
    return {};
  }

  bool enabled = false;
  bool checked = false;
  // When set, every operation fails with this text.
  std::optional<std::string> failure;
};

class FakeNotebookMenu {
 public:
  FakeNotebookMenu() {
    for (const NotebookStyle& style : NOTEBOOK_STYLES) {
      items_.push_back(std::make_unique<FakeMenuItem>(style.id == "notebook"));
      menu_.emplace_back(std::string(style.id), items_.back().get());
    }
  }

  // The (style id, item) pairs to register as application state.
  const NotebookMenu& menu() const { return menu_; }
  FakeMenuItem& item(std::size_t index) { return *items_[index]; }

 private:
  std::vector<std::unique_ptr<FakeMenuItem>> items_;
  NotebookMenu menu_;
};

}  // namespace vesperline::test_support
