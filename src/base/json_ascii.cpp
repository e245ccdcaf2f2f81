#include "base/json_ascii.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "base/ascii.hpp"
#include "base/byte_words.hpp"
#include "base/utf8.hpp"

namespace vesperline {
namespace {

void append_unit(std::string& out, std::uint32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex_digit(unit >> shift);
}

// Whether all eight bytes of `word` are copied as they stand in either form: none is a control
// character, a quote, a backslash, or from 0x7F up. (The test may take a plain byte for one that
// is not, never the other way; such a byte is then looked at alone.)
bool plain_word(std::uint64_t word) {
  using namespace byte_words;
  return (any_control(word) | (word & HIGHS) | any_equal(word, '"') | any_equal(word, '\\') | any_equal(word, 0x7F)) ==
         0;
}

// Both forms in one walk, plain runs copied whole: with `ascii` every character from U+007F up is
// escaped; without it, well-formed UTF-8 (U+007F included) is copied as it stands.
void append_literal(std::string& out, std::string_view text, bool ascii) {
  const std::size_t start = out.size();
  out.reserve(start + text.size() + 2);
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Plain text goes eight bytes at a step.
    if (std::uint64_t word; i + 8 <= text.size() && (std::memcpy(&word, text.data() + i, 8), plain_word(word))) {
      i += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && (c < 0x7F || (c == 0x7F && !ascii))) {
      ++i;
      continue;
    }
    Utf8Sequence decoded{};
    if (c >= 0x80) {
      decoded = decode_utf8(text, i);
      if (!decoded.well_formed) {
        // Ill-formed: written by the library, whose replacement rules the reply has always had.
        out.resize(start);
        out += nlohmann::json(std::string(text)).dump(-1, ' ', ascii, nlohmann::json::error_handler_t::replace);
        return;
      }
      if (!ascii) {
        i += decoded.length;
        continue;
      }
    }
    out.append(text.data() + run, i - run);
    std::size_t length = 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x80) {
          append_unit(out, c);
          break;
        }
        if (decoded.point < 0x10000) {
          append_unit(out, decoded.point);
        } else {
          append_unit(out, 0xD800 + ((decoded.point - 0x10000) >> 10));
          append_unit(out, 0xDC00 + ((decoded.point - 0x10000) & 0x3FF));
        }
        length = decoded.length;
    }
    i += length;
    run = i;
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

}  // namespace

void append_json_ascii(std::string& out, std::string_view text) { append_literal(out, text, true); }

void append_json_text(std::string& out, std::string_view text) { append_literal(out, text, false); }

}  // namespace vesperline
