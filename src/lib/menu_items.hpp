// The program's own menu items: the id each sends to the page in the event "menu", with its
// label. The style items of the Notebook menu are in notebook_menu.hpp; their ids are
// STYLE_ITEM_PREFIX followed by the style id.
#pragma once

#include <string>
#include <string_view>

namespace vesperline {

struct MenuItem {
  std::string_view id;
  std::string_view label;
};

// File.
inline constexpr MenuItem NEW_NOTEBOOK_ITEM{"new-notebook", "New Notebook…"};
inline constexpr MenuItem OPEN_NOTEBOOK_ITEM{"open-notebook", "Open…"};
inline constexpr MenuItem YOUR_NOTEBOOKS_ITEM{"your-notebooks", "Your Notebooks"};
inline constexpr MenuItem SAVE_ITEM{"save", "Save"};
// Linux names the file manager's reveal "Show in Folder".
inline constexpr MenuItem SHOW_IN_FINDER_ITEM{"show-in-finder", "Show in Folder"};
inline constexpr MenuItem SHOW_YOUR_WORK_ITEM{"show-your-work", "Show Your Work…"};
// Help.
inline constexpr MenuItem SEND_FEEDBACK_ITEM{"send-feedback", "Send Feedback…"};

// The id that closes window `main` through its close request instead of reaching the page.
inline constexpr std::string_view EXIT_ITEM_ID = "exit";

// The style items' ids: "look-{style id}".
inline constexpr std::string_view STYLE_ITEM_PREFIX = "look-";

inline std::string style_item_id(std::string_view style_id) {
  return std::string(STYLE_ITEM_PREFIX) + std::string(style_id);
}

}  // namespace vesperline
