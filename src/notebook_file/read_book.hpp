// Reading a notebook file: the book's state, its pictures, and the command `book_open`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "notebook_file/recent_hook.hpp"
#include "sqlite/sqlite.hpp"

namespace vesperline {

// The `book` row's state text, or the database's error ("Query returned no rows").
Result<std::string> read_book_state(sqlite::Database& db);

// A stored book: its state text and its pictures as id → data URL.
struct StoredBook {
  std::string state;
  std::map<std::string, std::string> images;
};

// Reads a notebook file without writing to it; never creates a file.
Result<StoredBook> read_book(const std::string& path);

// Reads only the state text of a notebook file, with the same checks as `read_book` but leaving
// the pictures unread; never writes or creates a file. `use` is shown the text where the database
// holds it, without a copy; the view is valid during the call only.
Result<void> read_stored_state(const std::string& path, const std::function<void(std::string_view)>& use);

// The command `book_open`: reads the book, remembers it, and replies the OpenReply JSON text.
Result<std::string> book_open(const std::string& path, const std::string& at, const RememberRecent& remember);

}  // namespace vesperline
