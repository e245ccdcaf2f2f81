/*
 * Tells whether a JSON text is a book: the writing history's reader finds its shape and top-level
 * names, and the object must hold at least one name of BOOK_MEMBERS.
 */
#include "notebook_file/book_state.hpp"

#include <algorithm>

#include "history/state_reader.hpp"

namespace vesperline {

Result<void> check_book_state(std::string_view state) {
  const history::StateTop top = history::top_level_names(state);
  switch (top.shape) {
    case history::StateTop::Shape::unreadable: return fail("the state is not a book: it isn't JSON text");
    case history::StateTop::Shape::not_object: return fail("the state is not a book: it isn't a JSON object");
    case history::StateTop::Shape::object: break;
  }
  const auto is_book_member = [](std::string_view name) {
    return std::find(BOOK_MEMBERS.begin(), BOOK_MEMBERS.end(), name) != BOOK_MEMBERS.end();
  };
  // An empty object fails; a single known member, such as "notes" alone, passes whatever its
  // value.
  if (std::none_of(top.names.begin(), top.names.end(), is_book_member)) {
    return fail("the state is not a book: it holds none of a book's members");
  }
  return {};
}

}  // namespace vesperline
