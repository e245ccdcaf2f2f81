#include "history/plain_text.hpp"

#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace vesperline::history {
namespace {

// Decodes one scalar value at `at`, moving `at` past it; malformed input yields U+FFFD and one byte.
char32_t decode_one(std::string_view text, std::size_t& at) {
  const Utf8Sequence sequence = decode_utf8(text, at);
  at += sequence.well_formed ? sequence.length : 1;
  return sequence.point;
}

// The White_Space property of Unicode.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Pass 1: every less-than sign becomes a space and opens a tag; a greater-than sign closes it.
std::string drop_tags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inside = false;
  for (char c : text) {
    if (c == '<') {
      out.push_back(' ');
      inside = true;
    } else if (c == '>' && inside) {
      inside = false;
    } else if (!inside) {
      out.push_back(c);
    }
  }
  return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t found = text.find(from);
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (; found != std::string::npos; found = text.find(from, done)) {
    out.append(text, done, found - done).append(to);
    done = found + from.size();
  }
  out.append(text, done);
  text = std::move(out);
}

// Pass 2: six entities, one after the other, the ampersand last.
void decode_entities(std::string& text) {
  if (text.find('&') == std::string::npos) return;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ENTITIES = {{
      {"&nbsp;", " "},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&#39;", "'"},
      {"&amp;", "&"},
  }};
  for (auto [from, to] : ENTITIES) replace_all(text, from, to);
}

// Pass 3: runs of white space become one space; no space at either end.
std::string collapse_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    char32_t c = decode_one(text, at);
    if (is_white_space(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    out.append(text.substr(start, at - start));
  }
  return out;
}

}  // namespace

std::string plain_text(std::string_view text) {
  std::string untagged = drop_tags(text);
  decode_entities(untagged);
  return collapse_white_space(untagged);
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    decode_one(text, at);
    ++count;
  }
  return count;
}

std::u32string characters_of(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) out.push_back(decode_one(text, at));
  return out;
}

}  // namespace vesperline::history
