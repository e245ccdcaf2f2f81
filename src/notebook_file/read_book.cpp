#include "notebook_file/read_book.hpp"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "base/base64.hpp"
#include "base/json_ascii.hpp"
#include "notebook_file/book_db.hpp"

namespace vesperline {
namespace {

constexpr std::string_view NOT_A_BOOK = "this isn't a VESPERLINE book";
constexpr std::string_view NEWER_VERSION = "this book was saved by a newer version of VESPERLINE";

// A signed 64-bit decimal: an optional sign, then one or more digits and nothing else.
std::optional<std::int64_t> parse_format_version(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // A minus sign stays attached, so that the most negative value fits; from_chars takes no plus.
  const std::string_view number = text.front() == '+' ? digits : text;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// Whether the stored format version is one this build reads; its failure text otherwise.
Result<void> check_format_version(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT value FROM meta WHERE key = 'format_version'");
  if (!stmt) return fail(std::string(NOT_A_BOOK));
  auto row = stmt->step();
  if (!row || !*row) return fail(std::string(NOT_A_BOOK));
  auto text = stmt->text(0);
  if (!text) return fail(std::string(NOT_A_BOOK));
  auto version = parse_format_version(*text);
  if (!version) return fail(std::string(NOT_A_BOOK));
  if (*version > FORMAT_VERSION) return fail(std::string(NEWER_VERSION));
  return {};
}

Result<std::map<std::string, std::string>> read_images(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT id, mime, bytes FROM images");
  if (!stmt) return fail(stmt.error());
  std::map<std::string, std::string> images;
  for (;;) {
    auto row = stmt->step();
    if (!row) return fail(row.error());
    if (!*row) break;
    auto id = stmt->text(0);
    if (!id) return fail(id.error());
    auto mime = stmt->text(1);
    if (!mime) return fail(mime.error());
    auto bytes = stmt->blob(2);
    if (!bytes) return fail(bytes.error());
    images[*id] = fmt::format("data:{};base64,{}", *mime, base64_encode(*bytes));
  }
  return images;
}

// The statement that reads the `book` row's state, stepped to that row.
Result<sqlite::Statement> state_row(sqlite::Database& db) {
  auto stmt = db.prepare("SELECT state FROM book WHERE id = 1");
  if (!stmt) return fail(stmt.error());
  auto row = stmt->step();
  if (!row) return fail(row.error());
  if (!*row) return fail(std::string(sqlite::NO_ROWS));
  return stmt;
}

}  // namespace

Result<std::string> read_book_state(sqlite::Database& db) {
  auto stmt = state_row(db);
  if (!stmt) return fail(stmt.error());
  return stmt->text(0);
}

namespace {

// An existing notebook whose format version this program reads.
Result<sqlite::Database> open_readable_book(const std::string& path) {
  auto db = open_existing_book_db(path);
  if (!db) return fail(db.error());
  if (auto ok = check_format_version(*db); !ok) return fail(ok.error());
  return db;
}

}  // namespace

namespace {

// Reads the notebook and shows `use` its database and its state where the database holds it (valid
// during the call only); `use`'s failure is the result.
Result<void> with_stored_state(const std::string& path,
                               const std::function<Result<void>(sqlite::Database&, std::string_view)>& use) {
  auto db = open_readable_book(path);
  if (!db) return fail(db.error());
  auto stmt = state_row(*db);
  if (!stmt) return fail(stmt.error());
  auto state = stmt->text_view(0);
  if (!state) return fail(state.error());
  return use(*db, *state);
}

// The same, showing `use` the state and the notebook's pictures.
Result<void> with_stored_book(
    const std::string& path,
    const std::function<Result<void>(std::string_view, std::map<std::string, std::string>&)>& use) {
  return with_stored_state(path, [&use](sqlite::Database& db, std::string_view state) -> Result<void> {
    auto images = read_images(db);
    if (!images) return fail(images.error());
    return use(state, *images);
  });
}

}  // namespace

Result<void> read_stored_state(const std::string& path, const std::function<void(std::string_view)>& use) {
  return with_stored_state(path, [&use](sqlite::Database&, std::string_view state) {
    use(state);
    return Result<void>();
  });
}

Result<StoredBook> read_book(const std::string& path) {
  StoredBook book;
  auto read = with_stored_book(path, [&book](std::string_view state, std::map<std::string, std::string>& images) {
    book = StoredBook{std::string(state), std::move(images)};
    return Result<void>();
  });
  if (!read) return fail(read.error());
  return book;
}

Result<std::string> book_open(const std::string& path, const std::string& at, const RememberRecent& remember) {
  std::string reply;
  // The reply is written from the state where the database holds it: a large book's state is not
  // copied whole on the way.
  auto opened = with_stored_book(path, [&](std::string_view state, std::map<std::string, std::string>& images) {
    if (auto ok = remember(path, at); !ok) return ok;
    // Written by hand: the reply's members come in a fixed order, `state` first, the pictures by
    // their ids. Every character beyond ASCII is written as its escape: a reply of ASCII alone is
    // carried to the page and read there at one byte a character, where a single accented letter in
    // the book would double the whole reply, pictures and all.
    std::size_t size = state.size() + 32;
    for (const auto& [id, url] : images) size += id.size() + url.size() + 6;
    reply.reserve(size);
    reply += R"({"state":)";
    append_json_ascii(reply, state);
    reply += R"(,"images":{)";
    for (const auto& [id, url] : images) {
      if (reply.back() != '{') reply += ',';
      append_json_ascii(reply, id);
      reply += ':';
      append_json_ascii(reply, url);
    }
    reply += "}}";
    return Result<void>();
  });
  if (!opened) return fail(opened.error());
  return reply;
}

}  // namespace vesperline
