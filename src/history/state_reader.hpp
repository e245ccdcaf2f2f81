// Reading a book document's text as a JSON value with the general reader, and its top-level texts
// without building the document. The writing history, the save request and the recent list read
// states through these.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesperline::history {

// A JSON value as the history reads it: objects keep their members in byte order of the names,
// and integers (signed or unsigned 64-bit) stay distinct from other numbers.
using Json = nlohmann::json;

// Deepest nesting of arrays and objects that parse_state reads.
inline constexpr int MAX_STATE_DEPTH = 127;

// The document text as a JSON value; null for anything unreadable (syntax, trailing text other
// than JSON white space, nesting deeper than MAX_STATE_DEPTH, non-finite numbers, empty text).
Json parse_state(std::string_view text);

// The top-level text members `names` of a state text, in the order asked ("" for a member that is
// missing or not text, or when the document is not an object; of duplicate names the last one
// counts), read without building the document. nullopt when parse_state would not read the text.
std::optional<std::vector<std::string>> top_level_texts(std::string_view text, std::span<const std::string_view> names);

// The top level of a state text: whether parse_state reads it and it is an object, and then the
// names of its members in text order (a name given twice comes twice).
struct StateTop {
  enum class Shape { unreadable, not_object, object };
  Shape shape = Shape::unreadable;
  std::vector<std::string> names;
};
StateTop top_level_names(std::string_view text);

// parse_state without its repair of lone surrogate escapes: null for a text holding one.
Json read_state(std::string_view text);

}  // namespace vesperline::history
