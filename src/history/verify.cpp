#include "history/verify.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <future>
#include <limits>
#include <span>
#include <thread>
#include <vector>

#include "base/json_ascii.hpp"
#include "history/chain.hpp"
#include "history/record_data.hpp"

namespace vesperline::history {
namespace {

constexpr std::string_view HISTORY_EXISTS = "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'history')";

// The head: the stored text, nothing when no row holds it, or the query's error.
Result<std::optional<std::string>> read_head(sqlite::Database& db) {
  auto statement = db.prepare("SELECT value FROM meta WHERE key = 'history_head'");
  if (!statement) return fail(statement.error());
  auto row = statement->step();
  if (!row) return fail(row.error());
  if (!*row) return std::optional<std::string>();
  auto value = statement->text(0);
  if (!value) return fail(value.error());
  return std::optional<std::string>(std::move(*value));
}

void append_integer(std::string& out, std::int64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Appends the entry's counts and reason (record_data.hpp: an unreadable text counts as null).
void append_data_members(std::string& out, std::string_view text, std::string& reason) {
  const RecordData data = read_record_data(text, reason);
  out += R"(,"added":)";
  append_integer(out, data.added);
  out += R"(,"removed":)";
  append_integer(out, data.removed);
  out += R"(,"characters":)";
  append_integer(out, data.characters);
  out += R"(,"reason":)";
  if (data.has_reason) {
    append_json_text(out, reason);
  } else {
    out += "null";
  }
}

// Appends one record's entry, a comma first.
void append_entry(std::string& out, std::string_view at, std::string_view kind, std::string_view path,
                  std::string_view data, std::string& reason) {
  out += R"(,{"at":)";
  append_json_text(out, at);
  out += R"(,"kind":)";
  append_json_text(out, kind);
  out += R"(,"path":)";
  append_json_text(out, path);
  append_data_members(out, data, reason);
  out += '}';
}

// One stretch of the chain: the rows whose seq lies in [first, last], checked by themselves.
// Where it breaks is kept relative to its own rows (position k from 1, and that row's seq), since
// how many rows come before it is known only once the stretches before it are read.
struct Stretch {
  std::int64_t rows = 0;
  std::int64_t first_seq = 0;
  // The first row whose hash does not match, and the first whose seq leaves the run of
  // consecutive numbers its first row starts.
  std::optional<std::pair<std::int64_t, std::int64_t>> bad_hash, gap;
  std::string last_hash;
};

// Checks the stretch [first, last]; when `entries` is given, appends each row's entry to it, a
// comma before each, from the same reading of the row.
Result<Stretch> check_stretch(sqlite::Database& db, std::int64_t first, std::int64_t last, std::string* entries) {
  Stretch stretch;
  std::string prev(CHAIN_START);
  // The first row chains to the stored hash of the row before the stretch. That row is read, with
  // its columns' types checked, by the stretch before, whose error comes first.
  auto before = db.prepare("SELECT hash FROM history WHERE seq < ?1 ORDER BY seq DESC LIMIT 1");
  if (!before) return fail(before.error());
  if (auto bound = before->bind_int64(1, first); !bound) return fail(bound.error());
  auto found = before->step();
  if (!found) return fail(found.error());
  if (*found) prev.assign(before->raw_text(0));

  auto rows =
      db.prepare("SELECT seq, at, kind, path, data, hash FROM history WHERE seq BETWEEN ?1 AND ?2 ORDER BY seq");
  if (!rows) return fail(rows.error());
  if (auto bound = rows->bind_int64(1, first); !bound) return fail(bound.error());
  if (auto bound = rows->bind_int64(2, last); !bound) return fail(bound.error());
  std::string reason;
  for (;;) {
    auto row = rows->step();
    if (!row) return fail(row.error());
    if (!*row) break;
    auto seq = rows->integer(0);
    if (!seq) return fail(seq.error());
    std::string_view columns[5];
    for (int column = 1; column <= 5; ++column) {
      auto text = rows->text_view(column);
      if (!text) return fail(text.error());
      columns[column - 1] = *text;
    }
    auto& [at, kind, path, data, hash] = columns;
    const std::int64_t k = ++stretch.rows;
    // Seqs only grow, so first_seq + k - 1 never passes this row's seq.
    if (k == 1) {
      stretch.first_seq = *seq;
    } else if (!stretch.gap && *seq != stretch.first_seq + k - 1) {
      stretch.gap.emplace(k, *seq);
    }
    if (!stretch.bad_hash && !chain_hash_is(hash, prev, *seq, at, kind, path, data)) stretch.bad_hash.emplace(k, *seq);
    prev.assign(hash);
    if (entries) append_entry(*entries, at, kind, path, data, reason);
  }
  stretch.last_hash = std::move(prev);
  return stretch;
}

// The check of the stretches in seq order against the head of the same snapshot (whose error
// comes after theirs). The first break in seq order counts: a row whose seq is not its position,
// or whose hash does not match.
Result<HistoryCheck> join_stretches(std::span<const Result<Stretch>> stretches,
                                    const Result<std::optional<std::string>>& head) {
  std::int64_t count = 0;
  std::string_view prev = CHAIN_START;
  std::optional<std::int64_t> broken_at;
  for (const auto& stretch : stretches) {
    if (!stretch) return fail(stretch.error());
    if (stretch->rows == 0) continue;
    if (!broken_at) {
      using Break = std::optional<std::pair<std::int64_t, std::int64_t>>;
      Break seq_break = stretch->first_seq != count + 1
                            ? Break(std::pair<std::int64_t, std::int64_t>(1, stretch->first_seq))
                            : stretch->gap;
      Break first = seq_break && (!stretch->bad_hash || seq_break->first < stretch->bad_hash->first)
                        ? seq_break
                        : stretch->bad_hash;
      if (first) broken_at = first->second;
    }
    count += stretch->rows;
    prev = stretch->last_hash;
  }

  if (!head) return fail(head.error());
  if (broken_at) return HistoryCheck{count, false, broken_at};
  if (count == 0) return HistoryCheck{};
  if (!*head || **head != prev) return HistoryCheck{count, false, count};
  return HistoryCheck{count, true, std::nullopt};
}

// The least and the greatest seq of the history, or nullopt when it holds no record.
Result<std::optional<std::pair<std::int64_t, std::int64_t>>> seq_range(sqlite::Database& db) {
  // Each in a query of its own, so the table's key finds it at once (together they would scan).
  auto span = db.prepare("SELECT (SELECT min(seq) FROM history), (SELECT max(seq) FROM history)");
  if (!span) return fail(span.error());
  auto row = span->step();
  if (!row) return fail(row.error());
  if (sqlite3_column_type(span->handle(), 0) == SQLITE_NULL) return std::nullopt;
  return std::pair{sqlite3_column_int64(span->handle(), 0), sqlite3_column_int64(span->handle(), 1)};
}

using SeqRange = std::pair<std::int64_t, std::int64_t>;

// What one read transaction sees of the file: whether the history and meta tables are there, the
// least and greatest seq, and the head (or the error of reading it).
//
// The rows themselves are read afterwards, in stretches on connections of their own, bounded by
// that greatest seq. Rows are only ever appended past the greatest seq, so the rows up to it are
// those the transaction saw, and they are checked against the head it saw while a save lands.
// (Holding one read transaction on every connection instead would not do in rollback-journal
// mode: a writer waiting to commit blocks the later connections' reads while the first one's
// read blocks its commit, until one of them gives up.)
struct Snapshot {
  bool has_history = false;
  bool has_meta = false;
  std::optional<SeqRange> range;
  Result<std::optional<std::string>> head = std::optional<std::string>();
};

Result<Snapshot> read_snapshot(sqlite::Database& db) {
  auto transaction = sqlite::Transaction::begin(db);
  if (!transaction) return fail(transaction.error());
  Snapshot snapshot;
  auto exists = select_flag(db, HISTORY_EXISTS);
  if (!exists) return fail(exists.error());
  snapshot.has_history = *exists;
  auto has_meta = select_flag(db, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'meta')");
  if (!has_meta) return fail(has_meta.error());
  snapshot.has_meta = *has_meta;
  if (snapshot.has_history) {
    auto range = seq_range(db);
    if (!range) return fail(range.error());
    snapshot.range = *range;
  }
  // Without a history a missing meta table is no error; with one, the check reports it.
  if (snapshot.has_history || snapshot.has_meta) snapshot.head = read_head(db);
  if (auto done = transaction->commit(); !done) return fail(done.error());
  return snapshot;
}

// The bounds of `parts` stretches of seq that together take in every row up to the greatest:
// equal spans of the seqs from the least to the greatest, the first open below.
std::vector<SeqRange> stretch_bounds(const SeqRange& range, std::size_t parts) {
  constexpr std::int64_t LEAST = std::numeric_limits<std::int64_t>::min();
  const auto [low, high] = range;
  std::vector<SeqRange> bounds;
  const auto count = static_cast<__int128>(std::max<std::size_t>(parts, 1));
  for (__int128 i = 0; i < count; ++i) {
    auto from = i == 0 ? LEAST : static_cast<std::int64_t>(low + (static_cast<__int128>(high) - low) * i / count + 1);
    auto to =
        i + 1 == count ? high : static_cast<std::int64_t>(low + (static_cast<__int128>(high) - low) * (i + 1) / count);
    bounds.emplace_back(from, to);
  }
  return bounds;
}

// Checks the chain of the snapshot of a file that has the history table, in as many stretches of
// seq as there are connections, each read on a thread of its own (the first on the calling
// thread). When `lists` is not empty it holds a text for each stretch, to which the stretch
// appends its rows' entries, a comma before each, from the same reading of the rows.
Result<HistoryCheck> check_chain(const Snapshot& snapshot, std::span<sqlite::Database> connections,
                                 std::span<std::string> lists = {}) {
  if (!snapshot.range) return join_stretches({}, snapshot.head);
  const auto stretch = stretch_bounds(*snapshot.range, connections.size());
  auto list = [&](std::size_t i) { return lists.empty() ? nullptr : &lists[i]; };
  std::vector<std::future<Result<Stretch>>> later;
  for (std::size_t i = 1; i < stretch.size(); ++i) {
    later.push_back(std::async(std::launch::async, [&connections, &stretch, &list, i] {
      return check_stretch(connections[i], stretch[i].first, stretch[i].second, list(i));
    }));
  }
  std::vector<Result<Stretch>> stretches;
  stretches.push_back(check_stretch(connections[0], stretch[0].first, stretch[0].second, list(0)));
  for (auto& part : later) stretches.push_back(part.get());
  return join_stretches(stretches, snapshot.head);
}

}  // namespace

Result<HistoryCheck> verify_history(sqlite::Database& db) {
  auto snapshot = read_snapshot(db);
  if (!snapshot) return fail(snapshot.error());
  if (!snapshot->has_history) return HistoryCheck{};
  return check_chain(*snapshot, std::span(&db, 1));
}

std::size_t work_record_stretches(sqlite::Database& db) {
  constexpr std::size_t MOST_STRETCHES = 8;
  constexpr std::int64_t LEAST_ROWS = 4096;
  auto range = seq_range(db);
  if (!range || !*range) return 1;
  const __int128 span = static_cast<__int128>((*range)->second) - (*range)->first + 1;
  const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MOST_STRETCHES);
  return static_cast<std::size_t>(std::clamp<__int128>(span / LEAST_ROWS, 1, static_cast<__int128>(cores)));
}

std::string write_history_check(const HistoryCheck& check) {
  return fmt::format(R"({{"entries":{},"intact":{},"broken_at":{}}})", check.entries, check.intact,
                     check.broken_at ? std::to_string(*check.broken_at) : "null");
}

Result<std::string> write_work_record(sqlite::Database& db, std::span<sqlite::Database> checking) {
  auto snapshot = read_snapshot(db);
  if (!snapshot) return fail(snapshot.error());
  HistoryCheck check;
  // Each stretch of the chain is checked and listed from one reading of its rows.
  std::vector<std::string> lists;
  if (snapshot->has_history) {
    lists.resize(checking.size());
    auto chain = check_chain(*snapshot, checking, lists);
    if (!chain) return fail(chain.error());
    check = *chain;
  }
  if (!snapshot->head) return fail(snapshot->head.error());
  const std::optional<std::string>& head = *snapshot->head;

  constexpr std::size_t ROOM = 256;  // the check, the member names and the brackets
  std::size_t size = ROOM + (head ? head->size() * 6 : 0);
  for (const auto& list : lists) size += list.size();
  std::string out;
  out.reserve(size);
  out += R"({"check":)";
  out += write_history_check(check);
  out += R"(,"entries":[)";
  // Each entry comes with a comma before it: the first one's is left out.
  bool first = true;
  for (const auto& list : lists) {
    if (list.empty()) continue;
    out.append(list, first ? 1 : 0);
    first = false;
  }
  out += R"(],"head":)";
  if (head) {
    append_json_text(out, *head);
  } else {
    out += "null";
  }
  out.push_back('}');
  return out;
}

}  // namespace vesperline::history
