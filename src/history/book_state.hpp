// Reading a book document and flattening it into leaves named by their Book path. The writing
// history compares and tallies books through this view; it never stores the words themselves.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vesperline::history {

// A JSON value as the history reads it: objects keep their members in byte order of the names,
// and integers (signed or unsigned 64-bit) stay distinct from other numbers.
using Json = nlohmann::json;

// Leaves of a book document by Book path, in byte order of the path text.
using FlatState = std::map<std::string, Json, std::less<>>;

// Deepest nesting of arrays and objects that parse_state reads.
inline constexpr int MAX_STATE_DEPTH = 127;

// The document text as a JSON value; null for anything unreadable (syntax, trailing text other
// than JSON white space, nesting deeper than MAX_STATE_DEPTH, non-finite numbers, empty text).
Json parse_state(std::string_view text);

// The top-level text members `names` of a state text, in the order asked ("" for a member that is
// missing or not text, or when the document is not an object; of duplicate names the last one
// counts), read without building the document. nullopt when parse_state would not read the text.
std::optional<std::vector<std::string>> top_level_texts(std::string_view text, std::span<const std::string_view> names);

// Adds the leaves of `value` below `prefix` to `map`. Skipped members and empty containers leave
// no trace; a later leaf with the same path replaces an earlier one.
void flatten_state(const Json& value, const std::string& prefix, FlatState& map);

// flatten_state of parse_state of `text`, from the empty prefix.
FlatState flatten_text(std::string_view text);

// True for an integer of either signedness; false for every other value.
bool is_integer(const Json& value);

// Scalar equality where an integer never equals a non-integer number and texts compare by bytes.
bool leaves_equal(const Json& a, const Json& b);

// A non-text leaf written as compact JSON: null, true, false, decimal integers, shortest floats.
std::string scalar_text(const Json& value);

}  // namespace vesperline::history
