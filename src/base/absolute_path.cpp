/*
 * Checks that a path given to a command starts with a slash.
 */
#include "base/absolute_path.hpp"

#include <fmt/format.h>

namespace vesperline {

Result<void> require_absolute(std::string_view path) {
  // Only the first character is tested, so an empty path fails too.
  if (!path.starts_with('/')) return fail(fmt::format("{} isn't an absolute path", path));
  return {};
}

}  // namespace vesperline
