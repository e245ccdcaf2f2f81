// The state of `book_create` and `book_save` must be a book: anything else is refused before a file
// is touched, so that the notebook on disk stays the one the page can open. Every call goes
// through handle_command.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "lib/recent.hpp"
#include "notebook_file/book_state.hpp"
#include "support/book_state.hpp"
#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"

using namespace vesperline;
using test_support::book_state;
using test_support::file_bytes;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view AT = "2026-03-04T05:06:07.089Z";
constexpr std::string_view LATER = "2026-03-05T00:00:00.000Z";
const std::string MOOR = book_state({{"workingTitle", "Moor"}, {"author", "A. Writer"}, {"vowlet", "keep going"}});

struct NotABook {
  std::string state;
  std::string why;
};

const NotABook NOT_BOOKS[] = {
    {"", "it isn't JSON text"},
    {"{", "it isn't JSON text"},
    {MOOR + ",", "it isn't JSON text"},
    {"[1,2]", "it isn't a JSON object"},
    {"7", "it isn't a JSON object"},
    {"null", "it isn't a JSON object"},
    {"\"x\"", "it isn't a JSON object"},
    {"true", "it isn't a JSON object"},
    {"[" + MOOR + "]", "it isn't a JSON object"},
    {"{}", "it holds none of a book's members"},
    {R"({"senses":[],"images":{}})", "it holds none of a book's members"},
    // A book nested one level down is not the state's own.
    {R"({"book":)" + MOOR + "}", "it holds none of a book's members"},
};

// The empty book without one of its members.
std::string book_without(std::string_view member) {
  auto book = nlohmann::ordered_json::parse(book_state());
  book.erase(std::string(member));
  return book.dump();
}

class GatewayBookState : public test_support::GatewayTest {
 protected:
  Result<std::string> create(const std::string& path, const std::string& state, bool replace = true) {
    return call("book_create",
                nlohmann::json{{"path", path}, {"state", state}, {"at", AT}, {"replace", replace}}.dump());
  }
  Result<std::string> save(const std::string& path, const std::string& state) {
    return call(
        "book_save",
        nlohmann::json{{"path", path}, {"request", {{"state", state}, {"changes", {"notes"}}, {"at", LATER}}}}.dump());
  }
  // The notebook as the page opens it: its stored state, and the history's check.
  std::string opened(const std::string& path) {
    auto book = call("book_open", nlohmann::json{{"path", path}, {"at", LATER}}.dump());
    if (!book) return "not opened: " + book.error();
    auto check = call("book_history_check", nlohmann::json{{"path", path}}.dump());
    if (!check) return "not checked: " + check.error();
    return nlohmann::json::parse(*book)["state"].get<std::string>() + " | " + *check;
  }
};

TEST_F(GatewayBookState, ASaveOfNoBookIsRefusedAndTheNotebookStaysAsItWas) {
  const std::string path = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(path, MOOR));
  const std::string bytes = file_bytes(path);
  const std::string before = opened(path);
  ASSERT_EQ(before, MOOR + R"( | {"entries":3,"intact":true,"broken_at":null})");

  for (const auto& [state, why] : NOT_BOOKS) {
    auto saved = save(path, state);
    ASSERT_FALSE(saved) << state;
    EXPECT_EQ(saved.error(), "invalid args `request` for command `book_save`: the state is not a book: " + why)
        << state;
    EXPECT_EQ(file_bytes(path), bytes) << state;
    EXPECT_EQ(opened(path), before) << state;
  }
  // The state given apart from the request's text, as the bridge hands a large one over, is held
  // to the same rule.
  for (const auto& [state, why] : NOT_BOOKS) {
    auto saved = handle_command_with_state(
        "book_save", nlohmann::json{{"path", path}, {"request", {{"at", LATER}}}}.dump(), state, context);
    ASSERT_TRUE(saved && !*saved) << state;
    EXPECT_EQ(saved->error(), "invalid args `request` for command `book_save`: the state is not a book: " + why);
    EXPECT_EQ(file_bytes(path), bytes) << state;
  }
}

TEST_F(GatewayBookState, ACreationOfNoBookIsRefusedAndNothingIsWritten) {
  const std::string kept = dir.file("Moor.vesperline");
  ASSERT_TRUE(create(kept, MOOR));
  const std::string bytes = file_bytes(kept);
  const std::string before = opened(kept);
  const std::string fresh = dir.file("Fresh");

  for (const auto& [state, why] : NOT_BOOKS) {
    const std::string error = "invalid args `state` for command `book_create`: the state is not a book: " + why;
    // Over a notebook the writer chose to replace: it stays.
    auto replaced = create(kept, state);
    ASSERT_FALSE(replaced) << state;
    EXPECT_EQ(replaced.error(), error);
    EXPECT_EQ(file_bytes(kept), bytes) << state;
    EXPECT_EQ(opened(kept), before) << state;
    // Under a new name: no file at all.
    auto made = create(fresh, state, false);
    ASSERT_FALSE(made) << state;
    EXPECT_EQ(made.error(), error);
    EXPECT_FALSE(fs::exists(fresh + ".vesperline")) << state;
    EXPECT_FALSE(fs::exists(fresh + ".vesperline-new")) << state;
  }
  EXPECT_EQ(load_recent().size(), 1u);
}

// What the page sends for a notebook it opened is accepted as it is: the members may hold values
// of any type (an opened file keeps an odd one as it was stored), the story may lack steps, and
// members the page does not know go along. A book written by an earlier version may lack members
// added since, one or all but one.
TEST_F(GatewayBookState, EveryBookThePageOpensIsStoredAsItIs) {
  const std::string path = dir.file("Moor.vesperline");
  std::vector<std::string> books = {
      book_state(),
      book_state({{"workingTitle", nullptr},
                  {"cast", "not a list"},
                  {"story", {{"sentence", "Only this."}}},
                  {"notes", nlohmann::ordered_json::object()},
                  {"wipNumber", "seven"}}),
      book_state({{"timeline", {1, 2, 3}}, {"senses", nlohmann::ordered_json::array()}}),
      // A broken character as the page's JSON.stringify writes it: an escaped lone surrogate.
      R"({"workingTitle":"lone \udc00 x","notes":[]})",
      // The members in another order, as a document written by another version may hold them.
      R"({"notes":[],"playlist":{},"mood":[],"selectedPlaceId":null,"world":[],"selectedCastId":null,"cast":[],)"
      R"("storyStep":0,"story":{},"vowletScreenSeen":true,"vowlet":null,"binderStyle":"notebook","author":"",)"
      R"("workingTitle":"Turned","wipNumber":4})",
  };
  for (std::string_view member : BOOK_MEMBERS) {
    books.push_back(book_without(member));
    books.push_back(nlohmann::ordered_json{{member, nullptr}, {"extra", 1}}.dump());
  }
  for (const std::string& book : books) {
    ASSERT_TRUE(create(path, book)) << book;
    EXPECT_EQ(test_support::scalar_text(path, "SELECT state FROM book"), book);
    ASSERT_TRUE(save(path, MOOR)) << book;
    auto saved = save(path, book);
    ASSERT_TRUE(saved) << book << ": " << saved.error();
    EXPECT_EQ(opened(path).substr(0, book.size() + 3), book + " | ");
  }
}

}  // namespace
