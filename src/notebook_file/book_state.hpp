// What the host takes as a book: the `state` of `book_create` and `book_save` is checked before any
// file is touched, so that no command stores a text the page could not open as the book.
#pragma once

#include <array>
#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// The top-level members of a book document. The page builds every document it sends with all of
// them, but a book written by an earlier version may lack the ones added since (a notebook made
// before the notes has no `notes`), and the page opens it all the same, filling them in. So a book
// is known by holding at least one of them, with a value of any type (an opened file keeps an odd
// value as it was stored).
inline constexpr std::array<std::string_view, 15> BOOK_MEMBERS = {
    "wipNumber", "workingTitle",   "author", "binderStyle",     "vowlet", "vowletScreenSeen", "story", "storyStep",
    "cast",      "selectedCastId", "world",  "selectedPlaceId", "mood",   "playlist",         "notes",
};

// Nothing when `state` is a JSON object (as the writing history reads it) holding at least one
// member of BOOK_MEMBERS; else "the state is not a book: {why}", why being "it isn't JSON text",
// "it isn't a JSON object" or "it holds none of a book's members".
Result<void> check_book_state(std::string_view state);

}  // namespace vesperline
