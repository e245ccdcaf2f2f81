// The save transaction: one SaveRequest applied to a notebook file in one transaction.
// Called by the command gateway for `book_save`.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// Applies the request (the `request` argument's raw JSON text) to the notebook at `path`.
// On any failure the file is left exactly as it was and the first failure's text is returned.
Result<void> book_save(const std::string& path, std::string_view request_json);

}  // namespace vesperline
