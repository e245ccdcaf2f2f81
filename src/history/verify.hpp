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

// How many stretches the work record of this file is best read in: one per core the machine has,
// at most eight, and none of fewer than a few thousand records, so a short history is read on
// the calling thread alone.
std::size_t work_record_stretches(sqlite::Database& db);

// {"check":…,"entries":[{"at","kind","path","added","removed","characters","reason"}…],"head":…}
// for the file's history; reads only. `checking` holds one or more connections to the same file
// (`db` may be the first of them): the history is read in as many stretches of seq, each on a
// thread of its own, its rows checked and listed from one reading.
Result<std::string> write_work_record(sqlite::Database& db, std::span<sqlite::Database> checking);

}  // namespace vesperline::history
