// Two copies of the program and one notebook: each copy is a gateway context of its own (its own
// descriptors, so its own flock), and a forked process stands for a copy that crashes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "lib/recent.hpp"
#include "notebook_file/notebook_lock.hpp"
#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"

using namespace vesperline;
namespace fs = std::filesystem;
using test_support::file_bytes;
using test_support::scalar_text;

namespace {

const std::string ELSEWHERE(OPEN_ELSEWHERE);
constexpr std::string_view AT = "2026-03-04T05:06:07.089Z";

// A copy of the program as the gateway sees it: its context with its own Notebook menu.
struct Copy {
  test_support::FakeNotebookMenu menu;
  AppContext context;
  Copy() { context.notebook_menu = menu.menu(); }

  Result<std::string> call(std::string_view name, const nlohmann::json& args) {
    auto reply = handle_command(name, args.dump(), context);
    EXPECT_TRUE(reply.has_value()) << name;
    return reply ? *reply : fail("no command");
  }
  Result<std::string> create(const std::string& path, const std::string& title, bool replace = true) {
    return call(
        "book_create",
        {{"path", path}, {"state", nlohmann::json{{"workingTitle", title}}.dump()}, {"at", AT}, {"replace", replace}});
  }
  Result<std::string> open(const std::string& path) { return call("book_open", {{"path", path}, {"at", AT}}); }
  Result<std::string> save(const std::string& path, const std::string& title) {
    return call("book_save", {{"path", path},
                              {"request",
                               {{"state", nlohmann::json{{"workingTitle", title}}.dump()},
                                {"changes", {"workingTitle"}},
                                {"at", "2026-03-05T00:00:00.000Z"}}}});
  }
  // The page goes back to its start screen: it leaves the notebook, and its menu shows no style.
  Result<std::string> show_start_screen() {
    auto left = call("book_close", nlohmann::json::object());
    if (!left) return left;
    return call("set_notebook_menu", {{"style", nullptr}});
  }
};

// The error of a reply, empty when it succeeded.
std::string error_of(const Result<std::string>& reply) { return reply ? std::string() : reply.error(); }

std::string stored_title(const std::string& path) {
  return nlohmann::json::parse(scalar_text(path, "SELECT state FROM book"))["workingTitle"];
}

class TwoCopies : public test_support::GatewayTest {
 protected:
  TwoCopies() {
    EXPECT_TRUE(first->create(book, "Moor"));
    EXPECT_TRUE(first->create(other_book, "Fen"));
    EXPECT_TRUE(first->open(book));
  }

  const std::string book = dir.file("Moor.vesperline");
  const std::string other_book = dir.file("Fen.vesperline");
  std::unique_ptr<Copy> first = std::make_unique<Copy>();
  std::unique_ptr<Copy> second = std::make_unique<Copy>();
};

TEST_F(TwoCopies, ASecondCopyIsToldTheNotebookIsOpenAndDoesNotOpenIt) {
  const auto recent_before = load_recent();
  auto refused = second->open(book);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), ELSEWHERE);
  EXPECT_EQ(load_recent(), recent_before) << "a refused open is not remembered";

  // The copy that has it open opens it again (File → Open of the same file) without a refusal.
  auto again = first->open(book);
  ASSERT_TRUE(again) << again.error();
  EXPECT_FALSE(second->open(book));
}

TEST_F(TwoCopies, ANewNotebookIsHeldByTheCopyThatMadeItFromTheStart) {
  const std::string made = dir.file("Heath.vesperline");
  ASSERT_TRUE(second->create(made, "Heath"));
  auto refused = first->open(made);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), ELSEWHERE);
  // Making it let go of the notebook the copy had open before.
  ASSERT_TRUE(second->open(other_book));
  ASSERT_TRUE(first->open(made));
}

TEST_F(TwoCopies, WritesIntoANotebookOpenInAnotherCopyAreRefusedAndWriteNothing) {
  const std::string bytes = file_bytes(book);
  auto save = second->save(book, "Overwritten");
  ASSERT_FALSE(save);
  EXPECT_EQ(save.error(), ELSEWHERE);
  auto create = second->create(book, "Overwritten");
  ASSERT_FALSE(create);
  EXPECT_EQ(create.error(), ELSEWHERE);
  EXPECT_EQ(file_bytes(book), bytes);
  EXPECT_FALSE(fs::exists(book + "-new"));
  EXPECT_FALSE(fs::exists(book + "-journal"));
}

TEST_F(TwoCopies, ReadingANotebookOpenInAnotherCopyStillWorksAndSoDoesItsOwnersSave) {
  ASSERT_TRUE(first->save(book, "Moor II"));
  EXPECT_EQ(stored_title(book), "Moor II");
  auto recent = second->call("recent_books", nlohmann::json::object());
  ASSERT_TRUE(recent) << recent.error();
  EXPECT_NE(recent->find("Moor II"), std::string::npos) << *recent;
  for (const char* command : {"book_work_record", "book_history_check"}) {
    auto read = second->call(command, {{"path", book}});
    EXPECT_TRUE(read) << command << ": " << read.error();
  }
  ASSERT_TRUE(first->save(book, "Moor III"));
  EXPECT_EQ(stored_title(book), "Moor III");
}

