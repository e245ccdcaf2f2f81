// Names of parameterised test cases that are the same in every build: the case's position and a
// short form of one of its texts (ASCII letters and digits kept, every other run of bytes as one
// "_"). A case without a name would be shown by value, and a struct shows as its bytes, pointers
// included.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vesperline::test_support {

inline std::string case_name(std::size_t index, std::string_view text) {
  constexpr std::size_t LONGEST_TEXT = 32;
  std::string name = fmt::format("{:02}", index);
  const std::size_t end = name.size() + 1 + LONGEST_TEXT;
  bool gap = true;
  for (char c : text) {
    if (name.size() >= end) break;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P: each case is named by its index and the text
// `text_of` takes from it (a member pointer or a function of the case).
template <class TextOf>
auto named_by(TextOf text_of) {
  return [text_of](const auto& info) { return case_name(info.index, std::invoke(text_of, info.param)); };
}

}  // namespace vesperline::test_support
