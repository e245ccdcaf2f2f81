/*
 * Tests HeldText, which rebuilds a text from pieces named by keys. Each call lists every key in
 * order and sends only the pieces changed since the base call it names; the other pieces come from
 * the call held. A refused call leaves nothing held, and keys_from_lines splits a key list on
 * newlines.
 */
#include "shell/held_text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vesperline::shell {
namespace {

// Takes base first, but the braces fill the aggregate as keys, changed pieces by position, this
// call's name, then base. Call and base are both strings, so swapping them would still compile.
TextPieces pieces(std::string base, std::string call, std::vector<std::string> keys,
                  std::map<std::size_t, std::string> changed) {
  return {std::move(keys), std::move(changed), std::move(call), std::move(base)};
}

TEST(HeldText, FillsThePiecesLeftOutFromTheCallHeld) {
  HeldText held;
  EXPECT_EQ(held.compose(pieces("", "p-1", {"{", "t", "n#0", "n#1", "}"},
                                {{0, "{"}, {1, R"("t":"Salt","n":[)"}, {2, "1"}, {3, ",2]"}, {4, "}"}})),
            R"({"t":"Salt","n":[1,2]})");
  // Unchanged pieces come from the call held, under their keys.
  EXPECT_EQ(held.compose(pieces("p-1", "p-2", {"{", "t", "n#0", "n#1", "}"}, {{1, R"("t":"Salt Road","n":[)"}})),
            R"({"t":"Salt Road","n":[1,2]})");
  // Wherever the new call puts them; a piece it no longer lists is gone.
  EXPECT_EQ(held.compose(pieces("p-2", "p-3", {"n#1", "{", "}"}, {})), ",2]{}");
  // Refused because p-3 dropped "t", so the call held has no piece under that key.
  EXPECT_EQ(held.compose(pieces("p-3", "p-4", {"{", "t"}, {})), std::nullopt);
  EXPECT_EQ(held.compose(pieces("", "q-1", {}, {})), "");
}

TEST(HeldText, RefusesWhatItDoesNotHoldAndThenHoldsNothing) {
  struct Case {
    const char* what;
    TextPieces sent;
  };
  const std::vector<Case> cases = {
      {"a base other than the call held", pieces("p-0", "p-2", {"a"}, {})},
      {"no base, with a piece left out", pieces("", "p-2", {"a", "b"}, {{1, "B"}})},
      {"a key the call held did not have", pieces("p-1", "p-2", {"a", "c"}, {{0, "A"}})},
  };
  for (const auto& c : cases) {
    HeldText held;
    ASSERT_TRUE(held.compose(pieces("", "p-1", {"a", "b"}, {{0, "A"}, {1, "B"}})));
    EXPECT_EQ(held.compose(c.sent), std::nullopt) << c.what;
    // Refused once, the held pieces are gone: only a call that sends every piece goes through.
    EXPECT_EQ(held.compose(pieces("p-1", "p-3", {"b"}, {})), std::nullopt) << c.what;
    // After the refusal, a call with no base must send each piece it lists; here the piece at
    // position 0, under key "b", is "b2".
    EXPECT_EQ(held.compose(pieces("", "p-4", {"b"}, {{0, "b2"}})), "b2") << c.what;
  }
}

TEST(HeldText, KeysCrossOnePerLine) {
  EXPECT_EQ(keys_from_lines(""), std::vector<std::string>{});
  EXPECT_EQ(keys_from_lines("{"), std::vector<std::string>{"{"});
  EXPECT_EQ(keys_from_lines("{\n\"notes\"#0\n\n}"), (std::vector<std::string>{"{", "\"notes\"#0", "", "}"}));
  EXPECT_EQ(keys_from_lines("a\n"), (std::vector<std::string>{"a", ""}));
}

}  // namespace
}  // namespace vesperline::shell
