/*
 * Opens and configures the SQLite connection to a notebook file and defines the tables a new
 * notebook gets. open_book_db applies connection settings for a file of unknown origin before any
 * statement runs; open_existing_book_db adds an existence check so that commands which must not
 * create a file never do. require_own_schema is asked inside a save's transaction, before anything
 * is written.
 */
#include "notebook_file/book_db.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include "base/absolute_path.hpp"

namespace vesperline {

// The CHECK on `book.id` allows only the id 1, so a notebook holds at most one book row;
// `changes.seq` grows with each insert and is never reused.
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

// Journal mode DELETE keeps the rollback journal as a separate "-journal" file beside the notebook
// and removes it when each transaction ends; secure_delete overwrites deleted content, such as
// removed pictures, instead of leaving it in free pages.
constexpr std::string_view PRAGMAS =
    "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; PRAGMA secure_delete = ON;";
static_assert(PRAGMAS.size() == 82);
// Checks of every page's cells as it is read, and no memory-mapped reading of the file.
constexpr std::string_view UNTRUSTED_FILE_PRAGMAS = "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;";

}  // namespace

// Any failure of stat counts as missing, including a folder on the way that can't be searched.
bool path_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The absolute-path check comes first, so a relative path never reaches SQLite.
Result<sqlite::Database> open_book_db(const std::string& path) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  auto db = sqlite::Database::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  if (!db) return fail(db.error());
  // A notebook may come from anywhere: the precautions SQLite advises for files of unknown origin.
  if (sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
      sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
    return fail(db->error_text());
  }
  // Another connection holding a lock makes statements here wait up to 5000 milliseconds before
  // failing as busy.
  if (sqlite3_busy_timeout(db->handle(), 5000) != SQLITE_OK) return fail(db->error_text());
  if (auto ok = db->exec(PRAGMAS); !ok) return fail(ok.error());
  if (auto ok = db->exec(UNTRUSTED_FILE_PRAGMAS); !ok) return fail(ok.error());
  return db;
}

Result<void> require_own_schema(sqlite::Database& db) {
  // LIMIT 1: only the first trigger or view found is reported.
  auto stmt = db.prepare("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') LIMIT 1");
  if (!stmt) return fail(stmt.error());
  auto row = stmt->step();
  if (!row) return fail(row.error());
  // No row means the schema holds neither, and writing may go on.
  if (!*row) return {};
  return fail(
      fmt::format("this notebook holds a {} \"{}\" that VESPERLINE didn't make, so it can be read but not saved",
                  stmt->raw_text(0), stmt->raw_text(1)));
}

Result<sqlite::Database> open_existing_book_db(const std::string& path) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  // Checked here because open_book_db opens with SQLITE_OPEN_CREATE and would otherwise make an
  // empty file.
  if (!path_exists(path)) return fail(fmt::format("{} doesn't exist", path));
  return open_book_db(path);
}

}  // namespace vesperline
