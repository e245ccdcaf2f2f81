// The recent list: the notebooks opened or created last, newest first, kept in "recent.json" in
// the application-data folder. Opening and creating a notebook remember it; the start screen
// reads it through `recent_books`; `next_wip_number` counts it. Nothing is cached between calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace vesperline {

// One entry of the list; `opened_at` is the page's time text, stored unchanged.
struct RecentEntry {
  std::string path;
  std::string opened_at;

  bool operator==(const RecentEntry&) const = default;
};

// The most entries `remember_recent` keeps.
inline constexpr std::size_t RECENT_LIMIT = 10;

// The path of "recent.json". Creates the application-data folder, and when the file is missing
// copies the list of the first earlier identifier that has one (a failed copy is ignored).
// "unknown path" without a home folder; "{} (os error {})" when the folder cannot be made.
Result<std::filesystem::path> recent_json_path();

// The stored list as it is in the file. Never fails: any fault gives the empty list.
std::vector<RecentEntry> load_recent();

// The file text of a list: pretty-printed, members `path` then `openedAt`, "[]" when empty,
// no newline at the end.
std::string format_recent(const std::vector<RecentEntry>& entries);

// Rewrites the whole file with `entries`; the path's or the file system's error text.
Result<void> save_recent(const std::vector<RecentEntry>& entries);

// Puts `path` at the front with the time text `at`, drops its older entries and keeps at most
// RECENT_LIMIT. Fits the RememberRecent callback of creating and opening a notebook.
Result<void> remember_recent(const std::string& path, const std::string& at);

// The command `recent_books`: the listed notebooks that still read as books, as a compact JSON
// array of {path, openedAt, title, author}. Entries whose file is gone are dropped; unreadable
// ones stay listed in the file but are not replied. Rewrites the file every time; its error
// text rejects the command.
Result<std::string> recent_books();

}  // namespace vesperline
