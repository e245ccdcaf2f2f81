/*
 * Tests decode_utf8, which reads one sequence at a byte offset and reports the code point, the
 * bytes consumed and whether the sequence was well-formed. A table of cases covers the edges of
 * each encoded length, bytes that never start a sequence, bad second bytes and truncations. An
 * exhaustive loop then encodes every value up to 10FFFF and decodes it back.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/case_name.hpp"

using namespace vesperline;

namespace {

struct DecodeCase {
  std::string_view name;
  std::string_view bytes;  // decoded at position 1, after a leading "<"
  // Holds R for every ill-formed case.
  char32_t point;
  // Counts the bytes consumed. For a truncated sequence this is its valid prefix, and for a bad
  // lead or bad second byte it is 1.
  std::size_t length;
  bool well_formed;
};

class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, TakesTheSequenceOrItsMaximalIllFormedPart) {
  const DecodeCase& c = GetParam();
  // Decoding at offset 1 after a leading "<" checks that the position argument is honoured, not
  // just the start of the text.
  const std::string text = "<" + std::string(c.bytes);
  const Utf8Sequence sequence = decode_utf8(text, 1);
  // Both sides are compared as plain integers.
  EXPECT_EQ(static_cast<std::uint32_t>(sequence.point), static_cast<std::uint32_t>(c.point));
  EXPECT_EQ(sequence.length, c.length);
  EXPECT_EQ(sequence.well_formed, c.well_formed);
}

// Every ill-formed case expects this code point, whatever its length.
constexpr char32_t R = U'\uFFFD';

// In "broken four", F0 9F is a valid start but C2 cannot continue it, so the ill-formed part is
// those two bytes and decoding stops before C2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8,
    testing::Values(
        // Well-formed, at the edges of each length and of each lead byte's range.
        DecodeCase{"ascii", "A\x80", U'A', 1, true}, DecodeCase{"nul", std::string_view("\0", 1), 0, 1, true},
        DecodeCase{"del", "\x7F", 0x7F, 1, true}, DecodeCase{"two smallest", "\xC2\x80", 0x80, 2, true},
        DecodeCase{"two largest", "\xDF\xBF", 0x7FF, 2, true},
        DecodeCase{"three smallest", "\xE0\xA0\x80", 0x800, 3, true},
        DecodeCase{"before surrogates", "\xED\x9F\xBF", 0xD7FF, 3, true},
        DecodeCase{"after surrogates", "\xEE\x80\x80", 0xE000, 3, true},
        DecodeCase{"replacement character", "\xEF\xBF\xBD", R, 3, true},
        DecodeCase{"three largest", "\xEF\xBF\xBF", 0xFFFF, 3, true},
        DecodeCase{"four smallest", "\xF0\x90\x80\x80", 0x10000, 4, true},
        DecodeCase{"emoji then more", "\xF0\x9F\x93\x96x", 0x1F4D6, 4, true},
        DecodeCase{"largest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        // Bytes that never start a sequence.
        DecodeCase{"lone continuation", "\x80\x80", R, 1, false}, DecodeCase{"last continuation", "\xBF", R, 1, false},
        DecodeCase{"overlong lead C0", "\xC0\xAF", R, 1, false},
        DecodeCase{"overlong lead C1", "\xC1\xBF", R, 1, false}, DecodeCase{"lead F5", "\xF5\x80\x80\x80", R, 1, false},
        DecodeCase{"lead FF", "\xFF", R, 1, false},
        // A second byte outside the lead's range: the lead alone is the ill-formed part.
        DecodeCase{"overlong three", "\xE0\x9F\xBF", R, 1, false}, DecodeCase{"surrogate", "\xED\xA0\x80", R, 1, false},
        DecodeCase{"overlong four", "\xF0\x8F\xBF\xBF", R, 1, false},
        DecodeCase{"past 10FFFF", "\xF4\x90\x80\x80", R, 1, false}, DecodeCase{"no continuation", "\xC3x", R, 1, false},
        // Truncated, by the end of the text or by a byte that does not continue it.
        DecodeCase{"ends after lead", "\xE2", R, 1, false}, DecodeCase{"ends in three", "\xE2\x82", R, 2, false},
        DecodeCase{"ends in four", "\xF0\x9F\x93", R, 3, false}, DecodeCase{"broken three", "\xE2\x82x", R, 2, false},
        DecodeCase{"broken four", "\xF0\x9F\xC2\xA9", R, 2, false},
        DecodeCase{"broken four late", "\xF4\x8F\xBF\xE2", R, 3, false}),
    test_support::named_by(&DecodeCase::name));

// Every scalar value's encoding reads back as itself, and a surrogate's never reads at all.
TEST(DecodeUtf8, ReadsEveryScalarValueBack) {
  // Surrogates are encoded with the same bit layout as other values, so the loop also proves the
  // decoder rejects them.
  for (char32_t point = 0; point <= 0x10FFFF; ++point) {
    std::string bytes;
    if (point < 0x80) {
      bytes = {static_cast<char>(point)};
    } else if (point < 0x800) {
      // For example, 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      bytes = {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F))};
    } else if (point < 0x10000) {
      bytes = {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
               static_cast<char>(0x80 | (point & 0x3F))};
    } else {
      // Shifting 0x10FFFF right by 18 gives 4, so the lead byte never exceeds F4.
      bytes = {static_cast<char>(0xF0 | (point >> 18)), static_cast<char>(0x80 | ((point >> 12) & 0x3F)),
               static_cast<char>(0x80 | ((point >> 6) & 0x3F)), static_cast<char>(0x80 | (point & 0x3F))};
    }
    const Utf8Sequence sequence = decode_utf8(bytes, 0);
    // A surrogate's lead is ED, and its second byte lies in A0 to BF, outside the range ED allows,
    // so only the lead is consumed.
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // Each assertion streams the point in hex, so a failure names the value that broke.
    ASSERT_EQ(sequence.well_formed, !surrogate) << std::hex << static_cast<std::uint32_t>(point);
    ASSERT_EQ(sequence.length, surrogate ? 1 : bytes.size()) << std::hex << static_cast<std::uint32_t>(point);
    ASSERT_EQ(static_cast<std::uint32_t>(sequence.point), static_cast<std::uint32_t>(surrogate ? R : point))
        << std::hex << static_cast<std::uint32_t>(point);
  }
}

}  // namespace
