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
#include "notebook_file/read_book.hpp"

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

// Every command in this file gets this same fixed "at" text.
constexpr std::string_view AT = "2026-03-04T05:06:07.089Z";

// The fixture adds helpers that build JSON arguments and send them through the fixture's `call`.
// `dir` and `opened` come from GatewayTest.
class HostileInput : public test_support::GatewayTest {
 protected:
  // `create` always sets replace to true, so a file already at the path is overwritten. The state
  // it writes is the one later tests read back to prove nothing changed.
  Result<std::string> create(const std::string& path) {
    nlohmann::json args = {{"path", path}, {"state", R"({"workingTitle":"Moor"})"}, {"at", AT}, {"replace", true}};
    return call("book_create", args.dump());
  }
  // book_save takes its state and its "at" nested under "request", not at the top level.
  Result<std::string> save(const std::string& path, const std::string& state) {
    nlohmann::json args = {{"path", path}, {"request", {{"state", state}, {"at", AT}}}};
    return call("book_save", args.dump());
  }
};

TEST_F(HostileInput, TextsHoldingANulAreRefusedBeforeAnythingIsTouched) {
  // A file outside any notebook. The NUL-carrying PDF path would reach it if that text were cut at
  // the NUL, so its bytes must still read "keep me" at the end.
  const std::string bashrc = dir.file(".bashrc");
  write_file(bashrc, "keep me");
  const std::string book = dir.file("Novel.vesperline");
  ASSERT_TRUE(create(book));
  // Snapshot of the notebook's bytes, so the test can show that no refused command wrote to it.
  const std::string book_bytes = file_bytes(book);
  // The text before the NUL is the real notebook path, so any API that stops at the NUL would act
  // on the notebook itself.
  const std::string with_nul = book + std::string(1, '\0');

  // There is one case for each command that takes a path or an address. The address uses the
  // length constructor because a bare literal would end at its NUL and drop the "?x".
  const std::pair<std::string, nlohmann::json> cases[] = {
      {"save_pdf", {{"path", bashrc + std::string(1, '\0') + ".pdf"}, {"base64", "AAAA"}}},
      {"book_create", {{"path", with_nul}, {"state", "{}"}, {"at", AT}, {"replace", true}}},
      {"book_open", {{"path", with_nul}, {"at", AT}}},
      {"book_save", {{"path", with_nul}, {"request", {{"state", "{}"}, {"at", AT}}}}},
      {"book_work_record", {{"path", with_nul}}},
      {"book_history_check", {{"path", with_nul}}},
      {"send_feedback", {{"address", std::string("a@b.example\0?x", 14)}}},
  };
  for (const auto& [command, args] : cases) {
    auto reply = call(command, args.dump());
    ASSERT_FALSE(reply) << command;
    // Only send_feedback carries its text in "address"; every other case uses "path". The error
    // must name the member that held the NUL.
    const std::string key = command == "send_feedback" ? "address" : "path";
    EXPECT_EQ(reply.error(),
              fmt::format("invalid args `{}` for command `{}`: the text holds a NUL character", key, command));
  }
  // After all the refusals, no file has changed, no "-new" temporary exists and the fixture's
  // `opened` is still empty.
  EXPECT_EQ(file_bytes(bashrc), "keep me");
  EXPECT_EQ(file_bytes(book), book_bytes);
  EXPECT_FALSE(fs::exists(book + "-new"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(HostileInput, NotebookPathsMustBeAbsolute) {
  // An unrelated database in the working folder that a "file:" URI would reach.
  const fs::path before = fs::current_path();
  // With the working folder set to the temp folder, relative texts such as "other.db" resolve to
  // the decoy database made next.
  fs::current_path(dir.path());
  {
    // The inner scope closes the raw connection before any command runs.
    auto other = raw_db(dir.file("other.db"));
    exec_ok(other, "CREATE TABLE mine (x)");
  }
  // The notebook is made with an absolute path, so the relative "Moor.vesperline" cases name a
  // file that really exists.
  ASSERT_TRUE(create(dir.file("Moor.vesperline")));
  // The cases are bare names, a "./" path and "file:" URIs. The query on the first case is what
  // SQLite would read as URI options if the text reached it as a URI.
  const std::pair<std::string, nlohmann::json> cases[] = {
      {"book_create", {{"path", "file:other.db?cache=shared&x="}, {"state", "{}"}, {"at", AT}, {"replace", true}}},
      {"book_create", {{"path", "New"}, {"state", "{}"}, {"at", AT}, {"replace", true}}},
      {"book_open", {{"path", "file:other.db"}, {"at", AT}}},
      {"book_open", {{"path", "Moor.vesperline"}, {"at", AT}}},
      {"book_save", {{"path", "Moor.vesperline"}, {"request", {{"state", R"({"vowlet":null})"}, {"at", AT}}}}},
      {"book_work_record", {{"path", "Moor.vesperline"}}},
      {"book_history_check", {{"path", "./Moor.vesperline"}}},
  };
  for (const auto& [command, args] : cases) {
    auto reply = call(command, args.dump());
    ASSERT_FALSE(reply) << command;
    // The error repeats the path exactly as it was given.
    EXPECT_EQ(reply.error(), args["path"].get<std::string>() + " isn't an absolute path") << command;
  }
  auto other = raw_db(dir.file("other.db"));
  // The decoy still holds only its own table, so no command opened it or created anything in it.
  EXPECT_EQ(column_texts(other, "SELECT name FROM sqlite_schema"), std::vector<std::string>{"mine"});
  EXPECT_FALSE(fs::exists(dir.file("New.vesperline")));
  // The refused relative save left the stored state as `create` wrote it.
  EXPECT_EQ(scalar_text(dir.file("Moor.vesperline"), "SELECT state FROM book"), R"({"workingTitle":"Moor"})");
  fs::current_path(before);
}

// A notebook made elsewhere may carry triggers or views: it still opens and reads, but no save
// runs statements that it did not write itself.
TEST_F(HostileInput, NotebooksWithForeignTriggersOrViewsAreNotSaved) {
  // Each foreign object is written with a raw connection after the notebook is made. The trigger
  // would delete earlier history rows whenever a row is inserted.
  const std::pair<std::string, std::string> cases[] = {
      {"trigger", "CREATE TRIGGER wipe AFTER INSERT ON history BEGIN DELETE FROM history WHERE seq < NEW.seq; END"},
      {"view", "CREATE VIEW recent_history AS SELECT * FROM history"},
  };
  for (const auto& [type, sql] : cases) {
    const std::string path = dir.file(type + ".vesperline");
    ASSERT_TRUE(create(path));
    {
      // raw_db bypasses the notebook's own opener, which is how a notebook made elsewhere would
      // get these objects.
      auto db = raw_db(path);
      exec_ok(db, sql);
    }
    const std::string bytes = file_bytes(path);
    auto saved = save(path, R"({"workingTitle":"Changed"})");
    ASSERT_FALSE(saved) << type;
    // The error names the object by the name given in its CREATE statement.
    const std::string name = type == "trigger" ? "wipe" : "recent_history";
    EXPECT_EQ(saved.error(), fmt::format("this notebook holds a {} \"{}\" that VESPERLINE didn't make, so it "
                                         "can be read but not saved",
                                         type, name));
    EXPECT_EQ(file_bytes(path), bytes);
    // Reading still works: book_open returns the state `create` stored.
    auto opened_book = call("book_open", nlohmann::json{{"path", path}, {"at", AT}}.dump());
    ASSERT_TRUE(opened_book) << opened_book.error();
    EXPECT_EQ(nlohmann::json::parse(*opened_book)["state"], R"({"workingTitle":"Moor"})");
    auto check = call("book_history_check", nlohmann::json{{"path", path}}.dump());
    ASSERT_TRUE(check) << check.error();
    // No save ran, so the trigger never had an insert to fire on, and the history check still
    // counts three entries with the chain intact.
    EXPECT_EQ(*check, R"({"entries":3,"intact":true,"broken_at":null})");
  }
}

TEST_F(HostileInput, NotebookConnectionsAreDefensiveAndDistrustTheSchema) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path));
  // open_book_db is the notebook code's own connection, unlike the raw_db used to set things up.
  auto db = open_book_db(path);
  ASSERT_TRUE(db) << db.error();
  // With trusted_schema off, SQLite refuses to run functions that are not marked innocuous from
  // inside schema objects such as triggers and views.
  EXPECT_EQ(column_texts(*db, "PRAGMA trusted_schema"), std::vector<std::string>{"0"});
  // Defensive mode: the schema cannot be written to directly, even with writable_schema on.
  exec_ok(*db, "PRAGMA writable_schema = ON");
  // Even with writable_schema on, the schema row must not be rewritten. SQLite's message names the
  // table sqlite_master.
  auto tampered = db->exec("UPDATE sqlite_schema SET sql = 'CREATE TABLE book (x)' WHERE name = 'book'");
  ASSERT_FALSE(tampered);
  EXPECT_EQ(tampered.error(), "table sqlite_master may not be modified");
}

