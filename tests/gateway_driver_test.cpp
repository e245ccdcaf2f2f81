// Drives the real host end to end through the gateway_driver program: one command per line in,
// one reply per line out, the notebook file and the recent list on disk in a temporary home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "support/notebook_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

// The process environment, passed to `posix_spawn` so the driver sees the variables the fixture's
// ScopedEnv members set.
extern char** environ;

using nlohmann::json;
using namespace vesperline;

namespace {

// Fixture that runs the real driver program with a temporary HOME and a log of what its opener was
// asked to open.
class GatewayDriver : public ::testing::Test {
 protected:
  // Runs the driver once with `calls` as its input lines; returns its output lines.
  std::vector<std::string> run(const std::vector<json>& calls) {
    // Input and output go through files in the temporary folder rather than pipes, so the whole
    // input is written before the driver starts.
    const std::string input = dir.file("input.jsonl");
    const std::string output = dir.file("output.jsonl");
    {
      std::ofstream in(input);
      for (const json& call : calls) in << call.dump() << '\n';
    }
    // In the child, fd 0 is reopened on the input file, and fd 1 on a freshly truncated output
    // file.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(GATEWAY_DRIVER_PATH), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, GATEWAY_DRIVER_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = -1;
    // Waits only after a successful spawn. Otherwise `status` stays -1, and the exit check below
    // fails as well.
    if (spawned == 0) waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Each output line is one reply; a test compares them by index against its calls.
    std::vector<std::string> lines;
    std::ifstream out(output);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  // `dir` is declared first, so it already exists when the later members' initializers call
  // `dir.file`.
  test_support::TempDir dir;
  test_support::ScopedEnv home{"HOME", dir.file("home")};
  test_support::ScopedEnv data_home{"XDG_DATA_HOME", std::nullopt};
  test_support::ScopedEnv opener_log{"GATEWAY_DRIVER_OPENER_LOG", dir.file("opened.txt")};
  test_support::ScopedEnv opener_fail{"GATEWAY_DRIVER_OPENER_FAIL", std::nullopt};
};

// Seven calls give seven lines. Creation answers the ".vesperline" path, saves answer null, and
// opening answers the last state together with the picture added by the first save. The work
// record's own check must count all its entries. Its head must equal the `history_head` row in
// `meta`. The recent entry takes its title and author from the last saved state and its time from
// the open.
TEST_F(GatewayDriver, CreateSaveTwiceOpenAndReadTheHistory) {
  const std::string path = dir.file("Moor.vesperline");
  const std::string first = R"({"workingTitle":"Moor","author":"A. Writer","vowlet":"keep going"})";
  const std::string second = R"({"workingTitle":"Moor","author":"A. Writer","vowlet":"keep going on"})";
  const std::string third = R"({"workingTitle":"High Moor","author":"A. Writer","vowlet":"keep going on"})";
  const std::string picture = "0b7a4c9e-8a1f-4d2b-9c3e-5f6a7b8c9d0e";

  std::vector<std::string> lines = run({
      {{"cmd", "book_create"},
       {"args", {{"path", dir.file("Moor")}, {"state", first}, {"at", "2026-03-01T09:00:00.000Z"}, {"replace", true}}}},
      {{"cmd", "book_save"},
       {"args",
        {{"path", path},
         {"request",
          {{"state", second},
           {"add_images", {{picture, "data:image/webp;base64,AAEC"}}},
           {"remove_images", json::array()},
           {"changes", {"vowlet"}},
           {"pasted", 0},
           {"at", "2026-03-01T09:05:00.000Z"}}}}}},
      {{"cmd", "book_save"},
       {"args",
        {{"path", path},
         {"request",
          {{"state", third}, {"changes", {"workingTitle"}}, {"pasted", 5}, {"at", "2026-03-02T10:00:00.000Z"}}}}}},
      {{"cmd", "book_open"}, {"args", {{"path", path}, {"at", "2026-03-03T08:00:00.000Z"}}}},
      {{"cmd", "book_work_record"}, {"args", {{"path", path}}}},
      {{"cmd", "book_history_check"}, {"args", {{"path", path}}}},
      {{"cmd", "recent_books"}},
  });
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], R"({"ok":)" + json(path).dump() + "}");
  EXPECT_EQ(lines[1], R"({"ok":null})");
  EXPECT_EQ(lines[2], R"({"ok":null})");
  EXPECT_EQ(lines[3], R"({"ok":{"state":)" + json(third).dump() + R"(,"images":{")" + picture +
                          R"(":"data:image/webp;base64,AAEC"}}})");

  const json record = json::parse(lines[4]).at("ok");
  const json& entries = record.at("entries");
  EXPECT_EQ(record.at("check"),
            json::parse(R"({"entries":)" + std::to_string(entries.size()) + R"(,"intact":true,"broken_at":null})"));
  std::vector<std::string> kinds;
  for (const json& entry : entries) kinds.push_back(entry.at("kind"));
  // Each listed kind must appear somewhere in the record; their order and count are not checked.
  for (const char* kind : {"begin", "edit", "picture+", "paste", "tally"}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind << " in " << lines[4];
  }
  EXPECT_EQ(entries.front().at("at"), "2026-03-01T09:00:00.000Z");
  EXPECT_EQ(entries.back().at("at"), "2026-03-02T10:00:00.000Z");
  EXPECT_EQ(record.at("head"), test_support::scalar_text(path, "SELECT value FROM meta WHERE key = 'history_head'"));

  EXPECT_EQ(lines[5], R"({"ok":{"entries":)" + std::to_string(entries.size()) + R"(,"intact":true,"broken_at":null}})");
  EXPECT_EQ(lines[6], R"({"ok":[{"path":)" + json(path).dump() +
                          R"(,"openedAt":"2026-03-03T08:00:00.000Z","title":"High Moor","author":"A. Writer"}]})");
}

