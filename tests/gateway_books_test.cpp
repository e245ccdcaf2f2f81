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

class GatewayBooks : public test_support::GatewayTest {
 protected:
  Result<std::string> create(const std::string& path, bool replace = true) {
    nlohmann::json args = {{"path", path},
                           {"state", R"({"workingTitle":"Moor","author":"A. Writer","vowlet":"keep going"})"},
                           {"at", "2026-03-04T05:06:07.089Z"},
                           {"replace", replace}};
    return call("book_create", args.dump());
  }
  static std::string path_args(const std::string& path) { return nlohmann::json{{"path", path}}.dump(); }
};

TEST_F(GatewayBooks, CreateRepliesTheFinalPathAndRemembersIt) {
  const std::string final_path = dir.file("Moor.vesperline");
  auto reply = create(dir.file("Moor"));
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, nlohmann::json(final_path).dump());
  EXPECT_TRUE(fs::is_regular_file(final_path));
  EXPECT_EQ(load_recent(), (std::vector<RecentEntry>{{final_path, "2026-03-04T05:06:07.089Z"}}));
  EXPECT_EQ(call("next_wip_number").value(), "2");

  auto again = create(final_path, false);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), final_path + " already exists");
}

TEST_F(GatewayBooks, CreateTakesItsArgumentsInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"replace": 1})", "invalid args `path` for command `book_create`: command book_create missing required key path"},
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
  EXPECT_FALSE(fs::exists(recent_file()));
}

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

TEST_F(GatewayBooks, HistoryCommandsRejectMissingBooksAndArguments) {
  for (const char* command : {"book_history_check", "book_work_record"}) {
    const std::string missing = dir.file("gone.vesperline");
    auto reply = call(command, path_args(missing));
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), missing + " doesn't exist");
    EXPECT_FALSE(fs::exists(missing));

    auto no_path = call(command, "{}");
    ASSERT_FALSE(no_path);
    EXPECT_EQ(no_path.error(), fmt::format("invalid args `path` for command `{0}`: command {0} missing required key path", command));
  }
}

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
  auto missing = call("book_save", R"({"path": "/no/such.vesperline", "request": {"state": "{}", "at": "t"}})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "/no/such.vesperline doesn't exist");
}

}  // namespace
