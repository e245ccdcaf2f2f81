// The plain text of a book's text leaves, and how the writing history counts characters.
// Used by the tally, by the comparison of a save and by the character diff.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesperline::history {

// Tags dropped (each becomes a space), six entities decoded, white space runs collapsed to one
// space and both ends trimmed. Never fails; text without markup only has its white space collapsed.
std::string plain_text(std::string_view text);

// Number of Unicode scalar values of UTF-8 text (neither bytes nor UTF-16 units).
std::size_t character_count(std::string_view text);

// The scalar values of UTF-8 text, in order; a malformed byte stands for U+FFFD.
std::u32string characters_of(std::string_view text);

}  // namespace vesperline::history
