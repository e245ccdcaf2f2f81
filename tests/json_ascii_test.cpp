#include "base/json_ascii.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vesperline {
namespace {

std::string library(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string ours(const std::string& text) {
  std::string out = "x";
  append_json_ascii(out, text);
  return out.substr(1);
}

TEST(JsonAscii, WritesWhatTheLibraryWritesWithEnsureAscii) {
  std::string every_byte;
  for (int c = 1; c < 0x80; ++c) every_byte += static_cast<char>(c);
  const std::vector<std::string> cases = {
      "",
      "plain words / slashes",
      every_byte,
      std::string("a\0b", 3),
      "caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x98quoted\xE2\x80\x99 \xE2\x80\xA8 \xEF\xBF\xBF",
      "wave \xF0\x9F\x8C\x8A and \xF4\x8F\xBF\xBF end",
      // Ill-formed: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
      "a\x80z",
      "cut \xE2\x80",
      "over \xC0\xAF long",
      "half \xED\xA0\x80 pair",
      "\xF5\x80\x80\x80 beyond",
  };
  for (const auto& text : cases) EXPECT_EQ(ours(text), library(text)) << library(text);
  // Appends after what the text already holds, which stays.
  std::string out = R"({"state":)";
  append_json_ascii(out, "\xC3\xA9");
  EXPECT_EQ(out, R"({"state":"\u00e9")");
  out = R"({"state":)";
  append_json_ascii(out, "\xC3");
  EXPECT_EQ(out, R"({"state":)" + library("\xC3"));
}

}  // namespace
}  // namespace vesperline
