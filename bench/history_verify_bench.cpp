// Verifying a history of 100,000 records, against the floor: reading the same rows and
// hashing the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "history/chain.hpp"
#include "history/verify.hpp"
#include "notebook_file/book_db.hpp"

namespace {

using namespace vesperline;
using namespace vesperline::history;

// The number of records appended, and the entry count that verify_history must report.
constexpr int RECORDS = 100000;

// A notebook with RECORDS history records of mixed kinds, made once per run.
sqlite::Database& book() {
  // The notebook is built on first use, with every append inside one transaction; any failure
  // aborts, because no benchmark can run without it.
  static sqlite::Database db = [] {
    std::string path = (std::filesystem::temp_directory_path() / "history_verify_bench.vesperline").string();
    std::filesystem::remove(path);
    auto opened = open_book_db(path);
    if (!opened || !opened->exec(NOTEBOOK_SCHEMA) || !opened->exec(history::HISTORY_SCHEMA) || !opened->exec("BEGIN")) {
      std::abort();
    }
    auto link = history::last_link(*opened, "2026-03-01T09:30:00.000Z");
    for (int i = 0; i < RECORDS; ++i) {
      // Each record gets a different path: `100000000000 + i` gives a 12-digit last group for
      // every i here.
      std::string path = "notes/0b6c1a9e-3f2d-4c8b-9a7e-" + std::to_string(100000000000 + i) + "/body";
      history::Json data = {{"added", i % 50}, {"removed", i % 7}, {"print", history::sha256_hex(path)}};
      // Every tenth record is a `paste`, which makes 10,000 of them; the rest are `edit`.
      if (!history::append_record(*link, i % 10 == 0 ? "paste" : "edit", path, data)) std::abort();
    }
    // The head is set once, after all the appends and before COMMIT.
    if (!history::set_history_head(*link) || !opened->exec("COMMIT")) std::abort();
    return std::move(*opened);
  }();
  return db;
}

void BM_VerifyHistory(benchmark::State& state) {
  auto& db = book();
  for (auto _ : state) {
    auto check = history::verify_history(db);
    // Marks the run as failed if the chain is not intact or the count is not exactly RECORDS.
    if (!check || !check->intact || check->entries != RECORDS) state.SkipWithError("chain not intact");
    benchmark::DoNotOptimize(check);
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

// The floor: step through the same rows and feed the same bytes to SHA-256, comparing nothing.
void BM_ReadRowsAndHash(benchmark::State& state) {
  auto& db = book();
  // The digest type and its context are created once, outside the timed loop, and freed after it.
  EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  for (auto _ : state) {
    auto rows = db.prepare("SELECT seq, at, kind, path, data, hash FROM history ORDER BY seq");
    sqlite3_stmt* raw = rows->handle();
    // The chain starts at 64 zeros, the length of a SHA-256 hex digest. Each row hashes the
    // previous hash, then `seq` in decimal, then at, kind, path and data, each after a newline.
    std::string prev(64, '0');
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
      char seq[24];
      int seq_length = std::snprintf(seq, sizeof seq, "%lld", static_cast<long long>(sqlite3_column_int64(raw, 0)));
      EVP_DigestInit_ex2(ctx, md, nullptr);
      EVP_DigestUpdate(ctx, prev.data(), prev.size());
      EVP_DigestUpdate(ctx, "\n", 1);
      EVP_DigestUpdate(ctx, seq, seq_length);
      for (int column = 1; column <= 4; ++column) {
        EVP_DigestUpdate(ctx, "\n", 1);
        EVP_DigestUpdate(ctx, sqlite3_column_text(raw, column), sqlite3_column_bytes(raw, column));
      }
      EVP_DigestFinal_ex(ctx, digest, &length);
      // The next row chains from the stored `hash` column, not from the digest just computed, so
      // the same bytes get hashed without any comparison.
      prev.assign(reinterpret_cast<const char*>(sqlite3_column_text(raw, 5)), sqlite3_column_bytes(raw, 5));
    }
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  EVP_MD_free(md);
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

// The floor is registered first, so it runs before the verify it is compared with.
BENCHMARK(BM_ReadRowsAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyHistory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