namespace {

// Leaves `to` and its "-journal" as a save killed mid-way leaves them: the journal is hot.
void copy_mid_save(const std::string& from, const std::string& to) {
  auto db = raw_db(from);
  // A ten-page cache cannot hold the 2,000,000-byte update, so SQLite spills changed pages into
  // the database file before commit. That leaves both the file and its journal in mid-transaction
  // form.
  exec_ok(db, "PRAGMA cache_size = 10");
  exec_ok(db, "BEGIN");
  auto update = db.prepare("UPDATE book SET state = ?1");
  ASSERT_TRUE(update && update->bind_text(1, std::string(2'000'000, 'x')) && update->run());
  // The journal exists, so the transaction has written pages through a rollback journal.
  ASSERT_TRUE(fs::exists(from + "-journal"));
  // Both files are copied while the transaction is still open, which gives the pair that a killed
  // save would leave.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::copy_file(from + "-journal", to + "-journal", fs::copy_options::overwrite_existing);
  // The source rolls back and stays a whole notebook.
  exec_ok(db, "ROLLBACK");
}

}  // namespace

TEST_F(HostileInput, ReplacingANotebookNeverInheritsItsJournal) {
  const std::string source = dir.file("Source.vesperline");
  ASSERT_TRUE(create(source));
  // The target was being saved when its program was killed; another target is gone but its
  // journal stayed behind.
  const std::string replaced = dir.file("Novel.vesperline");
  const std::string gone = dir.file("Gone.vesperline");
  // `replaced` keeps a half-written file with its hot journal. `gone` keeps only the journal once
  // its file is removed below.
  copy_mid_save(source, replaced);
  copy_mid_save(source, gone);
  fs::remove(gone);

  // If creation picked up either stale journal, SQLite would roll it back into the new notebook on
  // the next open. The checks that follow would then fail.
  for (const std::string& path : {replaced, gone}) {
    nlohmann::json args = {{"path", path}, {"state", R"({"workingTitle":"New"})"}, {"at", AT}, {"replace", true}};
    auto reply = call("book_create", args.dump());
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_FALSE(fs::exists(path + "-journal")) << path;
    auto book = call("book_open", nlohmann::json{{"path", path}, {"at", AT}}.dump());
    ASSERT_TRUE(book) << path << ": " << book.error();
    EXPECT_EQ(nlohmann::json::parse(*book)["state"], R"({"workingTitle":"New"})");
    EXPECT_EQ(scalar_text(path, "PRAGMA integrity_check"), "ok");
  }
}

