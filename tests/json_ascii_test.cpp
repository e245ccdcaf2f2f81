#include "base/json_ascii.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vesperline {
namespace {

std::string library(const std::string& text, bool ascii) {
  return nlohmann::json(text).dump(-1, ' ', ascii, nlohmann::json::error_handler_t::replace);
}

std::string ours(const std::string& text, bool ascii) {
  std::string out = "x";
  (ascii ? append_json_ascii : append_json_text)(out, text);
  return out.substr(1);
}

std::vector<std::string> texts() {
  std::string every_byte;
  for (int c = 1; c < 0x80; ++c) every_byte += static_cast<char>(c);
  return {
      "",
      "plain words / slashes",
      every_byte,
      std::string("a\0b", 3),
      "caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x98quoted\xE2\x80\x99 \xE2\x80\xA8 \xEF\xBF\xBF",
      "wave \xF0\x9F\x8C\x8A and \xF4\x8F\xBF\xBF end",
      "\x7F\xC3\xA9\"\\\n",
      // Ill-formed: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
      "a\x80z",
      "cut \xE2\x80",
      "over \xC0\xAF long",
      "half \xED\xA0\x80 pair",
      "\xF5\x80\x80\x80 beyond",
  };
}

// Every character that is not copied as it stands, at every place of a run of plain text long
// enough to be read a word at a time, and plain bytes close to them.
std::vector<std::string> texts_in_runs() {
  std::vector<std::string> specials = {"\"", "\\", "\x7F", "\xC3\xA9", "\xE2\x80\x94", "\xF0\x9F\x8C\x8A", "\xC3", "!",
                                       "#",  "[",  "]",    "~"};
  for (char c = 0; c < 0x20; ++c) specials.emplace_back(1, c);
  std::vector<std::string> out;
  for (const auto& special : specials) {
    for (std::size_t at = 0; at < 17; ++at) out.push_back(std::string(at, 'a') + special + std::string(20 - at, 'z'));
  }
  return out;
}

class JsonLiteral : public testing::TestWithParam<bool> {};

TEST_P(JsonLiteral, WritesWhatTheLibraryWrites) {
  const bool ascii = GetParam();
  for (const auto& text : texts()) EXPECT_EQ(ours(text, ascii), library(text, ascii)) << library(text, ascii);
  for (const auto& text : texts_in_runs()) EXPECT_EQ(ours(text, ascii), library(text, ascii)) << library(text, ascii);
}

TEST_P(JsonLiteral, AppendsAfterWhatTheTextHolds) {
  const bool ascii = GetParam();
  std::string out = R"({"state":)";
  (ascii ? append_json_ascii : append_json_text)(out, "\xC3\xA9");
  EXPECT_EQ(out, ascii ? R"({"state":"\u00e9")" : "{\"state\":\"\xC3\xA9\"");
  out = R"({"state":)";
  (ascii ? append_json_ascii : append_json_text)(out, "\xC3");
  EXPECT_EQ(out, R"({"state":)" + library("\xC3", ascii));
}

INSTANTIATE_TEST_SUITE_P(Forms, JsonLiteral, testing::Bool(),
                         [](const auto& info) { return info.param ? "EnsureAscii" : "Utf8Kept"; });

}  // namespace
}  // namespace vesperline
