#include "notebook_file/book_db.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "base/base64.hpp"

namespace vesperline {

const std::string_view NOTEBOOK_SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS meta (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

-- The whole book (title, vowlet, story, cast, world, mood,
-- playlist...) as one JSON document. Pictures live in `images`.
CREATE TABLE IF NOT EXISTS book (
  id         INTEGER PRIMARY KEY CHECK (id = 1),
  state      TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS images (
  id         TEXT PRIMARY KEY,
  mime       TEXT NOT NULL,
  bytes      BLOB NOT NULL,
  created_at TEXT NOT NULL
);

-- Append-only history: what changed, and when. The groundwork for a
-- later 'process record' (proof of the writer's own work).
CREATE TABLE IF NOT EXISTS changes (
  seq     INTEGER PRIMARY KEY AUTOINCREMENT,
  at      TEXT NOT NULL,
  summary TEXT NOT NULL
);
)sql";

namespace {

constexpr std::string_view kPragmas =
    "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; PRAGMA secure_delete = ON;";
static_assert(kPragmas.size() == 82);
// Checks of every page's cells as it is read, and no memory-mapped reading of the file.
constexpr std::string_view kUntrustedFilePragmas = "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;";

constexpr std::string_view kNotABook = "this isn't a VESPERLINE book";
constexpr std::string_view kNewerVersion = "this book was saved by a newer version of VESPERLINE";

// A signed 64-bit decimal: an optional sign, then one or more digits and nothing else.
std::optional<std::int64_t> parse_format_version(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse with the sign attached so that the most negative value fits.
  std::string signed_digits = negative ? "-" + std::string(digits) : std::string(digits);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
  if (error != std::errc() || end != signed_digits.data() + signed_digits.size()) return std::nullopt;
  return value;
}

// Whether the stored format version is one this build reads; its failure text otherwise.
Result<void> check_format_version(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT value FROM meta WHERE key = 'format_version'");
  if (!stmt) return fail(std::string(kNotABook));
  auto row = stmt->step();
  if (!row || !*row) return fail(std::string(kNotABook));
  auto text = stmt->text(0);
  if (!text) return fail(std::string(kNotABook));
  auto version = parse_format_version(*text);
  if (!version) return fail(std::string(kNotABook));
  if (*version > FORMAT_VERSION) return fail(std::string(kNewerVersion));
  return {};
}

Result<std::map<std::string, std::string>> read_images(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT id, mime, bytes FROM images");
  if (!stmt) return fail(stmt.error());
  std::map<std::string, std::string> images;
  for (;;) {
    auto row = stmt->step();
    if (!row) return fail(row.error());
    if (!*row) break;
    auto id = stmt->text(0);
    if (!id) return fail(id.error());
    auto mime = stmt->text(1);
    if (!mime) return fail(mime.error());
    auto bytes = stmt->blob(2);
    if (!bytes) return fail(bytes.error());
    images[*id] = fmt::format("data:{};base64,{}", *mime, base64_encode(*bytes));
  }
  return images;
}

}  // namespace

Result<void> require_absolute(const std::string& path) {
  if (!path.starts_with('/')) return fail(fmt::format("{} isn't an absolute path", path));
  return {};
}

bool path_exists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0;
}

Result<sqlite::Database> open_book_db(const std::string& path) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  auto db = sqlite::Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  if (!db) return fail(db.error());
  // A notebook may come from anywhere: the precautions SQLite advises for files of unknown origin.
  if (sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
      sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
    return fail(db->error_text());
  }
  if (sqlite3_busy_timeout(db->handle(), 5000) != SQLITE_OK) return fail(db->error_text());
  if (auto ok = db->exec(kPragmas); !ok) return fail(ok.error());
  if (auto ok = db->exec(kUntrustedFilePragmas); !ok) return fail(ok.error());
  return db;
}

Result<void> require_own_schema(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') LIMIT 1");
  if (!stmt) return fail(stmt.error());
  auto row = stmt->step();
  if (!row) return fail(row.error());
  if (!*row) return {};
  return fail(fmt::format("this notebook holds a {} \"{}\" that VESPERLINE didn't make, so it can be read but not saved",
                          stmt->raw_text(0), stmt->raw_text(1)));
}

Result<std::string> read_book_state(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT state FROM book WHERE id = 1");
  if (!stmt) return fail(stmt.error());
  auto row = stmt->step();
  if (!row) return fail(row.error());
  if (!*row) return fail(std::string(sqlite::kNoRows));
  return stmt->text(0);
}

Result<sqlite::Database> open_existing_book_db(const std::string& path) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  if (!path_exists(path)) return fail(fmt::format("{} doesn't exist", path));
  return open_book_db(path);
}

Result<StoredBook> read_book(const std::string& path) {
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  if (auto ok = check_format_version(*db); !ok) return fail(ok.error());
  auto state = read_book_state(*db);
  if (!state) return fail(state.error());
  auto images = read_images(*db);
  if (!images) return fail(images.error());
  return StoredBook{std::move(*state), std::move(*images)};
}

Result<std::string> book_open(const std::string& path, const std::string& at, const RememberRecent& remember) {
  auto book = read_book(path);
  if (!book) return fail(book.error());
  if (auto ok = remember(path, at); !ok) return fail(ok.error());
  // Written by hand: the reply's members come in a fixed order, `state` first.
  nlohmann::json images = nlohmann::json::object();
  for (auto& [id, url] : book->images) images[id] = std::move(url);
  const auto replace = nlohmann::json::error_handler_t::replace;
  return fmt::format(R"({{"state":{},"images":{}}})", nlohmann::json(book->state).dump(-1, ' ', false, replace),
                     images.dump(-1, ' ', false, replace));
}

}  // namespace vesperline
