// Creating a notebook file: written whole under a temporary name, then moved over the target.
// Called by the command gateway for `book_create`.
#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "notebook_file/notebook_lock.hpp"
#include "notebook_file/recent_hook.hpp"

namespace vesperline {

// The path a notebook chosen as `path` is written to: `path` itself when its extension is exactly
// "vesperline", else `path` with ".vesperline" appended.
std::string final_book_path(const std::string& path);

// A notebook just made: its final path, and the lock creation held on its file from the start
// (none when the file could not be locked and was made all the same).
struct CreatedBook {
  std::string path;
  std::optional<NotebookLock> lock;
};

// Creates the notebook and remembers it; returns it, or the first failure's text. A `state` that is
// not a book (check_book_state) fails before any file is touched, with the gateway's argument
// error "invalid args `state` for command `book_create`: {detail}".
Result<CreatedBook> create_book(const std::string& path, const std::string& state, const std::string& at, bool replace,
                                const RememberRecent& remember);

}  // namespace vesperline
