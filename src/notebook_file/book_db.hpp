// The notebook file's connection: its format version, base schema and how a connection to it is
// opened. Used by creation, reading, the save transaction, the writing history and the
// application host's book commands. Reading a notebook is in read_book.hpp.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline {

// The notebook format version written by creation and every save; the highest one opening accepts.
inline constexpr int FORMAT_VERSION = 2;

// The base schema: meta, book, images, changes (run as one batch by creation).
extern const std::string_view NOTEBOOK_SCHEMA;

// Whether the file-system metadata of `path` can be read, following symbolic links. Commands that
// must not create a notebook ask this before opening one.
bool path_exists(const std::string& path);

// Opens (creating when missing) and configures a connection for a file of unknown origin:
// defensive, with the schema untrusted. SQLite's error text on failure; only absolute paths.
Result<sqlite::Database> open_book_db(const std::string& path);

// Opens a notebook that must already be there: "{} doesn't exist" when it isn't; never creates one.
Result<sqlite::Database> open_existing_book_db(const std::string& path);

// Refuses to write into a notebook whose schema holds a trigger or a view, none of which this
// program makes: they would run statements of the file's own during a save.
Result<void> require_own_schema(sqlite::Database& db);

}  // namespace vesperline
