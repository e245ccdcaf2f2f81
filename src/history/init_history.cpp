#include "history/init_history.hpp"

#include "history/chain.hpp"
#include "history/flat_state.hpp"

namespace vesperline::history {

using history::Json;

// Gives a new book its history: the schema, then begin, pastes and a tally of the flattened state,
// appended in that order through one link that each append moves on. The head is set last to the
// final hash. The first failure returns at once.
Result<void> init_history(sqlite::Database& db, std::string_view state, std::string_view at) {
  if (auto made = db.exec(history::HISTORY_SCHEMA); !made) return made;
  auto link = history::last_link(db, at);
  if (!link) return fail(link.error());
  if (auto done = history::append_record(*link, "begin", "", Json{{"reason", "created"}}); !done) return done;
  if (auto done = history::append_record(*link, "pastes", "", Json{{"counted", true}}); !done) return done;
  if (auto done = history::write_tally(*link, history::flatten_text(state)); !done) return done;
  return history::set_history_head(*link);
}

}  // namespace vesperline::history
