/*
 * Tests for decode_save_request, which turns the page's save text into a request. A request holds
 * a state text, pictures to add, pictures to remove, change names, a pasted count and a time. Two
 * readers sit behind it: a fast one that takes only the compact common form and declines the rest,
 * and a general one that decides every text. Errors must carry exact wording for missing, repeated
 * and mistyped members and for text that is not JSON. The state may also be passed apart from the
 * text, and must then read exactly as if it were written first in the object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "notebook_file/save_request.hpp"
#include "notebook_file/save_request_readers.hpp"
#include "support/case_name.hpp"
#include "support/save_request_outcome.hpp"

using namespace vesperline;
using test_support::outcome;

namespace {

TEST(SaveRequest, ReadsMembersByNameAndIgnoresUnknownOnes) {
  // Only top-level names count, so "state" inside "extra" is ignored. A negative pasted value is
  // kept, and a repeated change name stays as two entries.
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
  // The same members, once compact and once with tabs, returns, newlines and spaces around the
  // tokens, must decode alike; "-0" becomes 0.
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
  // Only state and at are required, and empty strings are allowed for both.
  auto request = decode_save_request(R"({"state":"","at":""})");
  ASSERT_TRUE(request) << request.error();
  EXPECT_TRUE(request->add_images.empty());
  EXPECT_TRUE(request->remove_images.empty());
  EXPECT_TRUE(request->changes.empty());
  EXPECT_EQ(request->pasted, 0);
}

TEST(SaveRequest, AcceptsTheSixValuesAsAnArray) {
  // The array form takes the six values by position: state, add_images, remove_images, changes,
  // pasted, at. pasted covers the whole signed 64-bit range.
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

// When both required members are missing, state is the one named. A repeated top-level member is
// an error, unlike a repeated picture id. pasted must be a JSON integer within 64 bits, so 2.0 and
// 9223372036854775808 fail. The array form needs exactly six elements.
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
        BadRequest{R"(null)", "invalid type: null, expected struct SaveRequest"}),
    test_support::named_by(&BadRequest::json));

TEST(SaveRequest, TextThatIsNotJsonFails) {
  // Faults inside strings and after the value are refused however the text is read.
  for (std::string_view text : {"{\"state\":\"a\tb\",\"at\":\"\"}", "{\"state\":\"\",\"at\":\"\"} x",
                                "{\"state\":\"\\ud800\",\"at\":\"\"}", "{\"state\":\"\xff\",\"at\":\"\"}"}) {
    auto refused = decode_save_request(text);
    ASSERT_FALSE(refused) << text;
    EXPECT_TRUE(refused.error().starts_with("parse error at line 1, column ")) << refused.error();
  }
  // The text stops after "at":, which is 18 characters, so the end of input is reported at column
  // 19.
  auto request = decode_save_request(R"({"state":"a","at":)");
  ASSERT_FALSE(request);
  EXPECT_EQ(request.error(),
            "parse error at line 1, column 19: syntax error while parsing value - unexpected end of input; expected "
            "'[', '{', or a literal");
}

}  // namespace

namespace {

using save_request::State;

// `request` (an object's text) with `"state": state` written as its first member.
std::string with_state_first(std::string_view request, const std::string& state) {
  // Finds the first non-space character after the opening brace, so the request must begin with
  // '{'. If that character is '}', the object is empty and no comma is added: "{}" becomes
  // {"state":...}. Otherwise a comma joins the state to the members that follow.
  const auto next = request.find_first_not_of(" ", 1);
  // dump() writes the state as a JSON string literal, with its quotes and escapes.
  return "{\"state\":" + nlohmann::json(state).dump() + (request[next] == '}' ? "" : ",") +
         std::string(request.substr(1));
}

// The state given apart reads as the state written first into the request.
TEST(SaveRequest, AStateGivenApartReadsAsTheStateWrittenFirst) {
  // The state holds escaped quotes, non-ASCII letters, an emoji and U+2028, so any difference in
  // escaping between the two paths would show.
  const std::string state = "{\"workingTitle\":\"Salt \\\"Road\\\" ü 🌊 \u2028\",\"n\":[1]}";
  for (std::string_view request :
       {R"({"add_images":{"p":"data:;base64,"},"remove_images":["q"],"changes":["notes"],"pasted":3,"at":"t"})",
        R"({"at":"t"})", R"({ "at" : "t" , "extra":{"state":5}})", R"({"at":"t","state":"{}"})",
        R"({"changes":["notes"]})", R"({"at":"t","pasted":1.5})", R"({"at":"t","at":"u"})", R"({})",
        "{\"at\":\"t\",\n\"pasted\":-4}"}) {
    // Errors must agree too. Without at, both report at as missing; with "state" inside, both
    // report a repeated state; "{}" becomes a request that has only the state.
    EXPECT_EQ(outcome(decode_save_request(request, state)),
              outcome(decode_save_request(with_state_first(request, state))))
        << request;
  }
  // Only an object takes a state given apart.
  EXPECT_EQ(outcome(decode_save_request(R"(["s",{},[],[],0,"t"])", state)),
            "error: invalid type: array, expected an object");
  EXPECT_EQ(outcome(decode_save_request("5", state)), "error: invalid type: integer `5`, expected an object");
}

enum class Readers { both, general_alone, neither };

struct ReaderCase {
  const char* name;
  std::string json;
  State state;
  // Who reads this one as a request: both readers, the general one alone (the fast one declines and
  // the general one decides), or neither (the fast one declines and the general one refuses).
  Readers reads;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class SaveRequestReaders : public testing::TestWithParam<ReaderCase> {};

// Which reader takes which text: the requests the page sends go to the fast reader, and wherever it
// reads one, the general reader reads the same (json_readers_agreement_test holds every pair of
// readers to that on one table of texts; this one adds the state given apart).
TEST_P(SaveRequestReaders, TheFastReaderAgreesWithTheGeneralOne) {
  const auto& c = GetParam();
  // The fast reader declines by returning an empty optional; the general reader always returns
  // either a request or an error.
  const auto fast = save_request::read_common_case(c.json, c.state);
  const auto general = save_request::read_any_case(c.json, c.state);
  // This is an ASSERT because the check below dereferences fast only when it has a value. The
  // general reader's outcome is printed to show what it made of the text.
  ASSERT_EQ(fast.has_value(), c.reads == Readers::both) << outcome(general);
  EXPECT_EQ(general.has_value(), c.reads != Readers::neither) << outcome(general);
  if (fast) {
    EXPECT_EQ(outcome(*fast), outcome(general));
  }
  // And decoding takes the one or the other.
  if (c.state == State::in_text) {
    EXPECT_EQ(outcome(decode_save_request(c.json)), outcome(general));
  }
}

// The fast reader takes spaces between tokens, escapes, escaped member names, raw UTF-8 and deep
// nesting in unknown members. It declines line breaks, tabs, a byte order mark and the array form,
// which the general reader still reads. A no-break space is not JSON white space, so both refuse
// it. With the state apart, only an object without its own state reads.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRequestReaders,
    testing::Values(
        ReaderCase{"AsThePageSends",
                   R"({"state":"{\"a\":\"\\\"q\\\" \\u2028 ü\"}","add_images":{"p":"data:image/webp;base64,QUJD"},)"
                   R"("remove_images":["old"],"changes":["notes","cast"],"pasted":12,"at":"2026-03-01T10:00:00.000Z"})",
                   State::in_text, Readers::both},
        ReaderCase{"MembersInAnyOrderAndUnknownOnes",
                   R"({"at":"t","x":{"state":1,"at":[2]},"pasted":-9223372036854775808,"state":"s"})", State::in_text,
                   Readers::both},
        ReaderCase{"EscapesAndPairs", R"({"state":"\u00e9\ud83c\udf0a\\\/\b\f\n\r\t","at":"\u0074"})", State::in_text,
                   Readers::both},
        ReaderCase{"ARepeatedPictureIdTheLastHolds", R"({"state":"","at":"","add_images":{"p":"a","p":"b"}})",
                   State::in_text, Readers::both},
        ReaderCase{"SpacesBetweenTokens", R"( { "state" : "" , "at" : "" , "pasted" : 9223372036854775807 } )",
                   State::in_text, Readers::both},
        ReaderCase{"LineBreaksBetweenTokens", "{\"state\":\"\",\n\"at\":\"\"}", State::in_text, Readers::general_alone},
        ReaderCase{"ARepeatedMember", R"({"state":"","at":"","at":""})", State::in_text, Readers::neither},
        ReaderCase{"PastedAsAFraction", R"({"state":"","at":"","pasted":1.0})", State::in_text, Readers::neither},
        ReaderCase{"PastedBeyond64Bits", R"({"state":"","at":"","pasted":9223372036854775808})", State::in_text,
                   Readers::neither},
        ReaderCase{"TheArrayForm", R"(["s",{},[],[],0,"t"])", State::in_text, Readers::general_alone},
        ReaderCase{"NoTime", R"({"state":""})", State::in_text, Readers::neither},
        ReaderCase{"ALoneSurrogate", R"({"state":"\udc00","at":""})", State::in_text, Readers::neither},
        ReaderCase{"NotJson", R"({"state":"","at":""} x)", State::in_text, Readers::neither},
        ReaderCase{"EscapedMemberNames", R"({"st\u0061te":"s","\u0061t":"t","p\u0061sted":3})", State::in_text,
                   Readers::both},
        ReaderCase{"UnicodeWrittenAsItIs", R"({"état":"x","state":"日本語 🌊","at":"ü","changes":["€"]})",
                   State::in_text, Readers::both},
        ReaderCase{"ADeleteCharacterInAText", "{\"state\":\"a\x7f\",\"at\":\"\"}", State::in_text, Readers::both},
        ReaderCase{"DeepNestingInAnUnknownMember",
                   R"({"x":[[[{"y":[{"z":null}],"w":true}]]],"state":"","at":"","changes":[]})", State::in_text,
                   Readers::both},
        ReaderCase{"EmptyListsAndPictures",
                   R"({"state":"","at":"","add_images":{},"remove_images":[],"changes":[],"pasted":0})", State::in_text,
                   Readers::both},
        ReaderCase{"PastedAsNegativeZero", R"({"state":"","at":"","pasted":-0})", State::in_text, Readers::both},
        ReaderCase{"PastedWithAnExponent", R"({"state":"","at":"","pasted":1e2})", State::in_text, Readers::neither},
        ReaderCase{"PastedAsAText", R"({"state":"","at":"","pasted":"12"})", State::in_text, Readers::neither},
        ReaderCase{"PastedAsNull", R"({"state":"","at":"","pasted":null})", State::in_text, Readers::neither},
        ReaderCase{"AChangeThatIsNotAText", R"({"state":"","at":"","changes":["a",["b"]]})", State::in_text,
                   Readers::neither},
        ReaderCase{"APictureThatIsNotAText", R"({"state":"","at":"","add_images":{"p":1}})", State::in_text,
                   Readers::neither},
        ReaderCase{"TheStateAsAnObject", R"({"state":{"a":1},"at":""})", State::in_text, Readers::neither},
        ReaderCase{"ABrokenUtf8Byte", "{\"state\":\"\xff\",\"at\":\"\"}", State::in_text, Readers::neither},
        ReaderCase{"ATabInsideAText", "{\"state\":\"a\tb\",\"at\":\"\"}", State::in_text, Readers::neither},
        ReaderCase{"TabsAndReturnsBetweenTokens", "{\t\"state\":\"\",\r\n\"at\":\"\"\t}", State::in_text,
                   Readers::general_alone},
        ReaderCase{"ANoBreakSpaceBetweenTokens", "{\"state\":\"\",\xc2\xa0\"at\":\"\"}", State::in_text,
                   Readers::neither},
        ReaderCase{"AByteOrderMark", "\xef\xbb\xbf{\"state\":\"\",\"at\":\"\"}", State::in_text,
                   Readers::general_alone},
        ReaderCase{"ATrailingComma", R"({"state":"","at":"",})", State::in_text, Readers::neither},
        ReaderCase{"AnUnclosedObject", R"({"state":"","at":"")", State::in_text, Readers::neither},
        ReaderCase{"AnEmptyObject", "{}", State::in_text, Readers::neither},
        ReaderCase{"NoTextAtAll", "", State::in_text, Readers::neither},
        ReaderCase{"ApartAsThePageSends",
                   R"({"add_images":{},"remove_images":[],"changes":["notes"],"pasted":0,"at":"t"})",
                   State::given_apart, Readers::both},
        ReaderCase{"ApartWithAStateInside", R"({"at":"t","state":""})", State::given_apart, Readers::neither},
        ReaderCase{"ApartAsAnArray", R"(["s",{},[],[],0,"t"])", State::given_apart, Readers::neither},
        ReaderCase{"ApartWithoutTime", R"({"pasted":0})", State::given_apart, Readers::neither}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
