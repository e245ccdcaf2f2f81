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

// Opens (creating when missing) and configures a connection; SQLite's error text on failure.
Result<sqlite::Database> open_book_db(const std::string& path);

// Opens a notebook that must already be there: "{} doesn't exist" when it isn't; never creates one.
Result<sqlite::Database> open_existing_book_db(const std::string& path);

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
