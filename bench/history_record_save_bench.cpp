// Recording a one-leaf edit of a 1 MB book, against reading and flattening both texts; and a save
// that rewrites 200 text leaves at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "history/flat_state.hpp"
#include "history/init_history.hpp"
#include "history/record_save.hpp"
#include "history_book_fixture.hpp"
#include "notebook_file/book_db.hpp"

namespace {

using namespace vesperline;
using namespace vesperline::history;

const bench::OneNoteEdit& texts() { return bench::one_note_edit(); }

void BM_ParseAndFlattenBoth(benchmark::State& state) {
  for (auto _ : state) {
    auto before = history::flatten_text(texts().before);
    auto after = history::flatten_text(texts().after);
    benchmark::DoNotOptimize(before);
    benchmark::DoNotOptimize(after);
  }
}

// record_save inside a transaction that is rolled back after each round (outside the timing).
void BM_RecordSave(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() / "history_record_save_bench.vesperline").string();
  std::filesystem::remove(path);
  auto db = open_book_db(path);
  if (!db || !db->exec(NOTEBOOK_SCHEMA) || !init_history(*db, texts().before, "2026-03-01T09:30:00.000Z")) {
    state.SkipWithError("cannot make the book");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // As in a save: the transaction has already written the new state when the history is recorded.
    if (!db->exec("BEGIN DEFERRED") || !db->exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('saved', 'yes')")) {
      state.SkipWithError("begin");
    }
    state.ResumeTiming();
    auto saved = record_save(*db, texts().before, texts().after, "2026-03-01T10:00:00.000Z", {}, {}, 0);
    state.PauseTiming();
    if (!saved || !db->exec("ROLLBACK")) state.SkipWithError("record_save");
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}

// A save in which 200 text leaves are wholly rewritten (random letters, so every diff searches
// long): the diffs share one time budget, so the save takes about that budget, not 200 of them.
void BM_RecordSaveManyRewrittenLeaves(benchmark::State& state) {
  std::string path = (std::filesystem::temp_directory_path() / "history_rewritten_bench.vesperline").string();
  std::filesystem::remove(path);
  std::mt19937 random(7);
  auto letters = [&](std::size_t length) {
    std::string text(length, 'a');
    for (char& c : text) c = static_cast<char>('a' + random() % 4);
    return text;
  };
  nlohmann::json before = nlohmann::json::object(), after = nlohmann::json::object();
  for (int leaf = 0; leaf < 200; ++leaf) {
    before["notes"][leaf] = letters(20000);
    after["notes"][leaf] = letters(20000);
  }
  const std::string before_text = before.dump(), after_text = after.dump();
  auto db = open_book_db(path);
  if (!db || !db->exec(NOTEBOOK_SCHEMA) || !init_history(*db, before_text, "2026-03-01T09:30:00.000Z")) {
    state.SkipWithError("cannot make the book");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!db->exec("BEGIN DEFERRED")) state.SkipWithError("begin");
    state.ResumeTiming();
    auto saved = record_save(*db, before_text, after_text, "2026-03-01T10:00:00.000Z", {}, {}, 0);
    state.PauseTiming();
    if (!saved || !db->exec("ROLLBACK")) state.SkipWithError("record_save");
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}

BENCHMARK(BM_ParseAndFlattenBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSaveManyRewrittenLeaves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
