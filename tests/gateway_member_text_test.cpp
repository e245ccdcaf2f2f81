/*
 * Checks member_text against a table of JSON object texts, each paired with the raw text of its
 * top-level "request" member or with none. The cases cover strings holding brackets and quotes, a
 * repeated key where the last one wins, a key written with an escape, nested and near-miss keys,
 * and a non-object.
 */
#include <gtest/gtest.h>

#include <optional>

#include "lib/command_args.hpp"

using namespace vesperline;

namespace {

struct MemberCase {
  const char* object;
  // The text is nullopt when no top-level member is named "request".
  std::optional<std::string_view> text;
};

// The raw text of `request` in valid JSON object texts.
const MemberCase MEMBER_CASES[] = {
    {R"({"request": {"a": 1}})", R"({"a": 1})"},
    {R"({ "path" : "x" , "request" :[1, "]", {"}": "\""}] })", R"([1, "]", {"}": "\""}])"},
    {R"({"request": -1.5e3, "b": 2})", "-1.5e3"},
    {R"({"request": null})", "null"},
    {R"({"request": "a \"quoted\" } text"})", R"("a \"quoted\" } text")"},
    {R"({"request": 1, "request": {"last": true}})", R"({"last": true})"},
    {R"({"re\u0071uest": true})", "true"},
    {R"({"nested": {"request": 1}})", std::nullopt},
    {R"({"requests": 1, "Request": 2})", std::nullopt},
    {R"(["request", 1])", std::nullopt},
    {"{}", std::nullopt},
};

TEST(MemberText, FindsTheLastTopLevelMember) {
  for (const MemberCase& c : MEMBER_CASES) EXPECT_EQ(member_text(c.object, "request"), c.text) << c.object;
}

}  // namespace
