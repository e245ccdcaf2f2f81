#include <gtest/gtest.h>

#include "notebook_file/save_request.hpp"

using namespace vesperline;

namespace {

TEST(SaveRequest, ReadsMembersByNameAndIgnoresUnknownOnes) {
  auto request = decode_save_request(
      R"({"at":"2026-03-01T10:00:00.000Z","changes":["story","story"],"pasted":-12,"extra":{"state":1,"x":[1,{}]},)"
      R"("remove_images":["old"],"add_images":{"p1":"data:image/webp;base64,QQ==","p1":"data:;base64,"},"state":"{\"a\":1}"})");
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->state, R"({"a":1})");
  EXPECT_EQ(request->at, "2026-03-01T10:00:00.000Z");
  EXPECT_EQ(request->changes, (std::vector<std::string>{"story", "story"}));
  EXPECT_EQ(request->remove_images, std::vector<std::string>{"old"});
  // Inside the picture map the last of a repeated id holds.
  EXPECT_EQ(request->add_images, (std::map<std::string, std::string>{{"p1", "data:;base64,"}}));
  EXPECT_EQ(request->pasted, -12);
}

TEST(SaveRequest, WhiteSpaceBetweenTokensChangesNothing) {
  const std::string compact =
      R"({"state":"{\"a\":[1,2]}","add_images":{"p":"data:;base64,","p":"data:x;base64,QQ=="},"remove_images":["q"],)"
      R"("changes":["story"],"pasted":-0,"ignored":{"pasted":"x"},"at":"t"})";
  const std::string spaced =
      "{\n\t\"state\" : \"{\\\"a\\\":[1,2]}\",\r\n  \"add_images\": {\"p\": \"data:;base64,\", \"p\": "
      "\"data:x;base64,QQ==\"},\n  \"remove_images\": [ \"q\" ], \"changes\": [\"story\"], \"pasted\": -0,\n"
      "  \"ignored\": {\"pasted\": \"x\"}, \"at\": \"t\"\n}\n";
  for (const auto& text : {compact, spaced}) {
    auto request = decode_save_request(text);
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(request->state, R"({"a":[1,2]})");
    EXPECT_EQ(request->add_images, (std::map<std::string, std::string>{{"p", "data:x;base64,QQ=="}}));
    EXPECT_EQ(request->remove_images, std::vector<std::string>{"q"});
    EXPECT_EQ(request->changes, std::vector<std::string>{"story"});
    EXPECT_EQ(request->pasted, 0);
    EXPECT_EQ(request->at, "t");
  }
}

TEST(SaveRequest, OptionalMembersDefaultToEmptyAndZero) {
  auto request = decode_save_request(R"({"state":"","at":""})");
  ASSERT_TRUE(request) << request.error();
  EXPECT_TRUE(request->add_images.empty());
  EXPECT_TRUE(request->remove_images.empty());
  EXPECT_TRUE(request->changes.empty());
  EXPECT_EQ(request->pasted, 0);
}

TEST(SaveRequest, AcceptsTheSixValuesAsAnArray) {
  auto request = decode_save_request(R"(["{}",{"p":"data:a;base64,"},["q"],["notes"],9223372036854775807,"t"])");
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->state, "{}");
  EXPECT_EQ(request->add_images.at("p"), "data:a;base64,");
  EXPECT_EQ(request->remove_images, std::vector<std::string>{"q"});
  EXPECT_EQ(request->changes, std::vector<std::string>{"notes"});
  EXPECT_EQ(request->pasted, INT64_MAX);
  EXPECT_EQ(request->at, "t");

  auto lowest = decode_save_request(R"({"state":"","at":"","pasted":-9223372036854775808})");
  ASSERT_TRUE(lowest) << lowest.error();
  EXPECT_EQ(lowest->pasted, INT64_MIN);
}

struct BadRequest {
  const char* json;
  const char* error;
};

class SaveRequestErrors : public testing::TestWithParam<BadRequest> {};

TEST_P(SaveRequestErrors, FailWithTheDecodingDetail) {
  auto request = decode_save_request(GetParam().json);
  ASSERT_FALSE(request) << GetParam().json;
  EXPECT_EQ(request.error(), GetParam().error) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRequestErrors,
    testing::Values(
        BadRequest{R"({"at":"t"})", "missing field `state`"}, BadRequest{R"({"state":"s"})", "missing field `at`"},
        BadRequest{R"({})", "missing field `state`"},
        BadRequest{R"({"state":"a","at":"t","state":"b"})", "duplicate field `state`"},
        BadRequest{R"({"state":"a","changes":[],"at":"t","changes":["x"]})", "duplicate field `changes`"},
        // A type error ahead of the repeat is met first; a repeat is met before its own value is read.
        BadRequest{R"({"pasted":"1","pasted":2,"state":"","at":""})", R"(invalid type: string "1", expected i64)"},
        BadRequest{R"({"pasted":1,"pasted":"x","state":"","at":""})", "duplicate field `pasted`"},
        BadRequest{R"({"state":"","at":"","pasted":1.5})", "invalid type: floating point `1.5`, expected i64"},
        BadRequest{R"({"state":"","at":"","pasted":2.0})", "invalid type: floating point `2.0`, expected i64"},
        BadRequest{R"({"state":"","at":"","pasted":9223372036854775808})",
                   "invalid value: integer `9223372036854775808`, expected i64"},
        BadRequest{R"({"state":"","at":"","pasted":null})", "invalid type: null, expected i64"},
        BadRequest{R"({"state":"","at":"","pasted":true})", "invalid type: boolean `true`, expected i64"},
        BadRequest{R"({"state":{"a":1},"at":""})", "invalid type: object, expected a string"},
        BadRequest{R"({"state":"","at":7})", "invalid type: integer `7`, expected a string"},
        BadRequest{R"({"state":"","at":"","changes":["a",3]})", "invalid type: integer `3`, expected a string"},
        BadRequest{R"({"state":"","at":"","remove_images":"p"})", R"(invalid type: string "p", expected an array)"},
        BadRequest{R"({"state":"","at":"","add_images":{"p":null}})", "invalid type: null, expected a string"},
        BadRequest{R"({"state":"","at":"","add_images":["p"]})", "invalid type: array, expected an object"},
        BadRequest{R"(["s",{},[],[],0])", "invalid length 5, expected struct SaveRequest with 6 elements"},
        BadRequest{R"(["s",{},[],[],0,"t","u"])", "invalid length 7, expected struct SaveRequest with 6 elements"},
        BadRequest{R"(["s",{},[],[],"0","t"])", R"(invalid type: string "0", expected i64)"},
        BadRequest{R"("state")", R"(invalid type: string "state", expected struct SaveRequest)"},
        BadRequest{R"(null)", "invalid type: null, expected struct SaveRequest"}));

TEST(SaveRequest, TextThatIsNotJsonFails) {
  // Faults inside strings and after the value are refused however the text is read.
  for (std::string_view text : {"{\"state\":\"a\tb\",\"at\":\"\"}", "{\"state\":\"\",\"at\":\"\"} x",
                                "{\"state\":\"\\ud800\",\"at\":\"\"}", "{\"state\":\"\xff\",\"at\":\"\"}"}) {
    auto refused = decode_save_request(text);
    ASSERT_FALSE(refused) << text;
    EXPECT_TRUE(refused.error().starts_with("parse error at line 1, column ")) << refused.error();
  }
  auto request = decode_save_request(R"({"state":"a","at":)");
  ASSERT_FALSE(request);
  EXPECT_EQ(request.error(), "parse error at line 1, column 19: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal");
}

}  // namespace
