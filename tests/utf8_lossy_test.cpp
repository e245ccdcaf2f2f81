/*
 * Checks utf8_lossy on a table of byte strings. Well-formed text, including multibyte sequences,
 * passes through unchanged. Each maximal ill-formed part is replaced by exactly one UTF-8
 * replacement character.
 */
#include "base/utf8_lossy.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

using namespace vesperline;

namespace {

struct LossyCase {
  std::string_view bytes;
  std::string_view text;
};

class Utf8Lossy : public testing::TestWithParam<LossyCase> {};

TEST_P(Utf8Lossy, ReplacesEachMaximalIllFormedPartOnce) { EXPECT_EQ(utf8_lossy(GetParam().bytes), GetParam().text); }

constexpr std::string_view R = "\xEF\xBF\xBD";

// A truncated sequence such as E2 82 is one part, so it gives one replacement. Bytes that no valid
// sequence can reach are replaced one by one: C0 AF gives two, and the surrogate ED A0 80 gives
// three. Each case is named by its input bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Lossy,
    testing::Values(LossyCase{"plain /path", "plain /path"},
                    LossyCase{"caf\xc3\xa9 \xf0\x9f\x93\x96", "caf\xc3\xa9 \xf0\x9f\x93\x96"},
                    LossyCase{"caf\xe9", "caf\xEF\xBF\xBD"}, LossyCase{"\xe2\x82", "\xEF\xBF\xBD"},
                    LossyCase{"\xe2\x82"
                              "a",
                              "\xEF\xBF\xBD"
                              "a"},
                    LossyCase{"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    LossyCase{"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    LossyCase{"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    LossyCase{"\xf0\x9f\x93", "\xEF\xBF\xBD"}, LossyCase{"\x80x\xff", "\xEF\xBF\xBDx\xEF\xBF\xBD"}),
    test_support::named_by(&LossyCase::bytes));

}  // namespace