TEST_F(HostileInput, TwoCreatorsNeverShareTheTemporaryFile) {
  const std::string path = dir.file("Moor.vesperline");
  const std::string temporary = path + "-new";
  // Another program is half-way through creating the same notebook: it holds the temporary file.
  write_file(temporary, "being written");
  // An exclusive non-blocking flock on the temporary file stands for another creator part-way
  // through its work.
  int other = ::open(temporary.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  auto reply = create(path);
  ASSERT_FALSE(reply);
  // The refusal leaves the other creator's temporary file untouched and makes nothing at the
  // notebook path.
  EXPECT_EQ(reply.error(), "another program is creating " + path + " right now");
  EXPECT_EQ(file_bytes(temporary), "being written");
  EXPECT_FALSE(fs::exists(path));
  ::close(other);

  // Once it is gone, its leftover is cleared and the creation goes ahead.
  ASSERT_TRUE(create(path));
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(HostileInput, EveryAcknowledgedCreationOfOneNotebookOpens) {
  const std::string path = dir.file("Race.vesperline");
  // Two forked children race 40 creations each of the same notebook.
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    // The parent only forks. Each child runs the rounds on its own copy of the fixture's context.
    if (children[child] != 0) continue;
    int failures = 0;
    for (int round = 0; round < 40; ++round) {
      const std::string state = fmt::format(R"({{"workingTitle":"{}-{}"}})", child, round);
      nlohmann::json args = {{"path", path}, {"state", state}, {"at", AT}, {"replace", true}};
      auto reply = handle_command("book_create", args.dump(), context);
      // A missing reply or an error is a refusal and is skipped. Only acknowledged creations are
      // read back.
      if (!reply || !*reply) continue;  // refused while the other creator was at work
      // Read back at once: an acknowledged notebook that fails to read, or whose state lacks a
      // working title, counts as a failure.
      auto book = read_book(path);
      if (!book || book->state.find("workingTitle") == std::string::npos) ++failures;
    }
    ::_exit(failures == 0 ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a created notebook did not open";
  }
  // Whichever creation finished last, the file left at the path reads.
  EXPECT_TRUE(read_book(path));
}

}  // namespace
