// The first history of a new book. Called by notebook creation inside its transaction.
#pragma once

#include <string_view>

#include "base/result.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::history {

// Creates the history table, writes the first records and sets the head; nothing, or an error text.
Result<void> init_history(sqlite::Database& db, std::string_view state, std::string_view at);

}  // namespace vesperline::history
