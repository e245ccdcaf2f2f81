#include "notebook_file/create_book.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/os_error.hpp"
#include "base/utf8_lossy.hpp"
#include "history/init_history.hpp"
#include "base/config.hpp"
#include "notebook_file/book_db.hpp"

namespace vesperline {
namespace {

constexpr std::string_view kExtension = "vesperline";

// The file name's extension: the text after its last ".", none for a name whose only "." is its
// first character, or for "..".
std::optional<std::string_view> extension_of(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "..") return std::nullopt;
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

// Writes the new file in one transaction on the temporary file. On a failure the transaction is
// rolled back while still open and the connection closed before returning.
Result<void> write_new_book(const std::string& temporary, const std::string& state, const std::string& at) {
  auto db = open_book_db(temporary);
  if (!db) return fail(db.error());
  auto transaction = sqlite::Transaction::begin(*db);
  if (!transaction) return fail(transaction.error());
  if (auto ok = db->exec(NOTEBOOK_SCHEMA); !ok) return fail(ok.error());

  const std::string version = std::to_string(FORMAT_VERSION);
  if (auto ok = db->run(
          "INSERT INTO meta (key, value) VALUES ('format_version', ?1), ('app_version', ?2), ('created_at', ?3)",
          {version, APP_VERSION, at});
      !ok) {
    return fail(ok.error());
  }
  if (auto ok = db->run("INSERT INTO book (id, state, created_at, updated_at) VALUES (1, ?1, ?2, ?2)", {state, at}); !ok) {
    return fail(ok.error());
  }
  if (auto ok = db->run("INSERT INTO changes (at, summary) VALUES (?1, 'created')", {at}); !ok) return fail(ok.error());
  if (auto ok = init_history(*db, state, at); !ok) return fail(ok.error());
  return transaction->commit();
}

}  // namespace

std::string final_book_path(const std::string& path) {
  if (extension_of(path) == kExtension) return path;
  return fmt::format("{}.{}", path, kExtension);
}

Result<std::string> create_book(const std::string& path, const std::string& state, const std::string& at, bool replace,
                                const RememberRecent& remember) {
  const std::string final_path = final_book_path(path);
  if (path_exists(final_path) && !replace) return fail(fmt::format("{} already exists", final_path));

  const std::string temporary = final_path + "-new";
  (void)::unlink(temporary.c_str());  // a leftover of an earlier creation; usually there is none

  if (auto written = write_new_book(temporary, state, at); !written) {
    (void)::unlink(temporary.c_str());
    return fail(written.error());
  }
  if (std::rename(temporary.c_str(), final_path.c_str()) != 0) return fail(os_error_text(errno));
  if (auto ok = remember(final_path, at); !ok) return fail(ok.error());
  return utf8_lossy(final_path);
}

}  // namespace vesperline
