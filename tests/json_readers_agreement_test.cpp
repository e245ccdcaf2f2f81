// The host reads JSON with a fast reader (simdjson) wherever it reads in bulk, and falls back to a
// general one (nlohmann) for every text the fast one declines. Four pairs do so: the state
// flattener, the top-level texts of a state, the data of a history record, and the save request.
// Each pair must answer exactly as its general reader would, whichever reader took the text. One
// table of texts holds them to it: every case is read by every pair.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "history/flat_state.hpp"
#include "history/leaves.hpp"
#include "history/record_data.hpp"
#include "history/state_reader.hpp"
#include "notebook_file/save_request_readers.hpp"
#include "support/save_request_outcome.hpp"

using namespace vesperline;
using history::Json;
using save_request::State;
using test_support::outcome;

namespace {

// Builds levels opening brackets and then as many closing ones, so nested(3) is "[[[]]]". Put as
// the value of "d" inside the outer object it adds one level, so nested(126) makes 127 levels and
// nested(127) makes 128, the two sides of the nesting limit the cases name.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
// A long run of plain text for cases that must be long. The error column in trailing_text counts
// past it: `{"p":"` takes columns 1 to 6, the padding 7 to 100006, and `","workingTitle":"t"} `
// ends at 100028, so the stray x sits at column 100029.
const std::string PADDING(100000, 'x');

// One row of the table, read by every pair. The instantiation's name generator turns name into the
// test's name, and text is the only input that any pair is given.
struct AgreementCase {
  // Used as a test name, so it may hold only letters, digits and underscores, and it must differ
  // from every other row's name.
  const char* name;
  std::string text;
  // What the save request's general reader makes of the text: "" when it reads a request, else its
  // error text. The other pairs have no error texts: what they cannot read counts as null.
  std::string save;
};

// Found by argument-dependent lookup when a case is printed, so a failure shows the case's name
// rather than a dump of the struct's bytes, which would include the whole padding.
void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

// The flattened leaves as "path=json" lines, cut short so that a long text stays readable.
std::vector<std::string> lines_of(const history::FlatState& leaves) {
  // Only the first 40 characters of each path and each value are compared, together with the
  // number and order of the leaves. Both flattenings must therefore list their leaves in the same
  // order to compare equal.
  std::vector<std::string> out;
  for (const auto& [path, value] : leaves)
    out.push_back(path.substr(0, 40) + "=" + history::scalar_text(value).substr(0, 40));
  return out;
}

// Renders the data and its reason as one JSON text, so that a single EXPECT_EQ compares every
// field and prints both sides legibly. The reason counts only when has_reason is set; otherwise it
// is written as null, so whatever text the reason string holds then does not matter. The replace
// handler writes ill-formed UTF-8 in the reason as U+FFFD instead of throwing.
std::string record_data_text(const history::RecordData& data, const std::string& reason) {
  return nlohmann::json{{"added", data.added},
                        {"removed", data.removed},
                        {"characters", data.characters},
                        {"reason", data.has_reason ? nlohmann::json(reason) : nlohmann::json()}}
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each TEST_P below runs once for every row of the table.
class JsonReaders : public testing::TestWithParam<AgreementCase> {};

// Two ways to the same leaves: the general way builds the whole document with parse_state and
// flattens it from the empty root path, while flatten_text reads the text itself. The lines of
// both must match.
TEST_P(JsonReaders, TheStateFlattenerAgrees) {
  const auto& text = GetParam().text;
  history::FlatState general;
  history::flatten_state(history::parse_state(text), "", general);
  EXPECT_EQ(lines_of(history::flatten_text(text)), lines_of(general));
}

TEST_P(JsonReaders, TheTopLevelTextsAgree) {
  // The two top-level members that are asked for. top_level_texts returns one text per name, in
  // this order.
  static constexpr std::string_view names[] = {"workingTitle", "author"};
  const auto& text = GetParam().text;
  // The general reader's answer: nothing for a text it cannot read (a document of JSON null is read).
  std::optional<std::vector<std::string>> general;
  // Null is the general reader's answer both for a text it cannot read and for the text "null".
  const Json document = history::parse_state(text);
  // Tells those two apart. With exceptions off, a failed parse returns a discarded value, which is
  // not null. So "null" gives null on both calls and is counted as read, giving two empty texts,
  // while "" gives a discarded value and leaves general empty.
  if (!document.is_null() || Json::parse(text, nullptr, false).is_null()) {
    general.emplace();
    for (std::string_view name : names) {
      // Uses end() as "not found" when the document is not an object, so the test below has a
      // single form for a missing member and for a document that is not an object.
      const auto member = document.is_object() ? document.find(std::string(name)) : document.end();
      // A member that is absent or is not a string counts as an empty text. A JSON string that
      // holds nothing gives the same answer.
      general->push_back(document.is_object() && member != document.end() && member->is_string()
                             ? member->get<std::string>()
                             : std::string());
    }
  }
  // Both sides are optional, so an unreadable text must give no value on the fast side as well,
  // not a vector of empty texts.
  EXPECT_EQ(history::top_level_texts(text, names), general);
}

// Holds the record data to the general reader in two ways: the fast reader on its own, wherever it
// takes the text, and the combined read_record_data for every text.
TEST_P(JsonReaders, TheRecordDataAgrees) {
  const auto& text = GetParam().text;
  std::string general_reason;
  // The general reader returns the data and gives the reason through its second argument.
  // record_data_text looks at that reason only when the data's has_reason is set.
  const auto general = history::read_record_data_general(text, general_reason);
  history::RecordData fast;
  std::string fast_reason;
  // A false return means the fast reader declined the text, and nothing of what it may have filled
  // in is checked.
  if (history::read_record_data_fast(text, fast, fast_reason)) {
    EXPECT_EQ(record_data_text(fast, fast_reason), record_data_text(general, general_reason));
  }
  std::string reason;
  // Checked whether or not the fast reader took the text, so the combined reader must answer
  // exactly as the general one even for texts the fast one declines.
  EXPECT_EQ(record_data_text(history::read_record_data(text, reason), reason),
            record_data_text(general, general_reason));
}

// The general reader is checked against the row's expected error text, and the fast reader is
// checked against the general one in both places the state can come from.
TEST_P(JsonReaders, TheSaveRequestAgreesAndFailsWithItsText) {
  const auto& text = GetParam().text;
  // The result can be tested as a bool, and error() gives its text when reading failed. An empty
  // save column in the row means the general reader must succeed.
  const auto general = save_request::read_any_case(text, State::in_text);
  EXPECT_EQ(general ? "" : general.error(), GetParam().save);
  // read_common_case gives no value when it declines the text. When it does give a value, that
  // value, whether a request or an error, must match the general reader's outcome once both pass
  // through outcome().
  if (auto fast = save_request::read_common_case(text, State::in_text)) {
    EXPECT_EQ(outcome(*fast), outcome(general));
  }
  // With the state given apart from the text.
  if (auto fast = save_request::read_common_case(text, State::given_apart)) {
    EXPECT_EQ(outcome(*fast), outcome(save_request::read_any_case(text, State::given_apart)));
  }
}

// The error the save request's general reader gives for any object without a "state" member. The
// texts written for the state and record readers, such as books, record data and deep nesting, end
// here.
const std::string MISSING_STATE = "missing field `state`";

// The name generator takes each row's name, so a failure names the case directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaders,
    testing::Values(
        // As the page and the history write them.
        AgreementCase{
            "a_request_as_the_page_sends_it",
            R"({"state":"{\"a\":\"\\\"q\\\" \\u2028 ü\"}","add_images":{"p":"data:image/webp;base64,QUJD"},)"
            R"("remove_images":["old"],"changes":["notes","cast"],"pasted":12,"at":"2026-03-01T10:00:00.000Z"})",
            ""},
        AgreementCase{"a_book",
                      R"({"workingTitle":"Salt \"Road\"","author":"A. Writer","notes":[{"id":"n","body":"<p>x</p>"}]})",
                      MISSING_STATE},
        AgreementCase{"record_data", R"({"added":12,"print":"p","removed":3,"characters":-7,"reason":"why \"not\""})",
                      MISSING_STATE},
        AgreementCase{
            "every_member_at_once",
            R"({"state":"s","at":"t","workingTitle":"w","author":"a","added":1,"removed":2,"reason":"r","pasted":3})",
            ""},
        // Duplicate names: the last one counts, where a reader takes them at all.
        AgreementCase{
            "duplicate_members",
            R"({"a":{"x":1},"a":{"y":2},"b":[1],"b":"last","author":"first","author":"last","added":1,"added":2,"removed":4,"removed":"x"})",
            MISSING_STATE},
        AgreementCase{"duplicate_ids",
                      R"({"w":[{"id":1,"id":"x","t":1},{"id":"y","id":"z"}],"v":[{"id":"x"},{"id":"x","open":1},[]]})",
                      MISSING_STATE},
        AgreementCase{"duplicate_request_member", R"({"state":"a","at":"t","state":"b","reason":"r","reason":5})",
                      "duplicate field `state`"},
        AgreementCase{"duplicate_picture_ids", R"({"state":"","at":"","add_images":{"p":"a","p":"b"}})", ""},
        // Names and texts written with escapes, or as they are.
        AgreementCase{"escaped_names",
                      R"({"st\u0061te":"s","\u0061t":"t","p\u0061sted":3,"add\u0065d":5,"workingTitl\u0065":"w"})", ""},
        AgreementCase{"unicode_as_it_is", R"({"état":"x","state":"日本語 🌊","at":"ü","changes":["€"],"author":"é🌊"})",
                      ""},
        AgreementCase{"byte_order_of_names", R"({"z":1,"b":{"y":2,"a":3},"\u00e9":4,"Z":5,"":{"":6}})", MISSING_STATE},
        AgreementCase{"control_escapes",
                      R"({"s":"tab\tquote\"nul\u0000 \ud83d\ude00","open":{"deep":[[[[1]]]]},"reason":"\n"})",
                      MISSING_STATE},
        AgreementCase{"long_unicode_text",
                      R"({"workingTitle":"\u00e9\ud83d\ude00","author":"a","p":")" + PADDING + R"("})", MISSING_STATE},
        AgreementCase{"members_in_any_order_and_unknown_ones",
                      R"({"at":"t","x":{"state":1,"at":[2]},"pasted":-9223372036854775808,"state":"s","author":"a"})",
                      ""},
        AgreementCase{"escapes_and_pairs",
                      R"({"state":"\u00e9\ud83c\udf0a\\\/\b\f\n\r\t","at":"\u0074","reason":"\/"})", ""},
        AgreementCase{
            "empty_lists_and_pictures",
            R"({"state":"","at":"","add_images":{},"remove_images":[],"changes":[],"pasted":0,"cast":[],"mood":{}})",
            ""},
        AgreementCase{"a_delete_character", "{\"state\":\"a\x7f\",\"at\":\"\",\"workingTitle\":\"\x7f\"}", ""},
        // A byte order mark: the request's reader reads past it, the others read no such text.
        AgreementCase{"byte_order_mark", "\xEF\xBB\xBF{\"state\":\"\",\"at\":\"\",\"workingTitle\":\"t\",\"added\":3}",
                      ""},
        AgreementCase{"byte_order_mark_alone", "\xEF\xBB\xBF",
                      "parse error at line 1, column 4: syntax error while parsing value - unexpected end of input; "
                      "expected '[', '{', or a literal"},
        // Lone surrogates: the state's readers read them as U+FFFD, the request's refuses them.
        AgreementCase{"lone_surrogates",
                      R"({"workingTitle":"lone \udc00","author":"\ud83d","reason":"caf\u00e9 \ud800","s":["\udc00"]})",
                      "parse error at line 1, column 28: syntax error while parsing value - invalid string: surrogate "
                      "U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"lone \\udc00'"},
        AgreementCase{"lone_surrogate_in_a_request", R"({"state":"\udc00","at":""})",
                      "parse error at line 1, column 16: syntax error while parsing value - invalid string: surrogate "
                      "U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"\\udc00'"},
        AgreementCase{"surrogate_pairs_and_lone_ones",
                      R"({"workingTitle":"\uDBFF\uDBFF\uDFFF","s":"end\ud800","n":18446744073709551616})",
                      "parse error at line 1, column 29: syntax error while parsing value - invalid string: surrogate "
                      "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uDBFF\\uDBFF'"},
        // 64-bit integers, and numbers beyond them.
        AgreementCase{
            "numbers",
            R"([1, 1.0, -3, -0, 0.0, -0.0, 9223372036854775807, 9223372036854775808, 18446744073709551615, 1e2, 1.5E-7])",
            "invalid length 11, expected struct SaveRequest with 6 elements"},
        AgreementCase{
            "integer_beyond_64_bits",
            R"({"workingTitle":"big","n":18446744073709551616,"added":18446744073709551616,"w":[{"t":1},{"id":"b"}]})",
            MISSING_STATE},
        AgreementCase{"a_list_beyond_64_bits", R"([18446744073709551616, 1])",
                      "invalid length 2, expected struct SaveRequest with 6 elements"},
        AgreementCase{
            "largest_counts",
            R"({"state":"","at":"","pasted":9223372036854775807,"characters":9223372036854775807,"added":-9223372036854775808})",
            ""},
        AgreementCase{"count_beyond_i64",
                      R"({"state":"","at":"","pasted":9223372036854775808,"characters":9223372036854775808})",
                      "invalid value: integer `9223372036854775808`, expected i64"},
        AgreementCase{"fraction_and_exponent", R"({"state":"","at":"","pasted":1.0,"added":12.0,"removed":1e2})",
                      "invalid type: floating point `1.0`, expected i64"},
        AgreementCase{"pasted_as_a_text", R"({"state":"","at":"","pasted":"12","added":"50"})",
                      R"(invalid type: string "12", expected i64)"},
        AgreementCase{"pasted_as_null", R"({"state":"","at":"","pasted":null,"added":null})",
                      "invalid type: null, expected i64"},
        AgreementCase{"a_picture_that_is_not_a_text", R"({"state":"","at":"","add_images":{"p":1}})",
                      "invalid type: integer `1`, expected a string"},
        AgreementCase{"infinite_number", R"({"workingTitle":"inf","n":1e999,"added":3})",
                      "number overflow parsing '1e999'"},
        AgreementCase{"negative_zero", R"({"state":"","at":"","pasted":-0,"removed":-0})", ""},
        // Deep nesting: 127 levels are read, 128 are not.
        AgreementCase{"deepest_nesting",
                      R"({"p":")" + PADDING + R"(","added":7,"workingTitle":"t","d":)" + nested(126) + "}",
                      MISSING_STATE},
        AgreementCase{"too_deep_nesting",
                      R"({"p":")" + PADDING + R"(","added":7,"workingTitle":"t","d":)" + nested(127) + "}",
                      MISSING_STATE},
        AgreementCase{"deep_nesting_in_a_request",
                      R"({"x":[[[{"y":[{"z":null}],"w":true}]]],"state":"","at":"","changes":[]})", ""},
        // White space between tokens.
        AgreementCase{"spaces_between_tokens", R"( { "state" : "" , "at" : "" , "workingTitle" : "t" } )", ""},
        AgreementCase{"line_breaks_between_tokens", "{\"state\":\"\",\n\"at\":\"\",\t\"added\":1\r}\n", ""},
        AgreementCase{"a_no_break_space_between_tokens", "{\"state\":\"\",\xc2\xa0\"at\":\"\"}",
                      "parse error at line 1, column 13: syntax error while parsing object key - invalid literal; last "
                      "read: '\"\",\xC2'; expected string literal"},
        AgreementCase{"a_form_feed_after", "{}\f",
                      "parse error at line 1, column 3: syntax error while parsing value - invalid literal; last read: "
                      "'{}<U+000C>'; expected end of input"},
        // Not JSON, or not what the reader wants.
        AgreementCase{"trailing_text", R"({"p":")" + PADDING + R"(","workingTitle":"t"} x)",
                      "parse error at line 1, column 100029: syntax error while parsing value - invalid literal; last "
                      "read: '\"t\"} x'; expected end of input"},
        AgreementCase{"a_raw_control_character", "{\"workingTitle\":\"\x01\",\"reason\":\"\x01\"}",
                      "parse error at line 1, column 18: syntax error while parsing value - invalid string: control "
                      "character U+0001 (SOH) must be escaped to \\u0001; last read: '\"<U+0001>'"},
        AgreementCase{"a_tab_inside_a_text", "{\"state\":\"a\tb\",\"at\":\"\"}",
                      "parse error at line 1, column 12: syntax error while parsing value - invalid string: control "
                      "character U+0009 (HT) must be escaped to \\u0009 or \\t; last read: '\"a<U+0009>'"},
        AgreementCase{"broken_utf8", "{\"state\":\"\xff\",\"at\":\"\",\"reason\":\"\xC3\"}",
                      "parse error at line 1, column 11: syntax error while parsing value - invalid string: ill-formed "
                      "UTF-8 byte; last read: '\"\xFF'"},
        AgreementCase{"a_trailing_comma", R"({"state":"","at":"",})",
                      "parse error at line 1, column 21: syntax error while parsing object key - unexpected '}'; "
                      "expected string literal"},
        AgreementCase{"unclosed", R"({"state":"a","at":)",
                      "parse error at line 1, column 19: syntax error while parsing value - unexpected end of input; "
                      "expected '[', '{', or a literal"},
        AgreementCase{"two_documents", "{}{}",
                      "parse error at line 1, column 3: syntax error while parsing value - unexpected '{'; expected "
                      "end of input"},
        AgreementCase{"empty_text", "",
                      "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
                      "expected '[', '{', or a literal"},
        AgreementCase{"white_space_alone", "   ",
                      "parse error at line 1, column 4: syntax error while parsing value - unexpected end of input; "
                      "expected '[', '{', or a literal"},
        AgreementCase{"null", "null", "invalid type: null, expected struct SaveRequest"},
        AgreementCase{"a_text", R"("state")", R"(invalid type: string "state", expected struct SaveRequest)"},
        AgreementCase{"a_list", R"(["workingTitle"])", "invalid length 1, expected struct SaveRequest with 6 elements"},
        AgreementCase{"a_request_as_a_list", R"(["s",{},[],[],0,"t"])", ""},
        AgreementCase{"a_list_with_a_wrong_type", R"(["s",{},[],[],"0","t"])",
                      R"(invalid type: string "0", expected i64)"},
        AgreementCase{"an_empty_object", "{}", MISSING_STATE},
        AgreementCase{"no_time", R"({"state":"","workingTitle":5,"author":null})", "missing field `at`"},
        AgreementCase{"wrong_types", R"({"state":{"a":1},"at":"","reason":5,"added":true})",
                      "invalid type: object, expected a string"},
        AgreementCase{"a_change_that_is_not_a_text", R"({"state":"","at":"","changes":["a",3]})",
                      "invalid type: integer `3`, expected a string"},
        AgreementCase{"pictures_as_a_list", R"({"state":"","at":"","add_images":["p"]})",
                      "invalid type: array, expected an object"},
        AgreementCase{"removed_pictures_as_a_text", R"({"state":"","at":"","remove_images":"p"})",
                      R"(invalid type: string "p", expected an array)"},
        AgreementCase{"a_data_list", R"([{"added":1}])",
                      "invalid length 1, expected struct SaveRequest with 6 elements"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
