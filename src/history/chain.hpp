// The writing history's table, records and hash chain inside a notebook file. Creation and saves
// append through a HistoryLink inside their caller's transaction; verification recomputes hashes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "history/flat_state.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline::history {

// The history schema script; changes nothing in a file that already has the table and index.
extern const std::string_view HISTORY_SCHEMA;

// The previous-hash of the first record: 64 "0" characters.
extern const std::string_view CHAIN_START;

// Lower-case hexadecimal SHA-256 of `bytes` (64 digits).
std::string sha256_hex(std::string_view bytes);

// Hash of one record: SHA-256 of prev, seq, at, kind, path and data joined by line feeds.
std::string chain_hash(std::string_view prev, std::int64_t seq, std::string_view at, std::string_view kind,
                       std::string_view path, std::string_view data);

// Whether `hash` is exactly that record's hash (as chain_hash gives it), without building the text.
bool chain_hash_is(std::string_view hash, std::string_view prev, std::int64_t seq, std::string_view at,
                   std::string_view kind, std::string_view path, std::string_view data);

// The running end of the chain while one operation appends records.
struct HistoryLink {
  std::string hash;
  std::string at;
  sqlite::Database* db;
  std::int64_t seq;
};

// The link at the last stored record (taken as stored, not verified), or an error text.
Result<HistoryLink> last_link(sqlite::Database& db, std::string_view at);

// The data object as stored: compact JSON, members in byte order of their names.
std::string data_text(const Json& data);

// Appends one record and moves the link on (also when the insert then fails). Refuses, with the
// link unmoved, when the last record's seq is the largest signed 64-bit number.
Result<void> append_record(HistoryLink& link, std::string_view kind, std::string_view path, const Json& data);

// Writes the link's hash under the meta key `history_head`.
Result<void> set_history_head(HistoryLink& link);

// The day of a time text: its first ten bytes when they end on a character boundary, else all of it.
std::string_view day_key(std::string_view at);

// Runs a one-row "SELECT EXISTS(…)" query, `param` bound as ?1 when given; its flag or an error text.
Result<bool> select_flag(sqlite::Database& db, std::string_view sql, std::optional<std::string_view> param = {});

// Whether a tally record of that day already exists.
Result<bool> tally_exists(sqlite::Database& db, std::string_view day);

// Appends a `tally` record (characters, fields, print) for `state`.
Result<void> write_tally(HistoryLink& link, const FlatState& state);

}  // namespace vesperline::history
