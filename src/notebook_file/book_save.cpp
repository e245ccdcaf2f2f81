/*
 * Applies one save to an existing notebook. book_save decodes the JSON request and checks its
 * state before any file is opened; apply_save_request then opens the file, begins a transaction,
 * refuses a schema holding triggers or views, and lets write_save do every write before the
 * commit. write_save reads the stored state first, then replaces it, stores and removes pictures,
 * appends change summaries, records the writing history with both states, and rewrites the version
 * entries in `meta`.
 */
#include "notebook_file/book_save.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/config.hpp"
#include "base/invalid_args.hpp"
#include "history/record_save.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_state.hpp"
#include "notebook_file/read_book.hpp"

namespace vesperline {
namespace {

// A decoded picture: `mime` is the text between "data:" and the first ";base64,", not checked
// further.
struct Picture {
  std::string mime;
  std::vector<std::uint8_t> bytes;
};

// A picture as the page sends it: "data:{mime};base64,{strict base64}".
Result<Picture> parse_picture(std::string_view url) {
  constexpr std::string_view PREFIX = "data:";
  constexpr std::string_view SEPARATOR = ";base64,";
  // "data:image/png;base64,{payload}" gives mime "image/png"; "data:;base64,{payload}" gives an
  // empty mime, which is stored as it is.
  if (!url.starts_with(PREFIX)) return fail("picture isn't a data URL");
  url.remove_prefix(PREFIX.size());
  auto separator = url.find(SEPARATOR);
  if (separator == std::string_view::npos) return fail("picture isn't base64");
  auto bytes = base64_decode(url.substr(separator + SEPARATOR.size()));
  if (!bytes) return fail(bytes.error());
  return Picture{std::string(url.substr(0, separator)), std::move(*bytes)};
}

Result<void> store_picture(sqlite::Statement& insert, const std::string& id, const Picture& picture,
                           const std::string& at) {
  // Reset before binding, so that the one statement prepared by write_save serves every picture in
  // turn.
  if (auto ok = insert.reset(); !ok) return ok;
  if (auto ok = insert.bind_text(1, id); !ok) return ok;
  if (auto ok = insert.bind_text(2, picture.mime); !ok) return ok;
  if (auto ok = insert.bind_blob(3, picture.bytes); !ok) return ok;
  if (auto ok = insert.bind_text(4, at); !ok) return ok;
  return insert.run();
}

// Everything a save writes, inside the transaction that the caller commits.
Result<void> write_save(sqlite::Database& db, const SaveRequest& request) {
  // Read before the UPDATE so that record_save gets the state as it was; it also fails with
  // NO_ROWS when there is no book row, so the UPDATE below always finds row 1.
  auto previous = read_book_state(db);
  if (!previous) return fail(previous.error());
  if (auto ok = db.run("UPDATE book SET state = ?1, updated_at = ?2 WHERE id = 1", {request.state, request.at}); !ok) {
    return fail(ok.error());
  }

  std::vector<history::AddedPicture> added;
  if (!request.add_images.empty()) {
    // INSERT OR REPLACE: an id already stored is overwritten, bytes, mime and created_at alike.
    auto insert = db.prepare("INSERT OR REPLACE INTO images (id, mime, bytes, created_at) VALUES (?1, ?2, ?3, ?4)");
    if (!insert) return fail(insert.error());
    for (const auto& [id, url] : request.add_images) {
      auto picture = parse_picture(url);
      if (!picture) return fail(picture.error());
      if (auto ok = store_picture(*insert, id, *picture, request.at); !ok) return fail(ok.error());
      // The bytes are moved out only after they are stored; `picture` isn't used again.
      added.push_back({id, std::move(picture->bytes)});
    }
  }
  // Removals run after additions, so an id listed in both ends up removed.
  for (const auto& id : request.remove_images) {
    if (auto ok = db.run("DELETE FROM images WHERE id = ?1", {id}); !ok) return fail(ok.error());
  }
  // Every summary gets the same `at`; their seq values follow the request's order.
  for (const auto& summary : request.changes) {
    if (auto ok = db.run("INSERT INTO changes (at, summary) VALUES (?1, ?2)", {request.at, summary}); !ok) {
      return fail(ok.error());
    }
  }

  if (auto ok =
          history::record_save(db, *previous, request.state, request.at, added, request.remove_images, request.pasted);
      !ok) {
    return fail(ok.error());
  }
  // Both entries are rewritten on every save, so a notebook of an older format version is marked
  // with FORMAT_VERSION afterwards.
  const std::string version = std::to_string(FORMAT_VERSION);
  return db.run("INSERT OR REPLACE INTO meta (key, value) VALUES ('app_version', ?1), ('format_version', ?2)",
                {APP_VERSION, version});
}

}  // namespace

// The connection is closed on every path; a failure inside the transaction rolls it back first.
Result<void> apply_save_request(const std::string& path, const SaveRequest& request) {
  // An existing file only: a save never creates a notebook.
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  auto transaction = sqlite::Transaction::begin(*db);
  if (!transaction) return fail(transaction.error());
  // Checked inside the transaction, so a failure here returns before anything is written and the
  // transaction is rolled back.
  if (auto ok = require_own_schema(*db); !ok) return fail(ok.error());
  if (auto ok = write_save(*db, request); !ok) return fail(ok.error());
  return transaction->commit();
}

namespace {

Result<void> apply_decoded(const std::string& path, const Result<SaveRequest>& request) {
  // Both failures are wrapped in the gateway's argument error and returned before the file is
  // opened.
  if (!request) return fail(invalid_args_text("book_save", "request", request.error()));
  if (auto book = check_book_state(request->state); !book) {
    return fail(invalid_args_text("book_save", "request", book.error()));
  }
  return apply_save_request(path, *request);
}

}  // namespace

Result<void> book_save(const std::string& path, std::string_view request_json) {
  return apply_decoded(path, decode_save_request(request_json));
}

Result<void> book_save(const std::string& path, std::string_view request_json, std::string state) {
  return apply_decoded(path, decode_save_request(request_json, std::move(state)));
}

}  // namespace vesperline
