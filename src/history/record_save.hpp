// Recording a save in the writing history: the difference between two book states, the
// pictures added and removed and the pasted characters become chained history records.
// Called by the save transaction inside its transaction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::history {

// One picture a save stored: its id and decoded bytes.
struct AddedPicture {
  std::string id;
  std::vector<std::uint8_t> bytes;
};

// Appends the save's records and moves the history head; nothing, or the first error's text.
Result<void> record_save(sqlite::Database& db, std::string_view previous, std::string_view next, std::string_view at,
                         const std::vector<AddedPicture>& added, const std::vector<std::string>& removed,
                         std::int64_t pasted);

}  // namespace vesperline::history
