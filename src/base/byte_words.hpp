// Tests on eight bytes of text at once, read as one 64-bit word: each answer is whether any of
// the eight bytes passes, whatever the byte order of the machine.
#pragma once

#include <cstdint>

namespace vesperline::byte_words {

inline constexpr std::uint64_t ONES = 0x0101010101010101ULL;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// Non-zero when a byte of `word` is below `limit` (at most 0x80): a byte below it sets its top bit
// in (word - limit…) & ~word.
constexpr std::uint64_t any_below(std::uint64_t word, std::uint8_t limit) {
  return (word - ONES * limit) & ~word & HIGHS;
}

// Non-zero when a byte of `word` is a control character (below 0x20).
constexpr std::uint64_t any_control(std::uint64_t word) { return any_below(word, 0x20); }

// Non-zero when a byte of `word` equals `byte`.
constexpr std::uint64_t any_equal(std::uint64_t word, std::uint8_t byte) { return any_below(word ^ (ONES * byte), 1); }

}  // namespace vesperline::byte_words
