// The character difference of two plain texts, as counts of inserted and deleted characters.
// A Myers diff in linear space with a deadline; used when a save measures a changed text leaf.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace vesperline::history {

// Characters of the edit script: `added` in inserted runs, `removed` in deleted runs.
struct DiffCounts {
  std::int64_t added = 0;
  std::int64_t removed = 0;
  bool operator==(const DiffCounts&) const = default;
};

// How long the diffs of one save may search, all text leaves together, on the monotonic clock.
inline constexpr std::chrono::milliseconds DIFF_DEADLINE{200};

// Counts of the edit script from `before` to `after`. Minimal unless the deadline passes; a stretch
// left unresolved then counts as wholly deleted and wholly inserted. Texts without a character in
// common are counted at once, exactly, without a search. Never fails.
DiffCounts diff_counts(std::u32string_view before, std::u32string_view after,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace vesperline::history
