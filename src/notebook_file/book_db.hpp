// The notebook file's connection, base schema, meta keys and reading. Used by creation, the save
// transaction, the writing history and the application host's book commands.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "notebook_file/recent_hook.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline {

// The notebook format version written by creation and every save; the highest one opening accepts.
inline constexpr int FORMAT_VERSION = 2;

// The base schema: meta, book, images, changes (run as one batch by creation).
extern const std::string_view NOTEBOOK_SCHEMA;

// Whether the file-system metadata of `path` can be read, following symbolic links. Commands that
// must not create a notebook ask this before opening one.
bool path_exists(const std::string& path);

// Refuses a notebook path that is not absolute ("{} isn't an absolute path"): a relative one would
// depend on the working folder, and one starting with "file:" could be read as a URI.
Result<void> require_absolute(const std::string& path);

// Opens (creating when missing) and configures a connection for a file of unknown origin:
// defensive, with the schema untrusted. SQLite's error text on failure; only absolute paths.
Result<sqlite::Database> open_book_db(const std::string& path);

// Opens a notebook that must already be there: "{} doesn't exist" when it isn't; never creates one.
Result<sqlite::Database> open_existing_book_db(const std::string& path);

// Refuses to write into a notebook whose schema holds a trigger or a view, none of which this
// program makes: they would run statements of the file's own during a save.
Result<void> require_own_schema(sqlite::Database& db);

// The `book` row's state text, or the database's error ("Query returned no rows").
Result<std::string> read_book_state(sqlite::Database& db);

// A stored book: its state text and its pictures as id → data URL.
struct StoredBook {
  std::string state;
  std::map<std::string, std::string> images;
};

// Reads a notebook file without writing to it; never creates a file.
Result<StoredBook> read_book(const std::string& path);

// The command `book_open`: reads the book, remembers it, and replies the OpenReply JSON text.
Result<std::string> book_open(const std::string& path, const std::string& at, const RememberRecent& remember);

}  // namespace vesperline
