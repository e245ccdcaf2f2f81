// The seam between the notebook file and the recent list: creating and opening a notebook put
// it at the front of the recent list through this callback, which the application host supplies.
#pragma once

#include <functional>
#include <string>

#include "base/result.hpp"

namespace vesperline {

// Puts `path` at the front of the recent list with the time text `at`; success or an error text.
using RememberRecent = std::function<Result<void>(const std::string& path, const std::string& at)>;

}  // namespace vesperline
