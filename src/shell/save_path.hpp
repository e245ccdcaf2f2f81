// The path a save dialog answers with: the name the user chose, given the extension of the
// dialog's single filter when it carries none of the filter's extensions. GTK-free.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.hpp"

namespace vesperline::shell {

// `path` with "." and the first of `extensions` appended, unless its file name already ends with
// one of them (letter case aside) or the filter takes any file ("*" or no extension at all).
inline std::string with_filter_extension(std::string path, const std::vector<std::string>& extensions) {
  if (extensions.empty() || path.empty() || path.ends_with('/')) return path;
  if (std::ranges::any_of(extensions, [](const std::string& e) { return e.empty() || e == "*"; })) return path;
  const auto slash = path.rfind('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  for (const auto& extension : extensions) {
    if (name.size() > extension.size() + 1 && ends_with_ignoring_ascii_case(name, "." + extension)) return path;
  }
  return path + "." + extensions.front();
}

}  // namespace vesperline::shell
