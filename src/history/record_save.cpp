/*
 * Turns one save into chained history records: an `edit` for each new or changed leaf (text leaves
 * only when their plain text changed), a `remove` for each leaf gone, then picture, paste and
 * tally records, and at the end the head moves to the last link. Text changes are counted by a
 * character diff, and all diffs of the save share one DiffBudget. When the history holds no record
 * yet, a `begin` record and a tally of the previous state come first. The first failing append
 * ends the save, and its error is returned.
 */
#include "history/record_save.hpp"

#include <optional>

#include "history/chain.hpp"
#include "history/char_diff.hpp"
#include "history/flat_state.hpp"
#include "history/leaves.hpp"
#include "history/plain_text.hpp"

namespace vesperline::history {

using history::Json;

namespace {

// Plain texts of at least this many characters carry a fingerprint in their `edit` record.
constexpr std::size_t FINGERPRINT_THRESHOLD = 20;

constexpr std::string_view EXISTING_BOOK_REASON = "history added to an existing book";

// The time the diffs of one save may take together: it starts with the first diff, and once it is
// spent the remaining changed texts count as wholly removed and added, without a search.
class DiffBudget {
 public:
  history::DiffCounts counts(std::u32string_view was, std::u32string_view now) {
    const auto clock_now = std::chrono::steady_clock::now();
    // The deadline is set on the first call only, so a save with no changed text never starts the
    // clock.
    if (!deadline_) deadline_ = clock_now + history::DIFF_DEADLINE;
    if (clock_now > *deadline_) {
      return {static_cast<std::int64_t>(now.size()), static_cast<std::int64_t>(was.size())};
    }
    return history::diff_counts(was, now, *deadline_);
  }

 private:
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

// The data of an `edit` record for a text leaf, or nothing when its plain text did not change.
std::optional<Json> text_edit(const Json* before, const std::string& after, DiffBudget& budget) {
  std::string now = history::plain_text(after);
  // A leaf that is missing or not text before counts as empty, so a new text leaf has all its
  // characters added.
  std::string was = before && before->is_string() ? history::plain_text(before->get_ref<const std::string&>()) : "";
  // Equal plain texts mean only tags, entities or white space changed, which records nothing.
  if (was == now) return std::nullopt;
  auto counts = budget.counts(history::characters_of(was), history::characters_of(now));
  Json data = {{"added", counts.added}, {"removed", counts.removed}};
  // The threshold compares scalar values, not bytes.
  if (history::character_count(now) >= FINGERPRINT_THRESHOLD)
    data["print"] = history::sha256_hex(history::plain_text(now));
  return data;
}

}  // namespace

Result<void> record_save(sqlite::Database& db, std::string_view previous, std::string_view next, std::string_view at,
                         const std::vector<AddedPicture>& added, const std::vector<std::string>& removed,
                         std::int64_t pasted) {
  if (auto made = db.exec(history::HISTORY_SCHEMA); !made) return made;
  const history::FlatState old_state = history::flatten_text(previous);
  const history::FlatState new_state = history::flatten_text(next);
  auto link = history::last_link(db, at);
  if (!link) return fail(link.error());

  // Seq 0 means the book has no record yet: `begin` and a tally of the old state mark where the
  // history starts.
  if (link->seq == 0) {
    if (auto done = history::append_record(*link, "begin", "", Json{{"reason", EXISTING_BOOK_REASON}}); !done)
      return done;
    if (auto done = history::write_tally(*link, old_state); !done) return done;
  }

  // Both states are in path order: one pass over each finds the matching leaves.
  DiffBudget budget;
  auto old_leaf = old_state.begin();
  for (const auto& [path, value] : new_state) {
    while (old_leaf != old_state.end() && old_leaf->first < path) ++old_leaf;
    const Json* before = old_leaf != old_state.end() && old_leaf->first == path ? &old_leaf->second : nullptr;
    // A changed leaf that is not text keeps the empty object as its data.
    if (before && history::leaves_equal(*before, value)) continue;
    Json data = Json::object();
    if (value.is_string()) {
      auto edit = text_edit(before, value.get_ref<const std::string&>(), budget);
      if (!edit) continue;
      data = std::move(*edit);
    }
    if (auto done = history::append_record(*link, "edit", path, data); !done) return done;
  }

  auto new_leaf = new_state.begin();
  for (const auto& [path, value] : old_state) {
    while (new_leaf != new_state.end() && new_leaf->first < path) ++new_leaf;
    // Paths still present were handled by the first loop; only vanished ones get `remove`.
    if (new_leaf != new_state.end() && new_leaf->first == path) continue;
    // Removed characters are counted on the plain text; a non-text leaf counts 0.
    std::int64_t characters = value.is_string() ? static_cast<std::int64_t>(history::character_count(
                                                      history::plain_text(value.get_ref<const std::string&>())))
                                                : 0;
    if (auto done = history::append_record(*link, "remove", path, Json{{"removed", characters}}); !done) return done;
  }

  for (const auto& picture : added) {
    std::string_view bytes(reinterpret_cast<const char*>(picture.bytes.data()), picture.bytes.size());
    if (auto done = history::append_record(*link, "picture+", picture.id, Json{{"print", history::sha256_hex(bytes)}});
        !done) {
      return done;
    }
  }
  for (const auto& id : removed) {
    if (auto done = history::append_record(*link, "picture-", id, Json::object()); !done) return done;
  }

  auto counted = history::select_flag(db, "SELECT EXISTS(SELECT 1 FROM history WHERE kind = 'pastes')");
  if (!counted) return fail(counted.error());
  // The `pastes` marker is written once, by the first save that finds none in the history.
  if (!*counted) {
    if (auto done = history::append_record(*link, "pastes", "", Json{{"counted", true}}); !done) return done;
  }
  // A paste count of zero or less writes no record.
  if (pasted >= 1) {
    if (auto done = history::append_record(*link, "paste", "", Json{{"characters", pasted}}); !done) return done;
  }

  auto tallied = history::tally_exists(db, history::day_key(at));
  if (!tallied) return fail(tallied.error());
  // Only the first save of a day writes that day's tally, of the state after the save.
  if (!*tallied) {
    if (auto done = history::write_tally(*link, new_state); !done) return done;
  }
  // The head moves last, once every record of the save is appended.
  return history::set_history_head(*link);
}

}  // namespace vesperline::history
