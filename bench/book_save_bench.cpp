// A save of a one-field edit on a large notebook (a 1 MB book, 20 pictures of 200 KB), called
// directly and through the command gateway as the page calls it (the state's changed piece
// crosses, the host puts the state together from the pieces it holds and gives it to the gateway
// beside the arguments' JSON text), each beside the floor measured
// on the same file in the same run: opening it with the same pragmas, BEGIN, UPDATE of the state
// row, COMMIT, close.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "history_book_fixture.hpp"
#include "large_notebook.hpp"
#include "lib/gateway.hpp"
#include "notebook_file/book_save.hpp"
#include "ratio_reporter.hpp"
#include "shell/held_text.hpp"

namespace {

using namespace vesperline;

const bench::OneNoteEdit& edit() { return bench::one_note_edit(); }

std::string save_request(const std::string& state, const std::string& at) {
  return nlohmann::json{{"state", state}, {"changes", {"notes"}}, {"pasted", 0}, {"at", at}}.dump();
}

void BM_BookSaveOneFieldEdit(benchmark::State& state) {
  bench::LargeNotebook notebook("book_save_bench");
  if (!notebook.ok()) return state.SkipWithError("cannot make the notebook");
  // Alternating between the two versions makes every save a real edit.
  const std::string requests[2] = {save_request(edit().after, "2026-03-01T10:00:00.000Z"),
                                   save_request(edit().before, "2026-03-01T10:00:01.000Z")};
  std::size_t round = 0;
  for (auto _ : state) {
    auto saved = book_save(notebook.path(), requests[round++ % 2]);
    if (!saved) return state.SkipWithError(saved.error().c_str());
  }
}

constexpr const char* AT = "2026-03-01T10:00:00.000Z";

// A state text cut into pieces as the page cuts it: one per top-level member and one per element
// of a list, each [key, text], in order.
std::vector<std::pair<std::string, std::string>> page_pieces(const std::string& state) {
  const auto document = nlohmann::ordered_json::parse(state);
  std::vector<std::pair<std::string, std::string>> pieces{{"{", "{"}};
  bool first = true;
  for (const auto& [key, value] : document.items()) {
    const std::string name = nlohmann::json(key).dump();
    pieces.emplace_back(name, (first ? "" : ",") + name + ":" + (value.is_array() ? "[" : ""));
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        pieces.emplace_back(name + "#" + std::to_string(i), (i > 0 ? "," : "") + value[i].dump());
      }
      pieces.emplace_back(name + "]", "]");
    } else {
      pieces.back().second += value.dump();
    }
    first = false;
  }
  pieces.emplace_back("}", "}");
  return pieces;
}

// One call's message: every key, and the texts of the pieces that differ from `held`'s.
shell::TextPieces message(const std::vector<std::pair<std::string, std::string>>& pieces,
                          const std::vector<std::pair<std::string, std::string>>* held, std::string call,
                          std::string base) {
  shell::TextPieces sent;
  sent.call = std::move(call);
  sent.base = std::move(base);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    sent.keys.push_back(pieces[i].first);
    if (held == nullptr || i >= held->size() || (*held)[i] != pieces[i]) sent.changed.emplace(i, pieces[i].second);
  }
  return sent;
}

// How the arguments of the save reach the gateway.
enum class Route {
  // The state beside the arguments' JSON text (the page's saves).
  state_apart,
  // The state escaped into the arguments' JSON text, the whole text read by the gateway (as
  // saves went before the state crossed apart, and as a whole-text call still goes).
  state_in_arguments,
};

void gateway_save(benchmark::State& state, Route route) {
  bench::LargeNotebook notebook("gateway_save_bench");
  if (!notebook.ok()) return state.SkipWithError("cannot make the notebook");
  AppContext context;
  const std::vector<std::pair<std::string, std::string>> versions[2] = {page_pieces(edit().after),
                                                                        page_pieces(edit().before)};
  // The arguments as the page writes them, the state apart from them.
  const std::string head = R"({"path":)" + nlohmann::json(notebook.path()).dump() + R"(,"request":{)";
  const std::string tail =
      R"("add_images":{},"remove_images":[],"changes":["notes"],"pasted":0,"at":")" + std::string(AT) + R"("}})";
  const std::string args = head + tail;
  // The host holds the pieces of the book as the notebook stores it.
  shell::HeldText held;
  if (held.compose(message(versions[1], nullptr, "call-0", "")) != edit().before) {
    return state.SkipWithError("the pieces do not make the book");
  }
  std::size_t round = 0;
  for (auto _ : state) {
    // Alternating between the two versions makes every save a real edit.
    const auto& next = versions[round % 2];
    const auto& before = versions[(round + 1) % 2];
    auto pieces = message(next, &before, "call-" + std::to_string(round + 1), "call-" + std::to_string(round));
    ++round;
    auto text = held.compose(std::move(pieces));
    if (!text) return state.SkipWithError("the pieces were not held");
    std::optional<Result<std::string>> reply;
    if (route == Route::state_apart) {
      reply = handle_command_with_state("book_save", args, std::move(*text), context);
    } else {
      std::string whole = head + R"("state":)";
      whole += nlohmann::json(*text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      whole += "," + tail;
      reply = handle_command("book_save", whole, context);
    }
    if (!reply || !*reply) return state.SkipWithError(reply ? reply->error().c_str() : "no such command");
  }
}

void BM_GatewaySaveOneFieldEdit(benchmark::State& state) { gateway_save(state, Route::state_apart); }

void BM_GatewaySaveStateInArguments(benchmark::State& state) { gateway_save(state, Route::state_in_arguments); }

// The floor: the same connection set-up and a transaction that only rewrites the state row.
void BM_FloorUpdateStateRow(benchmark::State& state) {
  bench::LargeNotebook notebook("book_save_bench");
  if (!notebook.ok()) return state.SkipWithError("cannot make the notebook");
  const std::string* states[2] = {&edit().after, &edit().before};
  std::size_t round = 0;
  for (auto _ : state) {
    if (auto updated = bench::update_state_row(notebook.path(), *states[round++ % 2], AT); !updated) {
      return state.SkipWithError(updated.error().c_str());
    }
  }
}

BENCHMARK(BM_FloorUpdateStateRow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookSaveOneFieldEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GatewaySaveOneFieldEdit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GatewaySaveStateInArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vesperline::bench::run_with_ratios(
      argc, argv,
      {{"BM_BookSaveOneFieldEdit/real_time", "BM_FloorUpdateStateRow/real_time"},
       {"BM_GatewaySaveOneFieldEdit/real_time", "BM_FloorUpdateStateRow/real_time"},
       {"BM_GatewaySaveStateInArguments/real_time", "BM_FloorUpdateStateRow/real_time"}});
}
