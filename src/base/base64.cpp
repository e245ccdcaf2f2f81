#include "base/base64.hpp"

#include <fmt/format.h>

#include <array>

namespace vesperline {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t INVALID = 0xFF;
constexpr char PAD = '=';

constexpr std::array<std::uint8_t, 256> make_decode_table() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = INVALID;
  for (std::size_t i = 0; i < ALPHABET.size(); ++i)
    table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr auto DECODE = make_decode_table();

std::uint8_t symbol_value(char c) { return DECODE[static_cast<unsigned char>(c)]; }

std::unexpected<std::string> invalid_symbol(std::size_t offset, char c) {
  return fail(
      fmt::format("Invalid symbol {}, offset {}.", static_cast<unsigned>(static_cast<unsigned char>(c)), offset));
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(ALPHABET[(n >> 18) & 63]);
    out.push_back(ALPHABET[(n >> 12) & 63]);
    out.push_back(ALPHABET[(n >> 6) & 63]);
    out.push_back(ALPHABET[n & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    out.push_back(ALPHABET[(n >> 18) & 63]);
    out.push_back(ALPHABET[(n >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out.push_back(ALPHABET[(n >> 18) & 63]);
    out.push_back(ALPHABET[(n >> 12) & 63]);
    out.push_back(ALPHABET[(n >> 6) & 63]);
    out.push_back(PAD);
  }
  return out;
}

// The input is read as complete quads followed by a final group of one to four symbols, which
// alone may carry padding. Errors are reported in this order: a stray last byte of an input one
// symbol past a quad boundary, the first bad symbol of the complete quads, then the final group.
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  const std::size_t length = text.size();
  const std::size_t remainder = length % 4;
  if (remainder == 1) {
    char last = text[length - 1];
    if (last != PAD && symbol_value(last) == INVALID) return invalid_symbol(length - 1, last);
  }
  std::size_t quads_end = length - remainder;
  if (remainder == 0) quads_end = quads_end >= 4 ? quads_end - 4 : 0;

  std::vector<std::uint8_t> out;
  out.reserve(length / 4 * 3 + 3);
  for (std::size_t i = 0; i < quads_end; i += 4) {
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint8_t v = symbol_value(text[i + k]);
      if (v == INVALID) return invalid_symbol(i + k, text[i + k]);
      n = (n << 6) | v;
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(n));
  }

  // The final group.
  std::array<std::uint8_t, 4> symbols{};
  std::size_t symbol_count = 0;
  std::size_t padding_count = 0;
  std::size_t first_padding = 0;
  char last_symbol = 0;
  for (std::size_t i = quads_end; i < length; ++i) {
    const char c = text[i];
    const std::size_t index = i - quads_end;
    if (c == PAD) {
      // Padding may only follow two or three symbols.
      if (index < 2) return invalid_symbol(i, c);
      if (padding_count == 0) first_padding = i;
      ++padding_count;
      continue;
    }
    // A symbol after padding: the first padding byte is the culprit.
    if (padding_count > 0) return invalid_symbol(first_padding, PAD);
    std::uint8_t v = symbol_value(c);
    if (v == INVALID) return invalid_symbol(i, c);
    last_symbol = c;
    symbols[symbol_count++] = v;
  }
  if (length > 0 && symbol_count < 2) return fail(fmt::format("Invalid input length: {}", quads_end + symbol_count));
  if ((padding_count + symbol_count) % 4 != 0) return fail("Invalid padding");

  const std::size_t byte_count = symbol_count * 6 / 8;
  std::uint32_t n = (std::uint32_t{symbols[0]} << 26) | (std::uint32_t{symbols[1]} << 20) |
                    (std::uint32_t{symbols[2]} << 14) | (std::uint32_t{symbols[3]} << 8);
  // Bits the last symbol carries beyond the decoded bytes must be zero.
  const std::uint32_t unused = byte_count == 0 ? ~std::uint32_t{0} : (~std::uint32_t{0} >> (byte_count * 8));
  if ((n & unused) != 0) {
    return fail(fmt::format("Invalid last symbol {}, offset {}.",
                            static_cast<unsigned>(static_cast<unsigned char>(last_symbol)),
                            quads_end + symbol_count - 1));
  }
  for (std::size_t k = 0; k < byte_count; ++k) out.push_back(static_cast<std::uint8_t>(n >> (24 - 8 * k)));
  return out;
}

}  // namespace vesperline
