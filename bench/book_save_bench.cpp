// A save of a one-field edit on a large notebook (a 1 MB book, 20 pictures of 200 KB), beside
// the floor measured on the same file in the same run: opening it with the same pragmas, BEGIN,
// UPDATE of the state row, COMMIT, close.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/base64.hpp"
#include "history_book_fixture.hpp"
#include "large_notebook.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"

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

// The floor: the same connection set-up and a transaction that only rewrites the state row.
void BM_FloorUpdateStateRow(benchmark::State& state) {
  bench::LargeNotebook notebook("book_save_bench");
  if (!notebook.ok()) return state.SkipWithError("cannot make the notebook");
  const std::string* states[2] = {&edit().after, &edit().before};
  std::size_t round = 0;
  for (auto _ : state) {
    auto db = open_book_db(notebook.path());
    if (!db) return state.SkipWithError(db.error().c_str());
    auto transaction = sqlite::Transaction::begin(*db);
    if (!transaction) return state.SkipWithError(transaction.error().c_str());
    auto updated = db->run("UPDATE book SET state = ?1, updated_at = ?2 WHERE id = 1",
                           {*states[round++ % 2], "2026-03-01T10:00:00.000Z"});
    if (!updated) return state.SkipWithError(updated.error().c_str());
    if (auto committed = transaction->commit(); !committed) return state.SkipWithError(committed.error().c_str());
  }
}

BENCHMARK(BM_FloorUpdateStateRow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookSaveOneFieldEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
