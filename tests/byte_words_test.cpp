// The eight-bytes-at-once tests against the same questions asked of each byte alone: for every
// byte value at every place in the word, among neighbours that are plain, high, control bytes or
// the byte itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "base/byte_words.hpp"

namespace {

using namespace vesperline::byte_words;

std::uint64_t word_of(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes.data(), 8);
  return word;
}

TEST(ByteWords, AnswerAsEachByteAlone) {
  const std::uint8_t neighbours[] = {'a', 0x20, 0x80, 0xFF, 0x1F, 0x00};
  const std::uint8_t sought[] = {'"', '\\', 0x7F, 0x00, 0xFF};
  for (std::uint8_t neighbour : neighbours) {
    for (int place = 0; place < 8; ++place) {
      for (int value = 0; value < 256; ++value) {
        std::array<std::uint8_t, 8> bytes;
        bytes.fill(neighbour);
        bytes[place] = static_cast<std::uint8_t>(value);
        const std::uint64_t word = word_of(bytes);
        bool control = false;
        for (std::uint8_t b : bytes) control = control || b < 0x20;
        ASSERT_EQ(any_control(word) != 0, control) << int(neighbour) << " " << place << " " << value;
        for (std::uint8_t byte : sought) {
          bool equal = false;
          for (std::uint8_t b : bytes) equal = equal || b == byte;
          ASSERT_EQ(any_equal(word, byte) != 0, equal)
              << int(neighbour) << " " << place << " " << value << " " << int(byte);
        }
      }
    }
  }
}

}  // namespace
