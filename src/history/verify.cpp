#include "history/verify.hpp"

#include <fmt/format.h>

#include <limits>

#include "history/book_state.hpp"
#include "history/chain.hpp"

namespace vesperline::history {
namespace {

constexpr std::string_view HISTORY_EXISTS = "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'history')";

// A text column as a view into the row (valid until the next step), or the typed-access error.
Result<std::string_view> text_column(const sqlite::Statement& row, int column) {
  if (row.column_type(column) != sqlite::StorageClass::Text) return fail(row.text(column).error());
  return row.raw_text(column);
}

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

std::string json_text(std::string_view text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// A data member that is an integer within the signed 64-bit range, else 0.
std::int64_t integer_member(const Json& data, const char* name) {
  auto found = data.find(name);
  if (found == data.end()) return 0;
  if (found->is_number_unsigned()) {
    auto value = found->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(value)
               : 0;
  }
  return found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

void append_entry(std::string& out, std::string_view at, std::string_view kind, std::string_view path,
                  std::string_view data_text) {
  Json data = parse_state(data_text);
  if (!data.is_object()) data = Json::object();
  auto reason = data.find("reason");
  std::string reason_text =
      reason != data.end() && reason->is_string() ? json_text(reason->get_ref<const std::string&>()) : "null";
  fmt::format_to(std::back_inserter(out),
                 R"({{"at":{},"kind":{},"path":{},"added":{},"removed":{},"characters":{},"reason":{}}})",
                 json_text(at), json_text(kind), json_text(path), integer_member(data, "added"),
                 integer_member(data, "removed"), integer_member(data, "characters"), reason_text);
}

}  // namespace

Result<HistoryCheck> verify_history(sqlite::Database& db) {
  auto exists = select_flag(db, HISTORY_EXISTS);
  if (!exists) return fail(exists.error());
  if (!*exists) return HistoryCheck{};

  auto rows = db.prepare("SELECT seq, at, kind, path, data, hash FROM history ORDER BY seq");
  if (!rows) return fail(rows.error());
  std::string prev(CHAIN_START);
  std::int64_t count = 0;
  std::optional<std::int64_t> broken_at;
  for (;;) {
    auto row = rows->step();
    if (!row) return fail(row.error());
    if (!*row) break;
    auto seq = rows->integer(0);
    if (!seq) return fail(seq.error());
    std::string_view columns[5];
    for (int column = 1; column <= 5; ++column) {
      auto text = text_column(*rows, column);
      if (!text) return fail(text.error());
      columns[column - 1] = *text;
    }
    auto& [at, kind, path, data, hash] = columns;
    ++count;
    if (!broken_at && (*seq != count || chain_hash(prev, *seq, at, kind, path, data) != hash)) broken_at = *seq;
    prev.assign(hash);
  }

  auto head = read_head(db);
  if (!head) return fail(head.error());
  if (broken_at) return HistoryCheck{count, false, broken_at};
  if (count == 0) return HistoryCheck{};
  if (!*head || **head != prev) return HistoryCheck{count, false, count};
  return HistoryCheck{count, true, std::nullopt};
}

std::string write_history_check(const HistoryCheck& check) {
  return fmt::format(R"({{"entries":{},"intact":{},"broken_at":{}}})", check.entries, check.intact,
                     check.broken_at ? std::to_string(*check.broken_at) : "null");
}

Result<std::string> write_work_record(sqlite::Database& db) {
  auto check = verify_history(db);
  if (!check) return fail(check.error());
  std::string out = R"({"check":)" + write_history_check(*check) + R"(,"entries":[)";

  auto exists = select_flag(db, HISTORY_EXISTS);
  if (!exists) return fail(exists.error());
  if (*exists) {
    auto rows = db.prepare("SELECT at, kind, path, data FROM history ORDER BY seq");
    if (!rows) return fail(rows.error());
    bool first = true;
    for (;;) {
      auto row = rows->step();
      if (!row) return fail(row.error());
      if (!*row) break;
      std::string_view columns[4];
      for (int column = 0; column < 4; ++column) {
        auto text = text_column(*rows, column);
        if (!text) return fail(text.error());
        columns[column] = *text;
      }
      if (!first) out.push_back(',');
      first = false;
      append_entry(out, columns[0], columns[1], columns[2], columns[3]);
    }
  }
  out += R"(],"head":)";

  auto has_meta = select_flag(db, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'meta')");
  if (!has_meta) return fail(has_meta.error());
  std::optional<std::string> head;
  if (*has_meta) {
    auto stored = read_head(db);
    if (!stored) return fail(stored.error());
    head = std::move(*stored);
  }
  out += head ? json_text(*head) : "null";
  out.push_back('}');
  return out;
}

}  // namespace vesperline::history
