/*
 * Keeps the recent list as a JSON file in the application-data folder. Each call reads or rewrites
 * the whole file, so load_recent, remember_recent and recent_books see only what the last save
 * left there. recent_json_path creates the folder and, on first use, copies an earlier
 * identifier's list. recent_books reads each listed notebook's title and author, and prunes from
 * the file only the entries whose file is gone.
 */
#include "lib/recent.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "base/config.hpp"
#include "history/state_reader.hpp"
#include "lib/user_folders.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/read_book.hpp"

namespace vesperline {

namespace {

constexpr const char* RECENT_FILE = "recent.json";

// True only when looking the path up fails because nothing is there.
bool path_is_gone(const std::string& path) {
  // stat follows links, so a link whose target is missing also counts as gone. A failure such as
  // EACCES leaves the entry listed.
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The title and the author of a notebook, or nullopt when the file does not read as a book or its
// document is not JSON (nesting deeper than the state reader takes included). Only the state row
// is read, and only those two members of it are taken: the list shows nothing else.
std::optional<std::vector<std::string>> read_title_and_author(const std::string& path) {
  static constexpr std::string_view names[] = {"workingTitle", "author"};
  std::optional<std::vector<std::string>> heading;
  // heading stays nullopt unless the callback runs and top_level_texts yields texts.
  if (!read_stored_state(path, [&](std::string_view state) { heading = history::top_level_texts(state, names); })) {
    return std::nullopt;
  }
  return heading;
}

// Copies the list of the first earlier identifier whose folder holds one; errors are dropped.
void copy_earlier_list(const std::filesystem::path& folder, const std::filesystem::path& target) {
  const std::filesystem::path parent = folder.parent_path();
  for (std::string_view identifier : EARLIER_APP_IDENTIFIERS) {
    const std::filesystem::path earlier = parent / identifier / RECENT_FILE;
    // The search stops at the first sibling folder that holds a list, even if copying it then
    // fails.
    if (!path_exists(earlier.string())) continue;
    std::error_code ignored;
    std::filesystem::copy_file(earlier, target, std::filesystem::copy_options::overwrite_existing, ignored);
    return;
  }
}

}  // namespace

Result<std::filesystem::path> recent_json_path() {
  auto folder = app_data_folder(APP_IDENTIFIER);
  if (!folder) return fail(folder.error());
  if (auto made = create_folder_all(*folder); !made) return fail(made.error());
  std::filesystem::path target = *folder / RECENT_FILE;
  // The copy runs only while the file is missing, so an existing list, even an empty one, is never
  // overwritten by an earlier identifier's list.
  if (!path_exists(target.string())) copy_earlier_list(*folder, target);
  return target;
}

std::vector<RecentEntry> load_recent() {
  auto path = recent_json_path();
  if (!path) return {};
  auto text = read_whole_file(*path);
  if (!text) return {};
  // With exceptions off, bad JSON parses to a discarded value. That value is not an array, so it
  // gives the empty list.
  nlohmann::json list = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return {};
  std::vector<RecentEntry> entries;
  entries.reserve(list.size());
  for (const nlohmann::json& item : list) {
    // A single malformed item rejects the whole list, not just that item. A later save then
    // replaces the unreadable file.
    if (!item.is_object()) return {};
    auto path_member = item.find("path");
    auto at_member = item.find("openedAt");
    if (path_member == item.end() || !path_member->is_string()) return {};
    if (at_member == item.end() || !at_member->is_string()) return {};
    entries.push_back({path_member->get<std::string>(), at_member->get<std::string>()});
  }
  return entries;
}

std::string format_recent(const std::vector<RecentEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RecentEntry& entry : entries) {
    list.push_back({{"path", entry.path}, {"openedAt", entry.opened_at}});
  }
  // Invalid UTF-8 in a path is written as U+FFFD rather than failing the dump.
  return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<void> save_recent(const std::vector<RecentEntry>& entries) {
  std::string text = format_recent(entries);
  auto path = recent_json_path();
  if (!path) return fail(path.error());
  return write_whole_file(*path, text);
}

Result<void> remember_recent(const std::string& path, const std::string& at) {
  std::vector<RecentEntry> entries = load_recent();
  std::erase_if(entries, [&](const RecentEntry& entry) { return entry.path == path; });
  // Example: [A, B, C] remembering B gives [B, A, C]. With ten entries and a new path, eleven are
  // held, and the oldest is then cut off.
  entries.insert(entries.begin(), RecentEntry{path, at});
  if (entries.size() > RECENT_LIMIT) entries.resize(RECENT_LIMIT);
  return save_recent(entries);
}

Result<std::string> recent_books() {
  std::vector<RecentEntry> kept;
  nlohmann::ordered_json books = nlohmann::ordered_json::array();
  for (RecentEntry& entry : load_recent()) {
    if (auto heading = read_title_and_author(entry.path)) {
      books.push_back({{"path", entry.path},
                       {"openedAt", entry.opened_at},
                       {"title", std::move((*heading)[0])},
                       {"author", std::move((*heading)[1])}});
      kept.push_back(std::move(entry));
    } else if (!path_is_gone(entry.path)) {
      kept.push_back(std::move(entry));
    }
  }
  // A failed save rejects the command even though the list was built.
  if (auto saved = save_recent(kept); !saved) return fail(saved.error());
  return books.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace vesperline
