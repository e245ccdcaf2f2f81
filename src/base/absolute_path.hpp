// The one check every command that writes or reads a file the page names makes first: the path
// is absolute. Used by the notebook commands and by `save_pdf`.
#pragma once

#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// Refuses a path that does not start with "/" ("{} isn't an absolute path"): a relative one would
// depend on the working folder, one starting with "-" could reach a program as an option, and one
// starting with "file:" could be read as a URI.
Result<void> require_absolute(std::string_view path);

}  // namespace vesperline
