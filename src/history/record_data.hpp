// Reading the data of one history record, as the work record lists it: its counts and its reason.
// Two readers, each on its own so that a test can hold them to agree: read_record_data reads with
// the fast one and, whenever it declines, with the general one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesperline::history {

// The counts and reason of one record's data. A count is an integer member within the signed
// 64-bit range, else 0; of duplicate names the last one counts.
struct RecordData {
  std::int64_t added = 0;
  std::int64_t removed = 0;
  std::int64_t characters = 0;
  // True when the data has a text `reason`, which is then written to the caller's buffer.
  bool has_reason = false;
  bool operator==(const RecordData&) const = default;
};

// The fast reader (simdjson): false, `data` and `reason` untouched, when it declines the text
// (syntax, a byte order mark, nesting, a lone surrogate, a number it does not hold).
bool read_record_data_fast(std::string_view text, RecordData& data, std::string& reason);

// The general reader (parse_state): any text; one it cannot read counts as null, no members.
RecordData read_record_data_general(std::string_view text, std::string& reason);

// The fast reader, or the general one where it declines. `reason` is a buffer kept across calls.
RecordData read_record_data(std::string_view text, std::string& reason);

}  // namespace vesperline::history
