// Readable failure output for tests that compare recent-list entries.
#pragma once

#include <ostream>

#include "lib/recent.hpp"

namespace vesperline {

inline void PrintTo(const RecentEntry& entry, std::ostream* out) { *out << entry.path << " @ " << entry.opened_at; }

}  // namespace vesperline
