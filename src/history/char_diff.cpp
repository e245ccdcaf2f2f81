/*
 * Counts inserted and deleted characters between two texts. Each step trims the common prefix and
 * suffix, then settles easy cases at once: one side empty, one text inside the other, a single
 * leftover character, or no shared character. Anything else goes to bisect, which finds a Myers
 * middle snake and recurses on both halves through split. One Differ adds up the counts across the
 * recursion and reuses its two diagonal vectors, and bisect checks the shared deadline once per
 * edit distance step.
 */
#include "history/char_diff.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace vesperline::history {
namespace {

using Clock = std::chrono::steady_clock;
using Text = std::u32string_view;

// Whether `needle` occurs in `haystack`, in time linear in both (Knuth–Morris–Pratt), so that a
// repetitive text cannot make the search outlast the deadline.
bool contains(Text haystack, Text needle) {
  // The border table holds, for each needle position, the length of the longest proper prefix that
  // is also a suffix up to there; for "abab" it is 0, 0, 1, 2, so a mismatch falls back to a
  // shorter partial match instead of restarting.
  if (needle.empty()) return true;
  std::vector<std::size_t> border(needle.size(), 0);
  for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
    while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
    if (needle[i] == needle[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = 0, k = 0; i < haystack.size(); ++i) {
    while (k > 0 && haystack[i] != needle[k]) k = border[k - 1];
    if (haystack[i] == needle[k]) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

// Whether no character occurs in both texts: then nothing can be kept, and the whole of each is the
// change.
bool share_no_character(Text a, Text b) {
  const Text& shorter = a.size() < b.size() ? a : b;
  const Text& longer = a.size() < b.size() ? b : a;
  // The set is built from the shorter text, so its size is bounded by that text.
  std::unordered_set<char32_t> seen(shorter.begin(), shorter.end());
  return std::none_of(longer.begin(), longer.end(), [&](char32_t c) { return seen.contains(c); });
}

class Differ {
 public:
  explicit Differ(Clock::time_point deadline) : deadline_(deadline) {}

  DiffCounts counts() const { return counts_; }

  void diff(Text a, Text b) {
    // Example: "cat" to "cart" shares the prefix "ca", leaving "t" and "rt"; the shared suffix "t"
    // then leaves "" and "r", so replace(0, 1) counts one added character.
    std::size_t prefix = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    a.remove_prefix(prefix);
    b.remove_prefix(prefix);
    std::size_t suffix = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin();
    a.remove_suffix(suffix);
    b.remove_suffix(suffix);
    if (a.empty() || b.empty()) return replace(a.size(), b.size());

    // One text inside the other: the rest of the longer one is the whole change.
    const Text& longer = a.size() > b.size() ? a : b;
    const Text& shorter = a.size() > b.size() ? b : a;
    const bool inside = contains(longer, shorter);
    // A single leftover character not found in the longer text cannot be kept, so both sides count
    // whole: "x" against "yz" gives removed 1, added 2.
    if (inside || shorter.size() == 1) {
      std::size_t common = inside ? shorter.size() : 0;
      return replace(a.size() - common, b.size() - common);
    }
    if (share_no_character(a, b)) return replace(a.size(), b.size());
    bisect(a, b);
  }

 private:
  void replace(std::size_t removed, std::size_t added) {
    counts_.removed += static_cast<std::int64_t>(removed);
    counts_.added += static_cast<std::int64_t>(added);
  }

  // Finds the middle snake of the forward and reverse searches and solves both halves apart;
  // past the deadline (or with nothing in common) the whole stretch is a replacement.
  void bisect(Text a, Text b) {
    const long n = static_cast<long>(a.size());
    const long m = static_cast<long>(b.size());
    // Both vectors are indexed by diagonal k (x minus y) shifted by offset, so negative diagonals
    // map to non-negative indexes; the reverse search measures x and y from the ends of both
    // texts.
    const long max_d = (n + m + 1) / 2;
    const long offset = max_d;
    const long length = 2 * max_d;
    forward_.assign(length, -1);
    reverse_.assign(length, -1);
    forward_[offset + 1] = 0;
    reverse_[offset + 1] = 0;
    const long delta = n - m;
    // With an odd length difference the two paths can first meet during a forward step, and with
    // an even one during a reverse step, so overlap is checked only in that pass.
    const bool front = delta % 2 != 0;
    long k1_start = 0, k1_end = 0, k2_start = 0, k2_end = 0;
    for (long d = 0; d < max_d; ++d) {
      if (Clock::now() > deadline_) break;
      for (long k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
        const long k1_at = offset + k1;
        long x1 = (k1 == -d || (k1 != d && forward_[k1_at - 1] < forward_[k1_at + 1])) ? forward_[k1_at + 1]
                                                                                       : forward_[k1_at - 1] + 1;
        long y1 = x1 - k1;
        while (x1 < n && y1 < m && a[x1] == b[y1]) ++x1, ++y1;
        forward_[k1_at] = x1;
        // A path that ran past the right or bottom edge narrows the range of diagonals searched in
        // later rounds.
        if (x1 > n) {
          k1_end += 2;
        } else if (y1 > m) {
          k1_start += 2;
        } else if (front) {
          const long k2_at = offset + delta - k1;
          if (k2_at >= 0 && k2_at < length && reverse_[k2_at] != -1 && x1 >= n - reverse_[k2_at]) {
            return split(a, b, x1, y1);
          }
        }
      }
      for (long k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
        const long k2_at = offset + k2;
        long x2 = (k2 == -d || (k2 != d && reverse_[k2_at - 1] < reverse_[k2_at + 1])) ? reverse_[k2_at + 1]
                                                                                       : reverse_[k2_at - 1] + 1;
        long y2 = x2 - k2;
        while (x2 < n && y2 < m && a[n - x2 - 1] == b[m - y2 - 1]) ++x2, ++y2;
        reverse_[k2_at] = x2;
        if (x2 > n) {
          k2_end += 2;
        } else if (y2 > m) {
          k2_start += 2;
        } else if (!front) {
          const long k1_at = offset + delta - k2;
          if (k1_at >= 0 && k1_at < length && forward_[k1_at] != -1) {
            const long x1 = forward_[k1_at];
            const long y1 = offset + x1 - k1_at;
            if (x1 >= n - x2) return split(a, b, x1, y1);
          }
        }
      }
    }
    replace(a.size(), b.size());
  }

  // Both halves are counted into the same counts_. The recursive calls overwrite forward_ and
  // reverse_, which the caller no longer reads because it returns right after split.
  void split(Text a, Text b, long x, long y) {
    diff(a.substr(0, x), b.substr(0, y));
    diff(a.substr(x), b.substr(y));
  }

  Clock::time_point deadline_;
  DiffCounts counts_;
  std::vector<long> forward_;
  std::vector<long> reverse_;
};

}  // namespace

// Counts start at zero because each call makes its own Differ. The deadline is a fixed point in
// time, so callers can share it across several texts.
DiffCounts diff_counts(std::u32string_view before, std::u32string_view after, Clock::time_point deadline) {
  Differ differ(deadline);
  differ.diff(before, after);
  return differ.counts();
}

}  // namespace vesperline::history
