// The program's fixed configuration: its identity, its one window, the page's grants and the
// embedded web document. Built once at start-up; nothing in it is read from a file or the
// environment.
#pragma once

#include <span>
#include <string_view>

#include "base/result.hpp"
#include "lib/permissions.hpp"

namespace vesperline::shell {

struct WindowConfiguration {
  std::string_view label;
  std::string_view title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  // Off: files dropped on the window reach the page as its own drop events.
  bool native_file_drop = false;
  // The document's entry, loaded by the window's web view.
  std::string_view entry;
};

struct Configuration {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  WindowConfiguration window;
  std::span<const CommandGrant> allow_list;
  // Where the embedded document's files lie in the program's resources, and the scheme that
  // serves them to the web view.
  std::string_view document_root;
  std::string_view scheme;
};

// The origin the page is served from, e.g. "vesperline://app".
inline constexpr std::string_view DOCUMENT_HOST = "app";

// Builds the configuration; fails when the embedded document has no entry file.
Result<Configuration> build_configuration();

}  // namespace vesperline::shell
