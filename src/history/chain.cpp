/*
 * Keeps the writing history as a hash chain in SQLite: each record's hash is SHA-256 over the
 * previous record's hash and the record's own fields. last_link reads the newest seq and hash into
 * a HistoryLink, or CHAIN_START and zero on an empty table. append_record advances that link and
 * inserts one row, so records appended through one link get consecutive numbers. set_history_head
 * stores the link's hash in meta, and write_tally turns a flattened book into one tally record of
 * counts and a fingerprint.
 */
#include "history/chain.hpp"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <limits>
#include <memory>

#include "base/ascii.hpp"
#include "history/leaves.hpp"
#include "history/plain_text.hpp"

namespace vesperline::history {

// IF NOT EXISTS lets the script run again on a database that already holds the table and index.
const std::string_view HISTORY_SCHEMA =
    "\n"
    "-- The writing history (see history). Append-only, chained by hash.\n"
    "-- Holds when and how much changed, and fingerprints; never the words.\n"
    "CREATE TABLE IF NOT EXISTS history (\n"
    "  seq  INTEGER PRIMARY KEY,\n"
    "  at   TEXT NOT NULL,\n"
    "  kind TEXT NOT NULL,\n"
    "  path TEXT NOT NULL,\n"
    "  data TEXT NOT NULL,\n"
    "  hash TEXT NOT NULL\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS history_kind_at ON history (kind, at);\n";

// Sixty-four zeros, the width of a hex SHA-256, stand in as the previous hash of the first record.
const std::string_view CHAIN_START = "0000000000000000000000000000000000000000000000000000000000000000";

namespace {

// An incremental SHA-256 over EVP, reusable after each digest; the context is freed when dropped.
class Sha256 {
 public:
  // The context is initialised at construction, so update may be called straight away.
  Sha256() : md_(EVP_MD_fetch(nullptr, "SHA256", nullptr)), ctx_(EVP_MD_CTX_new()) { restart(); }
  Sha256& update(std::string_view bytes) {
    EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size());
    return *this;
  }
  using Digits = std::array<char, 64>;
  // The digest of everything fed since the last one, as lower-case hexadecimal.
  std::string hex() {
    Digits digits = hex_digits();
    return std::string(digits.data(), digits.size());
  }
  // Finishing restarts the context, so the next update begins a new hash; each of the 32 digest
  // bytes becomes two digits, high nibble first, so the byte 0x3C gives '3' then 'c'.
  Digits hex_digits() {
    std::array<unsigned char, 32> digest{};
    EVP_DigestFinal_ex(ctx_.get(), digest.data(), nullptr);
    restart();
    Digits out;
    for (std::size_t i = 0; i < digest.size(); ++i) {
      out[2 * i] = hex_digit(digest[i] >> 4);
      out[2 * i + 1] = hex_digit(digest[i]);
    }
    return out;
  }

