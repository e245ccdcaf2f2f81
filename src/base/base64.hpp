// Standard base64 (RFC 4648 alphabet, "=" padding): the encoder used for pictures and dropped
// files sent to the page, and the strict decoder used for pictures and PDFs the page sends. The decoder's error
// texts are part of the host's interface.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vesperline {

// The bytes in standard base64 with "=" padding, no line breaks.
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Decodes strict standard base64: padding required, no white space, and the unused low bits of
// the last symbol zero. Fails with "Invalid symbol {byte}, offset {offset}.",
// "Invalid last symbol {byte}, offset {offset}.", "Invalid input length: {length}" or
// "Invalid padding" (bytes as decimal values, offsets counted from the start of `text`).
Result<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace vesperline
