// The user's folders as the host resolves them: the home folder, the per-user application-data
// folder that holds the recent list, and whole-file reads and writes with the host's error texts.
// Used by the recent list, `default_books_dir` and `save_pdf`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// `HOME` when it is set and not empty, else the home directory the user database records for
// this process's user; "unknown path" when neither gives a folder.
Result<std::filesystem::path> home_folder();

// The application-data folder: `$XDG_DATA_HOME/{identifier}` when XDG_DATA_HOME is an absolute
// path, else `{home}/.local/share/{identifier}`. Resolves only; creates nothing.
Result<std::filesystem::path> app_data_folder(std::string_view identifier);

// Creates `folder` and every missing parent (mode 0777 less the umask); an existing folder is
// fine. Fails with "{} (os error {})", e.g. when a file stands in the way.
Result<void> create_folder_all(const std::filesystem::path& folder);

// Writes `bytes` to `path`, creating or truncating it; "{} (os error {})" on failure.
Result<void> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// Replaces `path` with a file holding `bytes` in one step: written in full beside it under a
// temporary name, then renamed over it, so a failure (a full disk) leaves the old file whole and
// no temporary file behind. A symbolic link at `path` is replaced itself, not followed; an
// existing file keeps its permission bits and must be writable. "{} (os error {})" on failure.
Result<void> replace_whole_file(const std::filesystem::path& path, std::string_view bytes);

// The whole content of `path`; "{} (os error {})" on failure.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace vesperline
