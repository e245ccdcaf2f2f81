// Commands given hostile input: texts that would be cut short by a C API, relative or URI-like
// notebook paths, and notebooks made elsewhere. Every call goes through handle_command.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "notebook_file/book_db.hpp"

#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"

using namespace vesperline;
using test_support::column_texts;
using test_support::exec_ok;
using test_support::file_bytes;
using test_support::raw_db;
using test_support::scalar_text;
using test_support::write_file;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAt = "2026-03-04T05:06:07.089Z";

class HostileInput : public test_support::GatewayTest {
 protected:
  Result<std::string> create(const std::string& path) {
    nlohmann::json args = {{"path", path}, {"state", R"({"workingTitle":"Moor"})"}, {"at", kAt}, {"replace", true}};
    return call("book_create", args.dump());
  }
  Result<std::string> save(const std::string& path, const std::string& state) {
    nlohmann::json args = {{"path", path}, {"request", {{"state", state}, {"at", kAt}}}};
    return call("book_save", args.dump());
  }
};

TEST_F(HostileInput, TextsHoldingANulAreRefusedBeforeAnythingIsTouched) {
  const std::string bashrc = dir.file(".bashrc");
  write_file(bashrc, "keep me");
  const std::string book = dir.file("Novel.vesperline");
  ASSERT_TRUE(create(book));
  const std::string book_bytes = file_bytes(book);
  const std::string with_nul = book + std::string(1, '\0');

  const std::pair<std::string, nlohmann::json> cases[] = {
      {"save_pdf", {{"path", bashrc + std::string(1, '\0') + ".pdf"}, {"base64", "AAAA"}}},
      {"book_create", {{"path", with_nul}, {"state", "{}"}, {"at", kAt}, {"replace", true}}},
      {"book_open", {{"path", with_nul}, {"at", kAt}}},
      {"book_save", {{"path", with_nul}, {"request", {{"state", "{}"}, {"at", kAt}}}}},
      {"book_work_record", {{"path", with_nul}}},
      {"book_history_check", {{"path", with_nul}}},
      {"send_feedback", {{"address", std::string("a@b.example\0?x", 14)}}},
  };
  for (const auto& [command, args] : cases) {
    auto reply = call(command, args.dump());
    ASSERT_FALSE(reply) << command;
    const std::string key = command == "send_feedback" ? "address" : "path";
    EXPECT_EQ(reply.error(), fmt::format("invalid args `{}` for command `{}`: the text holds a NUL character", key, command));
  }
  EXPECT_EQ(file_bytes(bashrc), "keep me");
  EXPECT_EQ(file_bytes(book), book_bytes);
  EXPECT_FALSE(fs::exists(book + "-new"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(HostileInput, NotebookPathsMustBeAbsolute) {
  // An unrelated database in the working folder that a "file:" URI would reach.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  {
    auto other = raw_db(dir.file("other.db"));
    exec_ok(other, "CREATE TABLE mine (x)");
  }
  ASSERT_TRUE(create(dir.file("Moor.vesperline")));
  const std::pair<std::string, nlohmann::json> cases[] = {
      {"book_create", {{"path", "file:other.db?cache=shared&x="}, {"state", "{}"}, {"at", kAt}, {"replace", true}}},
      {"book_create", {{"path", "New"}, {"state", "{}"}, {"at", kAt}, {"replace", true}}},
      {"book_open", {{"path", "file:other.db"}, {"at", kAt}}},
      {"book_open", {{"path", "Moor.vesperline"}, {"at", kAt}}},
      {"book_save", {{"path", "Moor.vesperline"}, {"request", {{"state", "{}"}, {"at", kAt}}}}},
      {"book_work_record", {{"path", "Moor.vesperline"}}},
      {"book_history_check", {{"path", "./Moor.vesperline"}}},
  };
  for (const auto& [command, args] : cases) {
    auto reply = call(command, args.dump());
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), args["path"].get<std::string>() + " isn't an absolute path") << command;
  }
  auto other = raw_db(dir.file("other.db"));
  EXPECT_EQ(column_texts(other, "SELECT name FROM sqlite_schema"), std::vector<std::string>{"mine"});
  EXPECT_FALSE(fs::exists(dir.file("New.vesperline")));
  EXPECT_EQ(scalar_text(dir.file("Moor.vesperline"), "SELECT state FROM book"), R"({"workingTitle":"Moor"})");
  fs::current_path(before);
}

}  // namespace
