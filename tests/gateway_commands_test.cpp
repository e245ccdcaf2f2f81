/*
 * Tests the gateway's non-notebook commands, plus the argument rules that all commands share:
 * unknown names, type and key errors, duplicate keys, bytes payloads, and commands without
 * arguments. The fixture supplies `call`, a `context` with a four-item style menu, the `opened`
 * list of URLs handed to the opener, an `opener_failure` switch and a temporary `home()`. Tests
 * look at the reply text together with those side effects: menu marks, opened URLs, created
 * folders and the recent file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/feedback.hpp"
#include "lib/recent.hpp"
#include "support/case_name.hpp"
#include "support/gateway_fixture.hpp"
#include "support/recent_print.hpp"

using namespace vesperline;
namespace fs = std::filesystem;

namespace {

using Gateway = test_support::GatewayTest;

// Case variants, the empty name and names shaped like other IPC commands all produce no reply. A
// reply is produced only for exactly spelled commands, and these calls create no app-data folder.
// Item 3 staying disabled shows that `set_notebook_menu` did not run with the "forest" style.
TEST_F(Gateway, NamesThatAreNoCommandRunNothing) {
  for (std::string_view name : {"book_Open", "recent_book", "Next_wip_number", "", "plugin:app|version", "exit"}) {
    EXPECT_FALSE(handle_command(name, R"({"path": "/x", "at": "t", "style": "forest"})", context)) << name;
  }
  EXPECT_FALSE(fs::exists(home())) << "no command may touch the app-data folder";
  EXPECT_FALSE(menu.item(3).enabled);
}

// One refused call: command name, argument text and the exact error expected.
struct ArgumentCase {
  const char* command;
  const char* args;
  const char* error;
};

class GatewayArguments : public Gateway, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(GatewayArguments, RejectsTheFirstArgumentThatCannotBeTaken) {
  const ArgumentCase& c = GetParam();
  auto reply = call(c.command, c.args);
  // The streamed message is built only when the assertion fails, that is when `reply` holds a
  // value, so dereferencing it there is sound.
  ASSERT_FALSE(reply) << *reply;
  EXPECT_EQ(reply.error(), c.error);
  // A refused call opens nothing and writes no recent file.
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(fs::exists(recent_file()));
}

// `book_open` takes `path` before `at`: the second case reports the missing path, not the integer
// `at`. `send_feedback` given `null` or an array reports a missing key, not a type error.
const ArgumentCase ARGUMENT_CASES[] = {
    {"book_open", R"({"path": "/nowhere/b.vesperline"})",
     "invalid args `at` for command `book_open`: command book_open missing required key at"},
    {"book_open", R"({"at": 5})",
     "invalid args `path` for command `book_open`: command book_open missing required key path"},
    {"book_open", R"({"path": 5, "at": "t"})",
     "invalid args `path` for command `book_open`: invalid type: integer `5`, expected a string"},
    {"book_open", R"({"path": null, "at": "t"})",
     "invalid args `path` for command `book_open`: invalid type: null, expected a string"},
    {"book_open", R"({"path": "/b", "at": -2.5})",
     "invalid args `at` for command `book_open`: invalid type: floating point `-2.5`, expected a string"},
    {"save_pdf", R"({"path": "/x.pdf", "base64": {"a": 1}})",
     "invalid args `base64` for command `save_pdf`: invalid type: object, expected a string"},
    {"save_pdf", R"({"path": ["/x.pdf"], "base64": ""})",
     "invalid args `path` for command `save_pdf`: invalid type: array, expected a string"},
    {"send_feedback", R"({"address": true})",
     "invalid args `address` for command `send_feedback`: invalid type: boolean `true`, expected a string"},
    {"send_feedback", "null",
     "invalid args `address` for command `send_feedback`: command send_feedback missing required key address"},
    {"send_feedback", R"(["a@b.c"])",
     "invalid args `address` for command `send_feedback`: command send_feedback missing required key address"},
    {"set_notebook_menu", R"({"style": 3})",
     "invalid args `style` for command `set_notebook_menu`: invalid type: integer `3`, expected a string"},
    {"set_notebook_menu", R"({"style": false})",
     "invalid args `style` for command `set_notebook_menu`: invalid type: boolean `false`, expected a string"},
};

// Each instance is named after its command and argument text.
INSTANTIATE_TEST_SUITE_P(Table, GatewayArguments, ::testing::ValuesIn(ARGUMENT_CASES),
                         test_support::named_by([](const ArgumentCase& c) {
                           return std::string(c.command) + " " + c.args;
                         }));

// Of duplicate top-level keys, the last one wins, so the integer `address` is never checked.
// Unknown keys are skipped. This contrasts with the duplicate-field error inside `book_save`'s
// `request`.
TEST_F(Gateway, LaterMembersWinAndUnknownKeysAreIgnored) {
  auto reply = call("send_feedback", R"({"address": 1, "address": "me@x.org", "extra": [1, {}]})");
  ASSERT_TRUE(reply) << reply.error();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with("mailto:me@x.org?"));
}

// With a bytes payload, a command that takes arguments fails on its first key. `next_wip_number`
// takes none and answers "1". An unknown name still yields nothing.
TEST_F(Gateway, BytesPayloadFailsEveryArgumentButNotCommandsWithout) {
  auto open = handle_command_with_bytes("book_open", context);
  ASSERT_TRUE(open && !*open);
  EXPECT_EQ(open->error(),
            "invalid args `path` for command `book_open`: command book_open expected a value for key path but the "
            "IPC call used a bytes payload");
  auto style = handle_command_with_bytes("set_notebook_menu", context);
  ASSERT_TRUE(style && !*style);
  EXPECT_EQ(style->error(),
            "invalid args `style` for command `set_notebook_menu`: command set_notebook_menu expected a value for key "
            "style but the IPC call used a bytes payload");
  auto count = handle_command_with_bytes("next_wip_number", context);
  ASSERT_TRUE(count && *count);
  EXPECT_EQ(**count, "1");
  EXPECT_FALSE(handle_command_with_bytes("book_Open", context));
}

// Whatever argument text is sent, even text that is not JSON, the answer is the same "1".
TEST_F(Gateway, CommandsWithoutArgumentsIgnoreWhatIsSent) {
  for (std::string_view args : {"{}", "null", "[1, 2]", "not json", R"({"x": 1})"}) {
    auto reply = call("next_wip_number", args);
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(*reply, "1") << args;
  }
}

// The answer is the stored entry count plus one: ten entries whose files are all gone give "11".
// The list is left unpruned. An unreadable recent file counts as empty, giving "1".
TEST_F(Gateway, NextWipNumberCountsStoredEntriesWithoutLookingAtFiles) {
  std::vector<RecentEntry> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({"/gone/" + std::to_string(i) + ".vesperline", "t"});
  ASSERT_TRUE(save_recent(ten));
  EXPECT_EQ(call("next_wip_number").value(), "11");
  EXPECT_EQ(load_recent(), ten) << "nothing is pruned";

  std::ofstream(recent_file()) << "{broken";
  EXPECT_EQ(call("next_wip_number").value(), "1");
}

// The folder is HOME/Documents/VESPERLINE and is created on first use. A second call returns the
// same path and leaves existing contents in place.
TEST_F(Gateway, DefaultBooksDirCreatesDocumentsFolderOnce) {
  const fs::path folder = home() / "Documents" / "VESPERLINE";
  auto first = call("default_books_dir");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, nlohmann::json(folder.string()).dump());
  EXPECT_TRUE(fs::is_directory(folder));

  std::ofstream(folder / "keep.txt") << "x";
  EXPECT_EQ(call("default_books_dir").value(), *first);
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
}

// A regular file at the folder's path is reported as the OS error text for errno 17, not replaced.
TEST_F(Gateway, DefaultBooksDirRejectsAFileInTheWay) {
  fs::create_directories(home() / "Documents");
  std::ofstream(home() / "Documents" / "VESPERLINE") << "not a folder";
  auto reply = call("default_books_dir");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "File exists (os error 17)");
}

// The HOME holds bytes that are not valid UTF-8. The folder is created under the real bytes, while
// the reply shows each bad byte as U+FFFD.
TEST_F(Gateway, DefaultBooksDirRepliesInvalidUtf8AsReplacementCharacters) {
  const std::string odd_home = dir.file("h\xff\xfeme");
  test_support::ScopedEnv env("HOME", odd_home);
  auto reply = call("default_books_dir");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(nlohmann::json::parse(*reply).get<std::string>(), dir.file("h\uFFFD\uFFFDme") + "/Documents/VESPERLINE");
  EXPECT_TRUE(fs::is_directory(odd_home + "/Documents/VESPERLINE"));
}

// Expected menu marks after one `set_notebook_menu` call.
struct MenuCase {
  const char* name;
  const char* args;
  bool enabled;
  int checked;  // index of the checked item, or -1
};

class GatewayMenu : public Gateway, public ::testing::WithParamInterface<MenuCase> {};

// Every item starts enabled and checked, so each expected `false` must actually be written by the
// command.
TEST_P(GatewayMenu, SetsEveryStyleItem) {
  const MenuCase& c = GetParam();
  // Start from a state unlike every expected one: all enabled, all checked.
  for (std::size_t i = 0; i < 4; ++i) menu.item(i).enabled = menu.item(i).checked = true;
  auto reply = call("set_notebook_menu", c.args);
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, "null");
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(menu.item(i).enabled, c.enabled) << i;
    EXPECT_EQ(menu.item(i).checked, static_cast<int>(i) == c.checked) << i;
  }
}

// An absent or null style disables every item and checks none. A known style enables all items and
// checks its own index. An unknown or differently cased style enables all items and checks none.
const MenuCase MENU_CASES[] = {
    {"StyleAbsent", "{}", false, -1},
    {"StyleNull", R"({"style": null})", false, -1},
    {"Forest", R"({"style": "forest"})", true, 3},
    {"Claret", R"({"style": "claret"})", true, 2},
    {"Notebook", R"({"style": "notebook"})", true, 0},
    {"OtherCase", R"({"style": "Claret"})", true, -1},
    {"NoStyleId", R"({"style": "look-forest"})", true, -1},
    {"Empty", R"({"style": ""})", true, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, GatewayMenu, ::testing::ValuesIn(MENU_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk goes in item order. Items 0 and 1 were already set, with "oxblood" checked at index 1,
// when item 2 failed. The error text carries the item's failure prefixed with "menu error: ".
TEST_F(Gateway, MenuFailureStopsTheWalkAndKeepsWhatWasSet) {
  menu.item(2).failure = "item was destroyed";
  auto reply = call("set_notebook_menu", R"({"style": "oxblood"})");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "menu error: item was destroyed");
  EXPECT_TRUE(menu.item(0).enabled && !menu.item(0).checked);
  EXPECT_TRUE(menu.item(1).enabled && menu.item(1).checked);
  EXPECT_FALSE(menu.item(3).enabled) << "items after the failure keep their marks";
}

// Without a registered menu, the error names both the missing `menu` and the command.
TEST_F(Gateway, MenuCommandNeedsTheRegisteredMenu) {
  context.notebook_menu.reset();
  auto reply = call("set_notebook_menu", R"({"style": "forest"})");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("`menu`"), std::string::npos) << reply.error();
  EXPECT_NE(reply.error().find("set_notebook_menu"), std::string::npos) << reply.error();
}

// The address is placed unencoded before "?subject=". The body ends with the percent-encoded
// platform text, and the version appears in both subject and body.
TEST_F(Gateway, SendFeedbackOpensTheMailUrl) {
  ASSERT_EQ(call("send_feedback", R"({"address": "notes?to=me&cc=you@example.org"})").value(), "null");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "mailto:notes?to=me&cc=you@example.org?subject=VESPERLINE%20feedback%20%280.6.0%29"
            "&body=%0A%0A%0A%E2%80%94%0AVESPERLINE%200.6.0%20%C2%B7%20" +
                percent_encode(platform_text()));
#if defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(opened[0],
            "mailto:notes?to=me&cc=you@example.org?subject=VESPERLINE%20feedback%20%280.6.0%29"
            "&body=%0A%0A%0A%E2%80%94%0AVESPERLINE%200.6.0%20%C2%B7%20linux%20x86_64");
#endif
}

// The opener's failure is swallowed: the reply is still "null", and the URL was still handed over
// once.
TEST_F(Gateway, SendFeedbackNeverFailsOnTheOpener) {
  opener_failure = "Launcher \"xdg-open\" \"mailto:x\" failed with exit status: 4";
  EXPECT_EQ(call("send_feedback", R"({"address": "a@b.c"})").value(), "null");
  EXPECT_EQ(opened.size(), 1u);
}

// The address is written into the mail link as it stands, so an address that would make the link
// attach a file or break it in two is not handed to the opener; the command still replies null.
TEST_F(Gateway, SendFeedbackOpensNoLinkTheOpenerMustRefuse) {
  // Addresses that carry their own query parameters, a newline or a space are not handed to the
  // opener at all.
  for (const char* address : {"me@x.org?attach=/etc/passwd&", "me@x.org?cc=a@b.c&Attachment=%2Fetc%2Fpasswd&",
                              "me@x.org\nfile:///etc/passwd", "me x.org"}) {
    EXPECT_EQ(call("send_feedback", nlohmann::json{{"address", address}}.dump()).value(), "null") << address;
  }
  EXPECT_TRUE(opened.empty());
}

// Only A–Z, a–z, 0–9 and "-._~" pass through. Every other byte, NUL and bytes above 0x7F included,
// becomes %XX in upper-case hex, so a three-byte UTF-8 em dash becomes three escapes.
TEST(PercentEncode, KeepsOnlyUnreservedAsciiBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {" \n()", "%20%0A%28%29"},
      {"\u2014\u00B7", "%E2%80%94%C2%B7"},
      {std::string("\x00\x01\x7F\xFF", 4), "%00%01%7F%FF"},
      {"a+b/c?d&e=f%", "a%2Bb%2Fc%3Fd%26e%3Df%25"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(percent_encode(text), encoded) << text;
}

}  // namespace