// Five calls give six lines, because `set_notebook_menu` is followed by a line of menu marks. The
// marks are name, enabled, checked, with "claret" checked. The unknown name answers `unhandled`.
// With the opener set to fail, `save_pdf` still writes the decoded bytes and answers `opened:
// false` with the launcher's error, while `send_feedback` answers null. The opener log shows the
// PDF path first, then the mail link.
TEST_F(GatewayDriver, ReportsErrorsUnknownNamesMenuMarksAndOpenings) {
  test_support::ScopedEnv failing{"GATEWAY_DRIVER_OPENER_FAIL", "1"};
  const std::string pdf = dir.file("Record.PDF");
  std::vector<std::string> lines = run({
      {{"cmd", "book_Open"}, {"args", {{"path", "/x"}, {"at", "t"}}}},
      {{"cmd", "book_open"}, {"args", {{"path", "/x"}}}},
      {{"cmd", "set_notebook_menu"}, {"args", {{"style", "claret"}}}},
      {{"cmd", "save_pdf"}, {"args", {{"path", pdf}, {"base64", "JVBERi0K"}}}},
      {{"cmd", "send_feedback"}, {"args", {{"address", "a@b.c"}}}},
  });
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], R"({"unhandled":true})");
  EXPECT_EQ(lines[1],
            R"({"err":"invalid args `at` for command `book_open`: command book_open missing required key at"})");
  EXPECT_EQ(lines[2], R"({"ok":null})");
  EXPECT_EQ(lines[3],
            R"({"menu":[["notebook",true,false],["oxblood",true,false],["claret",true,true],["forest",true,false]]})");
  const json not_opened = {
      {"ok", {{"error", "Launcher \"xdg-open\" \"" + pdf + "\" failed with exit status: 1"}, {"opened", false}}}};
  EXPECT_EQ(lines[4], not_opened.dump());
  EXPECT_EQ(lines[5], R"({"ok":null})");
  EXPECT_EQ(test_support::file_bytes(pdf), "%PDF-\n");
  std::istringstream opened(test_support::file_bytes(dir.file("opened.txt")));
  std::string line;
  ASSERT_TRUE(std::getline(opened, line));
  EXPECT_EQ(line, pdf);
  ASSERT_TRUE(std::getline(opened, line));
  EXPECT_TRUE(line.starts_with("mailto:a@b.c?subject=VESPERLINE%20feedback%20%280.6.0%29&body=")) << line;
}

}  // namespace