TEST_F(TwoCopies, AFailedOpenKeepsTheNotebookOpenBefore) {
  const std::string broken = dir.file("Broken.vesperline");
  test_support::write_file(broken, "not a notebook");
  EXPECT_FALSE(first->open(broken));
  EXPECT_EQ(error_of(second->open(book)), ELSEWHERE);

  // Refused because the second copy has that one open: the first keeps its own.
  ASSERT_TRUE(second->open(other_book));
  EXPECT_EQ(error_of(first->open(other_book)), ELSEWHERE);
  EXPECT_EQ(error_of(second->open(book)), ELSEWHERE);
}

// When the file is replaced under a copy (moved over by another program), the copy holds the old
// file; the notebook now at the path may be opened elsewhere, and then the first copy's save is
// refused instead of writing over the other copy's words.
TEST_F(TwoCopies, ASaveIntoAFileReplacedAndOpenedElsewhereIsRefused) {
  const std::string replacement = dir.file("Replacement.vesperline");
  ASSERT_TRUE(Copy().create(replacement, "Replacement"));
  fs::rename(replacement, book);
  ASSERT_TRUE(second->open(book));
  auto save = first->save(book, "Moor II");
  ASSERT_FALSE(save);
  EXPECT_EQ(save.error(), ELSEWHERE);
  EXPECT_EQ(stored_title(book), "Replacement");
  ASSERT_TRUE(second->save(book, "Replacement II"));
  EXPECT_EQ(stored_title(book), "Replacement II");
}

// The ways a copy lets its notebook go, after which another copy opens it.
struct LetGo {
  const char* name;
  std::function<void(std::unique_ptr<Copy>&, const std::string& other_book)> run;
};

class LettingGo : public TwoCopies, public testing::WithParamInterface<LetGo> {};

TEST_P(LettingGo, AnotherCopyOpensTheNotebookAfterwards) {
  GetParam().run(first, other_book);
  auto opened = second->open(book);
  ASSERT_TRUE(opened) << opened.error();
  if (first) {
    EXPECT_EQ(error_of(first->open(book)), ELSEWHERE);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LettingGo,
    testing::Values(
        LetGo{"OpeningAnotherNotebook", [](auto& copy, const auto& other) { ASSERT_TRUE(copy->open(other)); }},
        LetGo{"CreatingAnotherNotebook",
              [](auto& copy, const auto& other) {
                ASSERT_TRUE(copy->create(fs::path(other).replace_filename("New.vesperline").string(), "New"));
              }},
        LetGo{"LeavingForTheStartScreen", [](auto& copy, const auto&) { ASSERT_TRUE(copy->show_start_screen()); }},
        LetGo{"Ending", [](auto& copy, const auto&) { copy.reset(); }}),
    [](const testing::TestParamInfo<LetGo>& info) { return std::string(info.param.name); });

// The menu's marks say nothing of the notebook: only leaving it (`book_close`) lets it go.
TEST_F(TwoCopies, TheMenuAloneNeverLetsTheNotebookGo) {
  for (const nlohmann::json& style : {nlohmann::json("forest"), nlohmann::json(nullptr)}) {
    ASSERT_TRUE(first->call("set_notebook_menu", {{"style", style}}));
    EXPECT_EQ(error_of(second->open(book)), ELSEWHERE) << style;
  }
  ASSERT_TRUE(first->call("set_notebook_menu", nlohmann::json::object()));
  EXPECT_EQ(error_of(second->open(book)), ELSEWHERE);
  ASSERT_TRUE(first->call("book_close", nlohmann::json::object()));
  ASSERT_TRUE(second->open(book));
  // Leaving when no notebook is open does nothing.
  EXPECT_EQ(first->call("book_close", nlohmann::json::object()), "null");
}

// A copy in another process: it opens the notebook, says so through a pipe and waits to be killed.
pid_t copy_in_another_process(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    Copy copy;
    const char answer = copy.open(path) ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  const bool opened = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
  ::close(ready[0]);
  if (!opened && child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST_F(TwoCopies, ACopyThatCrashesLeavesNoLockBehind) {
  ASSERT_TRUE(first->show_start_screen());
  const pid_t crashing = copy_in_another_process(book);
  ASSERT_GT(crashing, 0);
  EXPECT_EQ(error_of(second->open(book)), ELSEWHERE);
  ::kill(crashing, SIGKILL);
  ::waitpid(crashing, nullptr, 0);
  auto opened = second->open(book);
  ASSERT_TRUE(opened) << opened.error();
}

// A program the copy starts (the system opener, a file manager) must not carry the lock on with
// it: the notebook is free once the copy lets it go, while that program still runs.
TEST_F(TwoCopies, ProgramsACopyStartsDoNotKeepItsNotebook) {
  const std::string made = dir.file("Heath.vesperline");
  ASSERT_TRUE(second->create(made, "Heath"));
  const pid_t started = ::fork();
  if (started == 0) {
    ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(started, 0);
  // Until it runs the program, the child shares the copy's descriptors.
  for (int i = 0; i < 500 && file_bytes(fmt::format("/proc/{}/comm", started)) != "sleep\n"; ++i) ::usleep(10'000);
  ASSERT_TRUE(first->show_start_screen());
  ASSERT_TRUE(second->show_start_screen());
  auto opened_book = second->open(book);
  auto opened_made = first->open(made);
  ::kill(started, SIGKILL);
  ::waitpid(started, nullptr, 0);
  EXPECT_TRUE(opened_book) << opened_book.error();
  EXPECT_TRUE(opened_made) << opened_made.error();
}

}  // namespace
