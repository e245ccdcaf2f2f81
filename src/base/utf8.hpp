// Decoding one UTF-8 sequence, as Unicode defines well-formed UTF-8: no overlong form, no
// surrogate, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace vesperline {

struct Utf8Sequence {
  char32_t point;      // the code point; U+FFFD when ill-formed
  std::size_t length;  // bytes taken: the whole sequence, or the maximal ill-formed subsequence (at least 1)
  bool well_formed;
};

// The sequence that starts at `text[at]` (`at` < `text.size()`). When it is ill-formed, `length`
// is that of its maximal subpart: the longest start of a well-formed sequence found there, or the
// one byte when there is none, so that replacing each such part with U+FFFD follows Unicode's
// recommended practice.
constexpr Utf8Sequence decode_utf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  // The length, and the range of the second byte that excludes overlong forms, surrogates and
  // values past U+10FFFF; later bytes are any continuation byte.
  std::size_t length = 0;
  char32_t point = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {U'\uFFFD', 1, false};
  }
  std::size_t taken = 1;
  if (at + 1 < text.size() && byte(at + 1) >= low && byte(at + 1) <= high) {
    for (taken = 1; taken < length && at + taken < text.size() && (byte(at + taken) & 0xC0) == 0x80; ++taken) {
      point = (point << 6) | (byte(at + taken) & 0x3F);
    }
  }
  if (taken < length) return {U'\uFFFD', taken, false};
  return {point, length, true};
}

}  // namespace vesperline
