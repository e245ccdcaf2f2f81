// Reading the writing history back: the chain check and the work record that the page's
// Record of Work is made from. Used by the history's two commands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::history {

// The outcome of walking the chain.
struct HistoryCheck {
  std::int64_t entries = 0;
  bool intact = true;
  // The stored seq of the first row that breaks the chain, or the row count when only the head is wrong.
  std::optional<std::int64_t> broken_at;
  bool operator==(const HistoryCheck&) const = default;
};

// Recomputes every record's hash in seq order and compares the head; reads only.
Result<HistoryCheck> verify_history(sqlite::Database& db);

// {"entries":…,"intact":…,"broken_at":…} as compact JSON.
std::string write_history_check(const HistoryCheck& check);

// {"check":…,"entries":[{"at","kind","path","added","removed","characters","reason"}…],"head":…}
// for the file's history; reads only. `checking` holds one or more connections of their own to the
// same file: the chain is checked on them, a stretch of it each on a thread of its own, while `db`
// lists the entries.
Result<std::string> write_work_record(sqlite::Database& db, std::span<sqlite::Database> checking);

}  // namespace vesperline::history
