/*
 * Tests `book_create`, `book_save` and the two history commands through the fixture's `call`,
 * which hands a command name and argument text to the gateway. Each test checks the reply and what
 * reached disk: the notebook's SQLite tables read with `scalar_text`, and the recent list read
 * with `load_recent`. A parameterized suite runs each save twice, in two fresh notebooks. One run
 * splices the state into the request text; the other passes it beside the arguments through
 * `handle_command_with_state`. Both runs must then answer and store the same.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "lib/recent.hpp"
#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"
#include "support/recent_print.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

// Fixture whose helpers build argument text, so each test states only the path and, for creation,
// whether an existing file may be replaced.
class GatewayBooks : public test_support::GatewayTest {
 protected:
  // Every notebook made here starts from the same small three-member state and timestamp. The
  // timestamp is what the recent list records for the new entry.
  Result<std::string> create(const std::string& path, bool replace = true) {
    nlohmann::json args = {{"path", path},
                           {"state", R"({"workingTitle":"Moor","author":"A. Writer","vowlet":"keep going"})"},
                           {"at", "2026-03-04T05:06:07.089Z"},
                           {"replace", replace}};
    return call("book_create", args.dump());
  }
  // Argument text holding only `path`, the sole argument the history commands take.
  static std::string path_args(const std::string& path) { return nlohmann::json{{"path", path}}.dump(); }
};

// Creating "Moor" yields "Moor.vesperline", and the reply is that final path as a JSON string.
// After one creation the recent list holds one entry, and `next_wip_number` answers "2".
TEST_F(GatewayBooks, CreateRepliesTheFinalPathAndRemembersIt) {
  const std::string final_path = dir.file("Moor.vesperline");
  auto reply = create(dir.file("Moor"));
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, nlohmann::json(final_path).dump());
  EXPECT_TRUE(fs::is_regular_file(final_path));
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{final_path, "2026-03-04T05:06:07.089Z"}}));
  EXPECT_EQ(call("next_wip_number").value(), "2");

  // With `replace` false, an existing file is refused by name rather than overwritten.
  auto again = create(final_path, false);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), final_path + " already exists");
}

// Arguments are taken in the order path, state, at, replace, and the error names the first one
// that fails. In the second case `at` is also an integer, but `state` is reported. In the third
// case, `replace` is valid yet the missing `at` comes first.
TEST_F(GatewayBooks, CreateTakesItsArgumentsInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"replace": 1})",
       "invalid args `path` for command `book_create`: command book_create missing required key path"},
      {R"({"path": "/x", "state": {}, "at": 1})",
       "invalid args `state` for command `book_create`: invalid type: object, expected a string"},
      {R"({"path": "/x", "state": "{}", "replace": true})",
       "invalid args `at` for command `book_create`: command book_create missing required key at"},
      {R"({"path": "/x", "state": "{}", "at": "t", "replace": "yes"})",
       "invalid args `replace` for command `book_create`: invalid type: string \"yes\", expected a boolean"},
      {R"({"path": "/x", "state": "{}", "at": "t", "replace": null})",
       "invalid args `replace` for command `book_create`: invalid type: null, expected a boolean"},
  };
  for (const auto& [args, error] : cases) {
    auto reply = call("book_create", args);
    ASSERT_FALSE(reply) << args;
    EXPECT_EQ(reply.error(), error);
  }
  // A refused creation writes no recent file at all.
  EXPECT_FALSE(fs::exists(recent_file()));
}

// A fresh notebook's history already holds three entries. The work record starts with the same
// check object that `book_history_check` answers, and its first entry is a "begin" stamped with
// the creation time.
TEST_F(GatewayBooks, HistoryCommandsReadTheCreatedBook) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path));

  auto check = call("book_history_check", path_args(path));
  ASSERT_TRUE(check) << check.error();
  EXPECT_EQ(*check, R"({"entries":3,"intact":true,"broken_at":null})");

  auto record = call("book_work_record", path_args(path));
  ASSERT_TRUE(record) << record.error();
  EXPECT_TRUE(record->starts_with(R"({"check":{"entries":3,"intact":true,"broken_at":null},"entries":[)")) << *record;
  nlohmann::json parsed = nlohmann::json::parse(*record);
  ASSERT_EQ(parsed["entries"].size(), 3u);
  EXPECT_EQ(parsed["entries"][0]["kind"], "begin");
  EXPECT_EQ(parsed["entries"][0]["at"], "2026-03-04T05:06:07.089Z");
}

// A missing notebook is reported as "doesn't exist", and the history commands do not create it. A
// missing `path` is reported with the command's name filled into both places of the message.
TEST_F(GatewayBooks, HistoryCommandsRejectMissingBooksAndArguments) {
  for (const char* command : {"book_history_check", "book_work_record"}) {
    const std::string missing = dir.file("gone.vesperline");
    auto reply = call(command, path_args(missing));
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), missing + " doesn't exist");
    EXPECT_FALSE(fs::exists(missing));

    auto no_path = call(command, "{}");
    ASSERT_FALSE(no_path);
    EXPECT_EQ(no_path.error(),
              fmt::format("invalid args `path` for command `{0}`: command {0} missing required key path", command));
  }
}

// The state arrives as a JSON string inside the request, so what is stored is its decoded text:
// the escaped quotes and backslashes collapse into `{"workingTitle":"} {\""}`. A successful save
// replies "null".
TEST_F(GatewayBooks, SaveHandsTheRequestOnAsSent) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path));
  // The request follows `path` here, holds braces and quotes inside strings, and is written with
  // spaces: the save must see exactly this member.
  const std::string args = R"({"request" : { "state": "{\"workingTitle\":\"} {\\\"\"}", "changes": ["story"],)"
                           R"( "at": "2026-03-05T00:00:00.000Z" } , "path": )" +
                           nlohmann::json(path).dump() + "}";
  auto reply = call("book_save", args);
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, "null");
  EXPECT_EQ(test_support::scalar_text(path, "SELECT state FROM book"), R"({"workingTitle":"} {\""})");
  EXPECT_EQ(load_recent().size(), 1u) << "saving never touches the recent list";
}

// Errors inside `request` are reported against `request`. A duplicated member inside it is an
// error, and a request without `at` is refused. When `path` is absent it is named first, even
// though `request` is valid.
TEST_F(GatewayBooks, SaveRequestErrorsAreArgumentErrors) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path));
  const std::string quoted_path = nlohmann::json(path).dump();
  const std::pair<std::string, std::string> cases[] = {
      {R"({"path": )" + quoted_path + "}",
       "invalid args `request` for command `book_save`: command book_save missing required key request"},
      {R"({"path": )" + quoted_path + R"(, "request": {"state": "{}", "state": "{}", "at": "t"}})",
       "invalid args `request` for command `book_save`: duplicate field `state`"},
      {R"({"path": )" + quoted_path + R"(, "request": {"state": "{}"}})",
       "invalid args `request` for command `book_save`: missing field `at`"},
      {R"({"request": {"state": "{}", "at": "t"}})",
       "invalid args `path` for command `book_save`: command book_save missing required key path"},
  };
  for (const auto& [args, error] : cases) {
    auto reply = call("book_save", args);
    ASSERT_FALSE(reply) << args;
    EXPECT_EQ(reply.error(), error);
  }
  // Arguments that are all well formed still fail when the file is missing.
  auto missing =
      call("book_save", R"({"path": "/no/such.vesperline", "request": {"state": "{\"vowlet\":null}", "at": "t"}})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "/no/such.vesperline doesn't exist");
}

}  // namespace

namespace {

// `args` with `"state": state` written as the first member of its `request` object, as the page's
// arguments were put together before the state crossed apart from them.
std::string with_state_in_request(const std::string& args, const std::string& state) {
  // Finds the first `{` after the "request" key, which may be followed by spaces or a newline. A
  // comma follows the spliced member only when the request is not empty. For example,
  // `{"request":{"at":"t1"}}` becomes `{"request":{"state":"…","at":"t1"}}`, and `{"request":{}}`
  // becomes `{"request":{"state":"…"}}`.
  const auto open = args.find('{', args.find("\"request\""));
  const auto next = args.find_first_not_of(" \t\n", open + 1);
  return args.substr(0, open + 1) + "\"state\":" + nlohmann::json(state).dump() + (args[next] == '}' ? "" : ",") +
         args.substr(open + 1);
}

// Replaces every occurrence of `from`. Each search resumes past the inserted `to`, so a `to` that
// contains `from` is never rewritten again.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// One save shape. `name` becomes the test's name and the printed parameter.
struct ApartCase {
  const char* name;
  // The arguments, PATH standing for the notebook's quoted path.
  std::string args;
  std::string state;
};

// Lets gtest print a case by its name instead of dumping the argument and state bytes.
void PrintTo(const ApartCase& c, std::ostream* out) { *out << c.name; }

class GatewayStateApart : public test_support::GatewayTest, public testing::WithParamInterface<ApartCase> {};

// A save whose state crosses apart from its arguments answers and writes exactly what the same
// save with the state written into its request does.
TEST_P(GatewayStateApart, AnswersAndWritesAsTheStateWrittenIntoTheRequest) {
  // Run 0 splices the state into the request and calls `handle_command`. Run 1 passes the state
  // apart. Each run gets its own freshly created notebook, so the two never see each other's
  // writes.
  const auto& c = GetParam();
  std::string stored[2];
  Result<std::string> replies[2];
  for (int apart = 0; apart < 2; ++apart) {
    const std::string path = dir.file(apart ? "Apart.vesperline" : "Inside.vesperline");
    const nlohmann::json create_args = {
        {"path", path}, {"state", R"({"workingTitle":"Moor"})"}, {"at", "t0"}, {"replace", true}};
    ASSERT_TRUE(call("book_create", create_args.dump()));
    const std::string args = replaced(c.args, "PATH", nlohmann::json(path).dump());
    auto reply = apart ? handle_command_with_state("book_save", args, c.state, context)
                       : handle_command("book_save", with_state_in_request(args, c.state), context);
    // The command must be recognized either way; only the inner result may fail.
    ASSERT_TRUE(reply.has_value());
    // Error texts may quote the notebook's path, and the two runs use different files, so the path
    // is turned back into PATH before the replies are compared.
    replies[apart] = reply->has_value() ? *reply : fail(replaced(reply->error(), path, "PATH"));
    // Compares the stored state, the number of history rows and the joined change summaries, so a
    // difference in history bookkeeping shows even when the state matches.
    stored[apart] = test_support::scalar_text(path, "SELECT state FROM book") + " | " +
                    test_support::scalar_text(path, "SELECT count(*) FROM history") + " | " +
                    test_support::scalar_text(path, "SELECT group_concat(summary) FROM changes");
  }
  EXPECT_EQ(replies[1], replies[0]);
  EXPECT_EQ(stored[1], stored[0]);
}

// A state holding escaped quotes, an escaped newline, non-ASCII letters, an emoji and an unescaped
// U+2028 character.
const std::string TYPICAL_STATE =
    "{\"workingTitle\":\"Salt \\\"Road\\\" \\n ü 🌊 \u2028\",\"notes\":[{\"id\":\"n\",\"body\":\"<p>x</p>\"}]}";

// The cases include refused requests too: "NoBook", "NoTime", "PastedNotANumber",
// "PictureNotADataUrl" and "NoPath". These must fail with the same error both ways, and must write
// the same (nothing) both ways.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayStateApart,
    testing::Values(
        ApartCase{
            "AsThePageSends",
            R"({"path":PATH,"request":{"add_images":{},"remove_images":[],"changes":["notes"],"pasted":3,"at":"t1"}})",
            TYPICAL_STATE},
        ApartCase{"AtAlone", R"({"path":PATH,"request":{"at":"t1"}})", R"({"vowlet":null})"},
        ApartCase{"NoBook", R"({"path":PATH,"request":{"at":"t1"}})", "{}"},
        ApartCase{"SpacedAndPathLast",
                  "{ \"request\" :\n { \"at\" : \"t1\", \"extra\": {\"state\": 1} } , \"path\" : PATH }",
                  TYPICAL_STATE},
        ApartCase{"AStateInsideToo", R"({"path":PATH,"request":{"at":"t1","state":"{}"}})", TYPICAL_STATE},
        ApartCase{"NoTime", R"({"path":PATH,"request":{"changes":["notes"]}})", TYPICAL_STATE},
        ApartCase{"PastedNotANumber", R"({"path":PATH,"request":{"pasted":"3","at":"t1"}})", TYPICAL_STATE},
        ApartCase{"PictureNotADataUrl", R"({"path":PATH,"request":{"add_images":{"p":"nope"},"at":"t1"}})",
                  TYPICAL_STATE},
        ApartCase{"NoPath", R"({"request":{"at":"t1"}})", TYPICAL_STATE},
        ApartCase{"AStateHoldingNul", R"({"path":PATH,"request":{"at":"t1"}})",
                  std::string("{\"a\":\"\\u0000\"}\0", 12)}),
    [](const auto& info) { return std::string(info.param.name); });

// Passing the state apart does not make `request` optional. It must still be present and must be
// an object, so arrays and strings are refused, and the notebook keeps its created state.
TEST_F(GatewayBooks, AStateGivenApartNeedsARequestObjectAndOtherCommandsIgnoreIt) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path));
  const std::string quoted = nlohmann::json(path).dump();
  const std::pair<std::string, std::string> refused[] = {
      {R"({"path":)" + quoted + "}",
       "invalid args `request` for command `book_save`: command book_save missing required key request"},
      {R"({"path":)" + quoted + R"(,"request":["{}",{},[],[],0,"t"]})",
       "invalid args `request` for command `book_save`: invalid type: array, expected an object"},
      {R"({"path":)" + quoted + R"(,"request":"t"})",
       R"(invalid args `request` for command `book_save`: invalid type: string "t", expected an object)"},
  };
  for (const auto& [args, error] : refused) {
    auto reply = handle_command_with_state("book_save", args, "{}", context);
    ASSERT_TRUE(reply && !*reply) << args;
    EXPECT_EQ(reply->error(), error);
  }
  EXPECT_EQ(test_support::scalar_text(path, "SELECT state FROM book"),
            R"({"workingTitle":"Moor","author":"A. Writer","vowlet":"keep going"})");
  // A command without arguments answers normally and disregards a state given apart. An unknown
  // name still yields no reply at all.
  auto number = handle_command_with_state("next_wip_number", "{}", "{}", context);
  ASSERT_TRUE(number && *number);
  EXPECT_EQ(**number, "2");
  EXPECT_FALSE(handle_command_with_state("book_Save", "{}", "{}", context).has_value());
}

}  // namespace
