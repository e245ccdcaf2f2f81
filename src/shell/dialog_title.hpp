// The title of a native file dialog that the page gave none: named after what the dialog is for,
// told by its filters' extensions (notebooks, a Record of Work PDF, pictures). GTK-free.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "shell/save_path.hpp"

namespace vesperline::shell {

enum class DialogKind { open, save, folder };

// The title for a dialog of this kind over files with these extensions (of all its filters);
// never empty, never the product's name.
inline std::string dialog_title(DialogKind kind, const std::vector<std::string>& extensions) {
  const auto has = [&](std::string_view wanted) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& e) { return equal_ignoring_ascii_case(e, wanted); });
  };
  if (kind == DialogKind::folder) return "Choose Folder";
  if (has("vesperline") || has("vowlet")) return kind == DialogKind::open ? "Open Notebook" : "New Notebook";
  if (has("pdf")) return kind == DialogKind::save ? "Save Record of Work" : "Open PDF";
  if (has("png") || has("jpg") || has("jpeg") || has("webp") || has("gif")) {
    return kind == DialogKind::open ? "Add Pictures" : "Save Picture";
  }
  return kind == DialogKind::open ? "Open File" : "Save File";
}

// True when a page's file field takes pictures only: every type it accepts is an image type.
inline bool takes_pictures(const std::vector<std::string>& mime_types) {
  return !mime_types.empty() && std::all_of(mime_types.begin(), mime_types.end(),
                                            [](const std::string& type) { return type.rfind("image/", 0) == 0; });
}

// The title of the chooser a page's file field opens: what it takes (pictures, or files), one or
// several; never empty.
inline std::string file_field_title(const std::vector<std::string>& mime_types, bool multiple) {
  if (takes_pictures(mime_types)) return multiple ? "Add Pictures" : "Choose a Picture";
  return multiple ? "Choose Files" : "Choose a File";
}

}  // namespace vesperline::shell
