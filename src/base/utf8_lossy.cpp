/*
 * Rebuilds the bytes as UTF-8 by walking them with decode_utf8: well-formed sequences are copied,
 * each ill-formed subpart becomes one U+FFFD.
 */
#include "base/utf8_lossy.hpp"

#include "base/utf8.hpp"

namespace vesperline {

std::string utf8_lossy(std::string_view bytes) {
  static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = decode_utf8(bytes, i);
    if (sequence.well_formed) {
      out.append(bytes.substr(i, sequence.length));
    } else {
      out.append(REPLACEMENT);
    }
    // The length is at least one, so the walk always advances.
    i += sequence.length;
  }
  return out;
}

}  // namespace vesperline
