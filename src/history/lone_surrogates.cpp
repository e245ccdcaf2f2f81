#include "history/lone_surrogates.hpp"

#include "base/ascii.hpp"

namespace vesperline::history {
namespace {

// The value of four hexadecimal digits at `at`, if there are four.
std::optional<unsigned> hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = hex_value(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

bool is_high_surrogate(std::optional<unsigned> unit) { return unit && *unit >= 0xD800 && *unit <= 0xDBFF; }
bool is_low_surrogate(std::optional<unsigned> unit) { return unit && *unit >= 0xDC00 && *unit <= 0xDFFF; }

}  // namespace

// Backslashes appear only inside strings in JSON, so the escapes are found by walking them in
// order.
std::optional<std::string> replace_lone_surrogates(std::string_view text) {
  std::optional<std::string> repaired;
  std::size_t copied = 0;
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    if (at + 1 >= text.size() || text[at + 1] != 'u') {
      at += 2;
      continue;
    }
    auto unit = hex4(text, at + 2);
    if (is_high_surrogate(unit) && text.substr(at + 6, 2) == "\\u" && is_low_surrogate(hex4(text, at + 8))) {
      at += 12;
      continue;
    }
    if (!is_high_surrogate(unit) && !is_low_surrogate(unit)) {
      at += 2;
      continue;
    }
    if (!repaired) repaired.emplace().reserve(text.size());
    repaired->append(text.substr(copied, at - copied)).append("\\uFFFD");
    at += 6;
    copied = at;
  }
  if (repaired) repaired->append(text.substr(copied));
  return repaired;
}

}  // namespace vesperline::history
