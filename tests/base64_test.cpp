/*
 * Checks base64_decode against a table of inputs, each either decoding to given bytes or failing
 * with an exact error text. It also checks base64_encode against fixed outputs and round-trips
 * every length from 0 to 769 bytes. Decode cases are named after their input through named_by.
 */
#include "base/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.hpp"

using namespace vesperline;

namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// error and decoded exclude each other: a case with an error expects failure with exactly that
// text and leaves decoded null.
struct DecodeCase {
  const char* input;
  const char* error;  // nullptr: decodes to `decoded`
  const char* decoded;
};

class Base64Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, AcceptsOnlyStrictPaddedBase64) {
  const auto& c = GetParam();
  auto result = base64_decode(c.input);
  if (c.error) {
    ASSERT_FALSE(result) << "input: " << c.input;
    EXPECT_EQ(result.error(), c.error) << "input: " << c.input;
  } else {
    // The streamed error() is evaluated only when the assertion fails, so it is read only from a
    // failed result.
    ASSERT_TRUE(result) << "input: " << c.input << " error: " << result.error();
    EXPECT_EQ(*result, bytes_of(c.decoded));
  }
}

// In the error texts the number after symbol is the byte's decimal value and offset its index in
// the input: in "QQ=A" the '=' at index 2 is followed by data. One symbol past whole quads is a
// length error; two or three without padding, as in "QUJDQUI", a padding error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    testing::Values(DecodeCase{"", nullptr, ""}, DecodeCase{"QQ==", nullptr, "A"}, DecodeCase{"QUI=", nullptr, "AB"},
                    DecodeCase{"QUJD", nullptr, "ABC"}, DecodeCase{"QUJDRA==", nullptr, "ABCD"},
                    DecodeCase{"+/+/", nullptr, "\xfb\xff\xbf"},
                    // Missing or misplaced padding.
                    DecodeCase{"QQ", "Invalid padding", nullptr}, DecodeCase{"QUI", "Invalid padding", nullptr},
                    DecodeCase{"QQ=", "Invalid padding", nullptr}, DecodeCase{"QUJDQUI", "Invalid padding", nullptr},
                    DecodeCase{"Q===", "Invalid symbol 61, offset 1.", nullptr},
                    DecodeCase{"====", "Invalid symbol 61, offset 0.", nullptr},
                    DecodeCase{"QQ=A", "Invalid symbol 61, offset 2.", nullptr},
                    DecodeCase{"QUJD====", "Invalid symbol 61, offset 4.", nullptr},
                    DecodeCase{"QQ==QUJD", "Invalid symbol 61, offset 2.", nullptr},
                    DecodeCase{"QUJD=", "Invalid symbol 61, offset 4.", nullptr},
                    // One symbol past a quad.
                    DecodeCase{"Q", "Invalid input length: 1", nullptr},
                    DecodeCase{"QUJDQ", "Invalid input length: 5", nullptr},
                    // Bytes outside the alphabet: white space, line breaks, URL-safe symbols.
                    DecodeCase{"QUJD\n", "Invalid symbol 10, offset 4.", nullptr},
                    DecodeCase{"QU JD", "Invalid symbol 32, offset 2.", nullptr},
                    DecodeCase{"QUJD\nQUJD", "Invalid symbol 10, offset 4.", nullptr},
                    DecodeCase{"Q\nJDQUJD\n", "Invalid symbol 10, offset 8.", nullptr},
                    DecodeCase{"QU-_", "Invalid symbol 45, offset 2.", nullptr},
                    DecodeCase{"QUJD\xc3\xa9", "Invalid symbol 195, offset 4.", nullptr},
                    // Unused bits of the last symbol must be zero.
                    DecodeCase{"QR==", "Invalid last symbol 82, offset 1.", nullptr},
                    DecodeCase{"QUJ=", "Invalid last symbol 74, offset 2.", nullptr},
                    DecodeCase{"QUJDQUJ=", "Invalid last symbol 74, offset 6.", nullptr}),
    test_support::named_by(&DecodeCase::input));

// One, two and three bytes give two, three and four symbols padded to a quad, the same pairs the
// decode table accepts.
TEST(Base64Encode, PadsToWholeQuads) {
  EXPECT_EQ(base64_encode(bytes_of("")), "");
  EXPECT_EQ(base64_encode(bytes_of("A")), "QQ==");
  EXPECT_EQ(base64_encode(bytes_of("AB")), "QUI=");
  EXPECT_EQ(base64_encode(bytes_of("ABC")), "QUJD");
  EXPECT_EQ(base64_encode(bytes_of("\xfb\xff\xbf")), "+/+/");
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
  std::vector<std::uint8_t> bytes;
  // The vector holds i bytes when encoded, so lengths 0 to 769 are covered, and with them each
  // remainder modulo 3 and so each padding form.
  for (int i = 0; i < 256 * 3 + 2; ++i) {
    auto encoded = base64_encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    auto decoded = base64_decode(encoded);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(*decoded, bytes);
    // 7 is odd and so coprime to 256: any 256 consecutive i give every byte value once; i = 40
    // gives 283, stored as 27.
    bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
  }
}

}  // namespace
