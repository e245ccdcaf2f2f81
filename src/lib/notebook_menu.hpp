// The Notebook menu's style items as the host sees them: the four check items held as
// application state and changed by `set_notebook_menu`. The GTK shell implements MenuCheckItem;
// tests use a double.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace vesperline {

struct NotebookStyle {
  std::string_view id;
  std::string_view label;
};

// The notebook styles in menu order.
inline constexpr std::array<NotebookStyle, 4> NOTEBOOK_STYLES = {{
    {"notebook", "Black"},
    {"oxblood", "Oxblood"},
    {"claret", "Claret"},
    {"forest", "Forest"},
}};

// One native check item. Each setter returns nothing, or the menu's reason for failing.
class MenuCheckItem {
 public:
  virtual ~MenuCheckItem() = default;
  virtual Result<void> set_enabled(bool enabled) = 0;
  virtual Result<void> set_checked(bool checked) = 0;
};

// (style id, item) pairs in the order of NOTEBOOK_STYLES; the items are owned by the menu.
using NotebookMenu = std::vector<std::pair<std::string, MenuCheckItem*>>;

}  // namespace vesperline
