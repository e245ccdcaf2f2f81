// The history's two commands, answered as compact JSON text. Called by the command gateway.
#pragma once

#include <string>

#include "base/result.hpp"

namespace vesperline {

// `book_history_check`: the HistoryCheck of the notebook at `path` as JSON text, or an error text.
Result<std::string> book_history_check(const std::string& path);

// `book_work_record`: the WorkRecord of the notebook at `path` as JSON text, or an error text.
Result<std::string> book_work_record(const std::string& path);

}  // namespace vesperline
