// Flattening a book document into leaves named by their Book path. The writing history compares
// and tallies books through this view; it never stores the words themselves.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "history/state_reader.hpp"

namespace vesperline::history {

// Leaves of a book document by Book path, in byte order of the path text.
using FlatState = std::map<std::string, Json, std::less<>>;

// Adds the leaves of `value` below `prefix` to `map`. Skipped members and empty containers leave
// no trace; a later leaf with the same path replaces an earlier one.
void flatten_state(const Json& value, const std::string& prefix, FlatState& map);

// flatten_state of parse_state of `text`, from the empty prefix.
FlatState flatten_text(std::string_view text);

}  // namespace vesperline::history
