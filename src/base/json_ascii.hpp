// JSON string literals written in ASCII alone: every character beyond it as its \u escape, as
// nlohmann::json writes them with `ensure_ascii`, but in runs rather than byte by byte (a notebook's
// reply is megabytes).
#pragma once

#include <string>
#include <string_view>

namespace vesperline {

// Appends `text` to `out` as a JSON string literal in ASCII, quotes included: the characters JSON
// escapes and every character from U+007F up are escaped, astral ones as surrogate pairs. Text
// that is not valid UTF-8 is written as nlohmann::json writes it, each ill-formed byte as U+FFFD.
void append_json_ascii(std::string& out, std::string_view text);

}  // namespace vesperline
