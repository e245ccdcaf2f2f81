/*
 * Checks diff_counts, which counts the characters added and removed between two texts of code
 * points before a deadline, against the least counts that a plain longest-common-subsequence table
 * gives. Fixed small cases, seeded random pairs, and unrelated or repetitive texts test the
 * counts. A passed or tight deadline tests what is counted when the search stops: equal ends are
 * still trimmed, the rest is counted whole, and the time stays bounded.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "history/char_diff.hpp"

using namespace vesperline::history;
using Clock = std::chrono::steady_clock;

namespace {

// Length of the longest common subsequence, by the quadratic table.
std::size_t lcs_length(std::u32string_view a, std::u32string_view b) {
  // One row of the table: row[j] is the common length of the part of a read so far and the first j
  // characters of b, and diagonal keeps the previous row's value at j - 1. For a = "ab" and b =
  // "b", row goes from [0,0] to row[1] = 0 + 1 = 1.
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (char32_t ca : a) {
    std::size_t diagonal = 0;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      row[j] = ca == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The fewest changes any diff can report, as {added, removed}: the characters of b outside a
// longest common subsequence, then those of a. For "The cat" to "The hat" the subsequence has 6
// characters, giving {1, 1}.
DiffCounts minimal(std::u32string_view a, std::u32string_view b) {
  auto common = static_cast<std::int64_t>(lcs_length(a, b));
  return {static_cast<std::int64_t>(b.size()) - common, static_cast<std::int64_t>(a.size()) - common};
}

// Each call gets a full DIFF_DEADLINE from now.
DiffCounts diff(std::u32string_view a, std::u32string_view b) {
  return diff_counts(a, b, Clock::now() + DIFF_DEADLINE);
}

// The length is drawn from 0 to max_length inclusive, and the letters run from 'a' to 'a' +
// alphabet - 1. Two or four letters make equal characters common.
std::u32string random_text(std::mt19937& random, std::size_t max_length, char32_t alphabet) {
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  std::uniform_int_distribution<char32_t> letter(0, alphabet - 1);
  std::u32string text(length(random), U'a');
  for (auto& c : text) c = U'a' + letter(random);
  return text;
}

}  // namespace

TEST(DiffCounts, SmallCases) {
  struct Case {
    std::u32string before, after;
    DiffCounts expected;
  };
  std::vector<Case> cases = {
      {U"", U"", {0, 0}},        {U"", U"hello", {5, 0}},
      {U"hello", U"", {0, 5}},   {U"same", U"same", {0, 0}},
      {U"abc", U"abXc", {1, 0}}, {U"The cat", U"The hat", {1, 1}},
      {U"x", U"abc", {3, 1}},    {U"\U0001F600 ok", U"ok \U0001F600", {2, 2}},
  };
  // The emoji is one char32_t, so "😀 ok" and "ok 😀" share only "ok", leaving two unmatched on each
  // side.
  for (const auto& c : cases) EXPECT_EQ(diff(c.before, c.after), c.expected);
}

TEST(DiffCounts, MatchesTheLongestCommonSubsequenceOnRandomTexts) {
  std::mt19937 random(20260301);
  for (int round = 0; round < 3000; ++round) {
    char32_t alphabet = round % 3 == 0 ? 2 : round % 3 == 1 ? 4 : 26;
    std::u32string a = random_text(random, 40, alphabet);
    std::u32string b = round % 4 == 0 ? a : random_text(random, 40, alphabet);
    // 'z' can already occur in a 26-letter text, so such a pair may also be equal.
    if (round % 4 == 0 && !b.empty()) b[random() % b.size()] = U'z';  // near-equal pairs too
    ASSERT_EQ(diff(a, b), minimal(a, b)) << round;
  }
}

TEST(DiffCounts, APassedDeadlineCountsTheUntrimmedStretchWhole) {
  std::u32string before = U"head abcdefgh tail";
  std::u32string after = U"head hgfedcbaX tail";
  // With the deadline already passed, "head " and " tail" are still trimmed and the middles are
  // counted whole: 9 added ("hgfedcbaX") and 8 removed ("abcdefgh"). The minimal counts would be 8
  // and 7.
  EXPECT_EQ(diff_counts(before, after, Clock::now() - std::chrono::seconds(1)), (DiffCounts{9, 8}));
  EXPECT_EQ(diff(before, after), minimal(before, after));
}

TEST(DiffCounts, HugeDifferentTextsStopNearTheDeadlineWithCounts) {
  std::mt19937 random(7);
  // One alphabet for both (texts with no character in common need no search); different first and
  // last characters, so the whole of each is left unresolved when the deadline passes.
  std::u32string a(300000, U'a'), b(300000, U'a');
  for (auto& c : a) c = U'a' + random() % 26;
  for (auto& c : b) c = U'a' + random() % 26;
  a.front() = a.back() = U'x';
  b.front() = b.back() = U'y';
  auto start = Clock::now();
  DiffCounts counts = diff(a, b);
  auto elapsed = Clock::now() - start;
  // Different ends leave nothing to trim, so the stopped search counts all 300000 characters of
  // each side. The timing shows that it ran to the deadline and stopped well within three seconds.
  EXPECT_EQ(counts, (DiffCounts{300000, 300000}));
  EXPECT_GE(elapsed, DIFF_DEADLINE);
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(DiffCounts, TextsWithoutACommonCharacterAreWhollyReplaced) {
  // With no shared character, the counts are the whole lengths: 3 added and 5 removed, then 3
  // Cyrillic letters added and 16 removed. The last case shares all but the two replaced letters.
  EXPECT_EQ(diff(U"abcab", U"xyz"), (DiffCounts{3, 5}));
  EXPECT_EQ(diff(U"the moor at dusk", U"\u0434\u043e\u043c"), (DiffCounts{3, 16}));
  EXPECT_EQ(diff(U"keep the moor", U"keep the m\u00f6\u00f6r"), (DiffCounts{2, 2}));
}

TEST(DiffCounts, RepetitiveTextsStayWithinTheDeadline) {
  // The shorter text nearly occurs in the longer one at every position.
  std::u32string longer = U"c" + std::u32string(200000, U'a') + U"d";
  std::u32string shorter = std::u32string(100000, U'a') + U"b";
  auto start = Clock::now();
  DiffCounts counts = diff(longer, shorter);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  // Whatever common part is found, removed minus added is the length difference, 200002 - 100001 =
  // 100001. 'b' never occurs in the longer text, so at least one character is added.
  EXPECT_EQ(counts.removed - counts.added, 100001);
  EXPECT_GE(counts.added, 1);
}