 private:
  void restart() { EVP_DigestInit_ex2(ctx_.get(), md_.get(), nullptr); }
  struct FreeMd {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
  };
  struct FreeCtx {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD, FreeMd> md_;
  std::unique_ptr<EVP_MD_CTX, FreeCtx> ctx_;
};

// One digest context per thread, reused by every record hash.
Sha256& shared_digest() {
  // thread_local gives each thread its own context, so hashes on different threads do not
  // interleave their state.
  thread_local Sha256 digest;
  return digest;
}

// The record's hash: SHA-256 of its fields joined by line feeds, the previous hash first.
Sha256::Digits chain_digits(std::string_view prev, std::int64_t seq, std::string_view at, std::string_view kind,
                            std::string_view path, std::string_view data) {
  // 24 characters hold any int64 in decimal (at most 20 with the sign), so to_chars cannot run out
  // of room.
  std::array<char, 24> number{};
  auto end = std::to_chars(number.data(), number.data() + number.size(), seq).ptr;
  Sha256& digest = shared_digest();
  // For prev CHAIN_START, seq 1, kind tally, an empty path and data {}, the text hashed is the
  // zeros, "\n1\n", at, "\ntally\n\n{}"; fields are joined unescaped.
  digest.update(prev).update("\n").update(std::string_view(number.data(), end - number.data())).update("\n");
  digest.update(at).update("\n").update(kind).update("\n").update(path).update("\n").update(data);
  return digest.hex_digits();
}

}  // namespace

// hex restarts the shared context, so the call leaves nothing behind for the next hash.
std::string sha256_hex(std::string_view bytes) { return shared_digest().update(bytes).hex(); }

std::string chain_hash(std::string_view prev, std::int64_t seq, std::string_view at, std::string_view kind,
                       std::string_view path, std::string_view data) {
  auto digits = chain_digits(prev, seq, at, kind, path, data);
  return std::string(digits.data(), digits.size());
}

// The same hash chain_hash gives, compared in place without building a string.
bool chain_hash_is(std::string_view hash, std::string_view prev, std::int64_t seq, std::string_view at,
                   std::string_view kind, std::string_view path, std::string_view data) {
  auto digits = chain_digits(prev, seq, at, kind, path, data);
  return hash == std::string_view(digits.data(), digits.size());
}

Result<HistoryLink> last_link(sqlite::Database& db, std::string_view at) {
  auto statement = db.prepare("SELECT seq, hash FROM history ORDER BY seq DESC LIMIT 1");
  if (!statement) return fail(statement.error());
  // An empty table leaves seq 0, so the first append writes seq 1; `at` is the time every record
  // appended through this link carries.
  HistoryLink link{std::string(CHAIN_START), std::string(at), &db, 0};
  auto row = statement->step();
  if (!row) return fail(row.error());
  if (*row) {
    auto seq = statement->integer(0);
    if (!seq) return fail(seq.error());
    auto hash = statement->text(1);
    if (!hash) return fail(hash.error());
    link.seq = *seq;
    link.hash = std::move(*hash);
  }
  return link;
}

std::string data_text(const Json& data) { return data.dump(-1, ' ', false, Json::error_handler_t::replace); }

Result<void> append_record(HistoryLink& link, std::string_view kind, std::string_view path, const Json& data) {
  // Checked before the increment, since adding one to the largest int64 would overflow.
  if (link.seq == std::numeric_limits<std::int64_t>::max()) {
    return fail("the writing history is full: its last record has the largest number a record can have");
  }
  // Null data is stored as the text {}; the hash covers exactly the text that is inserted.
  std::string text = data_text(data.is_null() ? Json::object() : data);
  link.seq += 1;
  link.hash = chain_hash(link.hash, link.seq, link.at, kind, path, text);
  auto insert =
      link.db->prepare("INSERT INTO history (seq, at, kind, path, data, hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!insert) return fail(insert.error());
  // Each bind runs only while the previous one succeeded, so the first failure is the one
  // returned.
  Result<void> bound = insert->bind_int64(1, link.seq);
  if (bound) bound = insert->bind_text(2, link.at);
  if (bound) bound = insert->bind_text(3, kind);
  if (bound) bound = insert->bind_text(4, path);
  if (bound) bound = insert->bind_text(5, text);
  if (bound) bound = insert->bind_text(6, link.hash);
  if (!bound) return bound;
  return insert->run();
}

Result<void> set_history_head(HistoryLink& link) {
  // Stores the hash the link holds now, so the head reflects only the appends made before this
  // call.
  auto statement = link.db->prepare("INSERT OR REPLACE INTO meta (key, value) VALUES ('history_head', ?1)");
  if (!statement) return fail(statement.error());
  if (auto bound = statement->bind_text(1, link.hash); !bound) return bound;
  return statement->run();
}

std::string_view day_key(std::string_view at) {
  // Shorter text, or text whose eleventh byte continues a UTF-8 character, is returned whole
  // rather than cut inside a character.
  if (at.size() < 10) return at;
  // Ten bytes end on a boundary when the next byte (if any) does not continue a character.
  if (at.size() > 10 && (static_cast<unsigned char>(at[10]) & 0xC0) == 0x80) return at;
  return at.substr(0, 10);
}

Result<bool> select_flag(sqlite::Database& db, std::string_view sql, std::optional<std::string_view> param) {
  auto statement = db.prepare(sql);
  if (!statement) return fail(statement.error());
  if (param) {
    if (auto bound = statement->bind_text(1, *param); !bound) return fail(bound.error());
  }
  auto row = statement->step();
  if (!row) return fail(row.error());
  // A query that yields no row fails with the NO_ROWS text rather than answering false.
  if (!*row) return fail(std::string(sqlite::NO_ROWS));
  auto flag = statement->integer(0);
  if (!flag) return fail(flag.error());
  return *flag != 0;
}

Result<bool> tally_exists(sqlite::Database& db, std::string_view day) {
  // The day is matched against the first ten characters of `at`.
  return select_flag(db, "SELECT EXISTS(SELECT 1 FROM history WHERE kind = 'tally' AND substr(at, 1, 10) = ?1)", day);
}

Result<void> write_tally(HistoryLink& link, const FlatState& state) {
  // A local context, kept apart from the shared one used while appending the record.
  Sha256 digest;
  std::int64_t characters = 0;
  for (const auto& [path, value] : state) {
    // Text leaves are measured and hashed as plain text, others as compact JSON; the map's path
    // order keeps the print independent of member order, and two leaves give fields 2.
    std::string text = value.is_string() ? plain_text(value.get_ref<const std::string&>()) : scalar_text(value);
    characters += static_cast<std::int64_t>(character_count(text));
    digest.update(path).update("=").update(text).update("\n");
  }
  Json data = {
      {"characters", characters}, {"fields", static_cast<std::int64_t>(state.size())}, {"print", digest.hex()}};
  return append_record(link, "tally", "", data);
}

}  // namespace vesperline::history
