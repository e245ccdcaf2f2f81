// JSON string literals written as nlohmann::json writes them, but in runs rather than byte by byte
// (a notebook's reply and the work record are megabytes): in ASCII alone, every character beyond
// it as its \u escape (`ensure_ascii`), or with the text's UTF-8 kept as it stands.
#pragma once

#include <string>
#include <string_view>

namespace vesperline {

// Appends `text` to `out` as a JSON string literal in ASCII, quotes included: the characters JSON
// escapes and every character from U+007F up are escaped, astral ones as surrogate pairs. Text
// that is not valid UTF-8 is written as nlohmann::json writes it, each ill-formed byte as U+FFFD.
void append_json_ascii(std::string& out, std::string_view text);

// Appends `text` to `out` as a JSON string literal, quotes included, exactly as nlohmann::json's
// compact dump without `ensure_ascii` writes it: only the quote, the backslash and control
// characters are escaped; ill-formed UTF-8 is replaced as the library replaces it.
void append_json_text(std::string& out, std::string_view text);

}  // namespace vesperline
