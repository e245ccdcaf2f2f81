/*
 * Tests how a book's state is read. parse_state turns JSON text into a Json value, or null for
 * anything it refuses. flatten_text and flatten_state turn a value into a map from slash-separated
 * leaf paths to scalar leaves, which scalar_text, is_integer and leaves_equal show and compare.
 * top_level_texts reads named top-level strings, plain_text turns markup into plain text, and
 * character_count and characters_of count and list Unicode scalar values. The leaves helper prints
 * the map as "path=json" lines in map order, so the expectations show both the names and their
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "history/flat_state.hpp"
#include "history/leaves.hpp"
#include "history/plain_text.hpp"
#include "support/case_name.hpp"

using namespace vesperline::history;

namespace {

// An array nested levels deep: nested(2) is "[[]]".
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The flattened leaves as "path=json" lines, in map order.
std::vector<std::string> leaves(std::string_view text) {
  std::vector<std::string> out;
  for (const auto& [path, value] : flatten_text(text)) out.push_back(path + "=" + scalar_text(value));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ParseState, UnreadableTextsBecomeNull) {
  // Each of these texts is refused: empty or blank, unfinished, trailing text or a second value, a
  // trailing comma, a comment, a number outside the double range, a byte that is not UTF-8, a form
  // feed, a byte order mark, and 128 levels of nesting, at the root or under an object.
  for (std::string text :
       {std::string(""), std::string("   "), std::string("{"), std::string("{} x"), std::string("{}{}"),
        std::string("[1,]"), std::string("{\"a\":1} // c"), std::string("1e400"), std::string("\"\xff\""),
        std::string("{}\f"), std::string("\xEF\xBB\xBF{}"), nested(128), "{\"a\":" + nested(127) + "}"}) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_TRUE(parse_state(text).is_null());
    // A refused text flattens to one null leaf at the empty path.
    EXPECT_EQ(leaves(text), Lines{"=null"});
  }
}

// A lone surrogate escape (JSON.stringify writes one for a broken character in pasted text) reads as
// U+FFFD, in the fast reader and in the general one (the 2^64 below sends the text there).
TEST(ParseState, LoneSurrogateEscapesReadAsTheReplacementCharacter) {
  // The cases are lone high and low escapes, a high escape followed by a non-low one, and two
  // highs before a low, where the last pair still forms U+10FFFF. They also include an escaped
  // backslash that only looks like an escape and a high escape at the very end.
  const std::pair<std::string, std::string> cases[] = {
      {R"("x\ud800y")", "x\uFFFDy"},
      {R"("\udc00")", "\uFFFD"},
      {R"("\ud800\u0041")", "\uFFFDA"},
      {R"("\uDBFF\uDBFF\uDFFF")", "\uFFFD\U0010FFFF"},
      {R"("\ud83d\ude00 \\ud800")", "\U0001F600 \\ud800"},
      {R"("end\ud800")", "end\uFFFD"},
  };
  for (const auto& [string, expected] : cases) {
    // Each string is read once with each number, so both readers are held to the same result.
    for (const std::string number : {"1", "18446744073709551616"}) {
      const std::string text = R"({"n":)" + number + R"(,"s":)" + string + "}";
      SCOPED_TRACE(text);
      // The default shows when s was not read as a string.
      EXPECT_EQ(parse_state(text).value("s", std::string("<unread>")), expected);
      const FlatState leaves = flatten_text(text);
      ASSERT_TRUE(leaves.contains("s"));
      EXPECT_EQ(leaves.at("s"), Json(expected));
    }
  }
}

TEST(ParseState, ReadsDeepestAllowedNestingAndTrailingWhiteSpace) {
  // 127 levels are read, counting the object's own level, while 128 are not. Space, tab, CR and LF
  // may surround the value.
  EXPECT_TRUE(parse_state(nested(127)).is_array());
  EXPECT_TRUE(parse_state("{\"a\":" + nested(126) + "}").is_object());
  EXPECT_EQ(parse_state(" \t\r\n{\"a\":1} \t\r\n"), Json({{"a", 1}}));
}

// The last a replaces an earlier object, so no a/b leaf remains.
TEST(ParseState, LastDuplicateMemberWins) { EXPECT_EQ(leaves(R"({"a":1,"a":{"b":2},"a":"x"})"), Lines{"a=\"x\""}); }

TEST(ParseState, KeepsIntegersApartFromOtherNumbers) {
  // The integers are 1, -3 and 2^64 - 1; 1.0, 2^64 and 1e2 are not. leaves_equal takes the type
  // into account: 1 differs from 1.0, -1 from the largest unsigned value, "1" from 1 and null from
  // false. scalar_text keeps "1.0".
  Json value = parse_state(R"([1, 1.0, -3, 18446744073709551615, 18446744073709551616, 1e2])");
  ASSERT_TRUE(value.is_array());
  std::vector<bool> integer;
  for (const auto& element : value) integer.push_back(is_integer(element));
  EXPECT_EQ(integer, (std::vector<bool>{true, false, true, true, false, false}));
  EXPECT_FALSE(leaves_equal(value[0], value[1]));
  EXPECT_TRUE(leaves_equal(value[0], Json(1)));
  EXPECT_FALSE(leaves_equal(Json(-1), Json(std::uint64_t{18446744073709551615u})));
  EXPECT_TRUE(leaves_equal(Json(2.5), Json(2.5)));
  EXPECT_FALSE(leaves_equal(Json("1"), Json(1)));
  EXPECT_FALSE(leaves_equal(Json(nullptr), Json(false)));
  EXPECT_EQ(scalar_text(value[1]), "1.0");
  EXPECT_EQ(scalar_text(value[2]), "-3");
}

// name becomes the test's name, and expected lists the "path=json" lines in map order.
struct FlattenCase {
  const char* name;
  const char* document;
  Lines expected;
};

class Flatten : public testing::TestWithParam<FlattenCase> {};

// Members give path segments, and array elements use their index unless, as in these cases, every
// element is an object with a text id. The id then names the element, slashes and empty ids
// included, and a later duplicate id overwrites earlier leaves. An empty member name at the root
// adds no segment, and empty containers give no leaves.
TEST_P(Flatten, NamesLeavesByBookPath) { EXPECT_EQ(leaves(GetParam().document), GetParam().expected); }

// Paths sort by bytes: "B" comes before "b", "l/10" before "l/2", and "s" before "s!" before
// "s/x", as '!' is below '/'. open, updatedAt, storyStep, selectedCastId, selectedPlaceId and
// vowletScreenSeen are skipped at any depth, with case counting ("Open" stays), so the deep member
// gives no leaf at all. The general reader types 2^64 as a double.
INSTANTIATE_TEST_SUITE_P(
    Documents, Flatten,
    testing::Values(
        FlattenCase{"empty_containers", R"({"cast":[],"mood":{}})", {}},
        FlattenCase{"nested_member", R"({"a":{"b":1}})", {"a/b=1"}},
        FlattenCase{"bare_scalar", R"("words")", {"=\"words\""}},
        FlattenCase{"empty_member_name_at_root", R"({"":{"x":true}})", {"x=true"}},
        FlattenCase{"mixed_ids_use_index",
                    R"({"cast":[{"id":"a","name":"Ann"},{"name":"Bo"}]})",
                    {"cast/0/id=\"a\"", "cast/0/name=\"Ann\"", "cast/1/name=\"Bo\""}},
        FlattenCase{"text_ids_name_elements",
                    R"({"cast":[{"id":"b","name":"Bo"},{"id":"a/x","name":null}]})",
                    {"cast/a/x/id=\"a/x\"", "cast/a/x/name=null", "cast/b/id=\"b\"", "cast/b/name=\"Bo\""}},
        FlattenCase{"number_ids_use_index", R"({"w":[{"id":7},{"id":8}]})", {"w/0/id=7", "w/1/id=8"}},
        // An integer beyond 64 bits sends the text to the general reader, which must name alike.
        FlattenCase{
            "first_without_text_id_uses_index_in_the_general_reader",
            R"({"big":18446744073709551616,"w":[{"id":7},{"id":"b"}],"v":[{"t":1},{"id":"c"}],"u":[1,{"id":"d"}]})",
            {"big=1.8446744073709552e+19", "u/0=1", "u/1/id=\"d\"", "v/0/t=1", "v/1/id=\"c\"", "w/0/id=7",
             "w/1/id=\"b\""}},
        FlattenCase{"empty_id_gives_empty_segment", R"({"w":[{"id":"","t":1}]})", {"w//id=\"\"", "w//t=1"}},
        FlattenCase{
            "duplicate_ids_keep_later", R"({"w":[{"id":"a","t":1},{"id":"a","t":2}]})", {"w/a/id=\"a\"", "w/a/t=2"}},
        FlattenCase{
            "byte_order_of_paths",
            R"({"workingTitle":"T","story":{"sentence":"s"},"l":[0,1,2,3,4,5,6,7,8,9,10],"B":1,"b":2,"s":3,"s/x":4,"s!":5})",
            {"B=1", "b=2", "l/0=0", "l/1=1", "l/10=10", "l/2=2", "l/3=3", "l/4=4", "l/5=5", "l/6=6", "l/7=7", "l/8=8",
             "l/9=9", "s=3", "s!=5", "s/x=4", "story/sentence=\"s\"", "workingTitle=\"T\""}},
        FlattenCase{"skipped_names_at_any_depth",
                    R"({"open":1,"updatedAt":"t","storyStep":2,"selectedCastId":"c","selectedPlaceId":"p",
                        "vowletScreenSeen":true,"Open":1,
                        "notes":[{"id":"n","open":true,"body":"x"}],"cast":[{"id":"c","updatedAt":"t"}],
                        "deep":{"x":[[{"storyStep":{"a":1}}]]}})",
                    {"Open=1", "cast/c/id=\"c\"", "notes/n/body=\"x\"", "notes/n/id=\"n\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the fast reader or the general one reads a text, the leaves are the same: the table of
// json_readers_agreement_test holds every pair of readers to that. Here, what they read.
TEST(Flatten, KeepsEveryNumberAsItsReaderTypesIt) {
  // -0 reads as the integer 0, while 0.0 and -0.0 keep their form. 2^63 stays an integer, 1e2
  // reads as 100.0 and 1.5E-7 prints as 1.5e-07. Index 10 sorts between 1 and 2.
  EXPECT_EQ(
      leaves(
          R"([1, 1.0, -3, -0, 0.0, -0.0, 9223372036854775807, 9223372036854775808, 18446744073709551615, 1e2, 1.5E-7])"),
      (Lines{"0=1", "1=1.0", "10=1.5e-07", "2=-3", "3=0", "4=0.0", "5=-0.0", "6=9223372036854775807",
             "7=9223372036854775808", "8=18446744073709551615", "9=100.0"}));
  // The object adds a level, so 127 arrays under it make 128 and the text is refused.
  EXPECT_EQ(leaves(R"({"d":)" + nested(127) + "}"), Lines{"=null"});
}

TEST(TopLevelTexts, ReadsTheLastOfDuplicatesAndNothingItCannotRead) {
  static constexpr std::string_view names[] = {"workingTitle", "author"};
  // The texts come in the order of names, and the later author counts.
  EXPECT_EQ(top_level_texts(R"({"author":"first","workingTitle":"t","author":"last"})", names),
            (std::vector<std::string>{"t", "last"}));
  // Too deep a nesting anywhere refuses the whole text.
  EXPECT_EQ(top_level_texts(R"({"workingTitle":"t","d":)" + nested(128) + "}", names), std::nullopt);
  // Each text is read from a buffer kept for the next: the end of a longer text read before is
  // never taken for the rest of a shorter one.
  const std::string whole = R"({"workingTitle":"\u00e9\ud83d\ude00","p":")" + std::string(100000, 'x') + R"("})";
  ASSERT_TRUE(top_level_texts(whole, names));
  // The long text read just before is cut by its last two characters, so its string never ends and
  // nothing is read.
  EXPECT_EQ(top_level_texts(std::string_view(whole).substr(0, whole.size() - 2), names), std::nullopt);
}

TEST(Flatten, AddsBelowAGivenPrefix) {
  FlatState map;
  // Paths are added under the given prefix, so a/0 becomes root/a/0.
  flatten_state(parse_state(R"({"a":[true]})"), "root", map);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->first, "root/a/0");
}

struct PlainCase {
  std::string html;
  std::string plain;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

// Text from '<' to the next '>' counts as white space, an unclosed '<' drops the rest, and a lone
// '>' stays. Only &nbsp;, &amp;, &lt;, &gt;, &quot; and &#39; are decoded, once, so &amp;lt; gives
// &lt; and &#160; stays. Runs of white space, including no-break, em, next-line and ideographic
// spaces, become one space and the ends are trimmed. A byte order mark and a zero-width space
// stay.
TEST_P(PlainText, DropsTagsDecodesSixEntitiesAndCollapsesSpace) {
  EXPECT_EQ(plain_text(GetParam().html), GetParam().plain);
}

// In "3 < 4 and 5 > 2" the stretch from '<' to '>' goes, leaving "3 " and " 2", which collapse to
// "3 2". In "a<<b>c>d" the tag "<<b>" gives the space in "a c>d".
INSTANTIATE_TEST_SUITE_P(Texts, PlainText,
                         testing::Values(PlainCase{"<p>Two&nbsp;<b>words</b></p>", "Two words"},
                                         PlainCase{"3 < 4 and 5 > 2", "3 2"}, PlainCase{"keep <this", "keep"},
                                         PlainCase{"a > b", "a > b"}, PlainCase{"a<<b>c>d", "a c>d"},
                                         PlainCase{"&amp;lt;", "&lt;"}, PlainCase{"&lt;b&gt;", "<b>"},
                                         PlainCase{"&quot;x&#39; &amp;&#160;y", "\"x' &&#160;y"}, PlainCase{"", ""},
                                         PlainCase{" \t\r\n\f\v", ""}, PlainCase{"<p></p><br>&nbsp;", ""},
                                         PlainCase{"a\xC2\xA0"
                                                   "b\xE2\x80\x83"
                                                   "c\xC2\x85"
                                                   "d\xE3\x80\x80"
                                                   "e",
                                                   "a b c d e"},
                                         PlainCase{"a\xEF\xBB\xBF"
                                                   "b\xE2\x80\x8B"
                                                   "c",
                                                   "a\xEF\xBB\xBF"
                                                   "b\xE2\x80\x8B"
                                                   "c"},
                                         PlainCase{"  lead   and\n\ntrail  ", "lead and trail"}),
                         vesperline::test_support::named_by(&PlainCase::html));

// Counts scalar values, so the 4-byte emoji is 1, and é is 1 or 2 depending on how it is encoded.
TEST(CharacterCount, CountsScalarValues) {
  EXPECT_EQ(character_count(""), 0u);
  EXPECT_EQ(character_count("Two words"), 9u);
  EXPECT_EQ(character_count("\xF0\x9F\x98\x80"), 1u);   // an emoji outside the BMP
  EXPECT_EQ(character_count("e\xCC\x81"), 2u);          // e and a combining acute accent
  EXPECT_EQ(character_count("\xC3\xA9t\xC3\xA9"), 3u);  // precomposed é
  EXPECT_EQ(characters_of("a\xF0\x9F\x98\x80"), std::u32string(U"a\U0001F600"));
  // Each byte of an ill-formed sequence counts as one replacement character.
  EXPECT_EQ(character_count("\xE2\x82x"), 3u);
  // ED A0 80 would encode a surrogate, which UTF-8 forbids, so its three bytes and the stray 80
  // give four replacement characters.
  EXPECT_EQ(characters_of("\xED\xA0\x80\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD\uFFFD"));
}
