// A large notebook for the benchmarks: the 1 MB book and 20 pictures of 200 KB.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/base64.hpp"
#include "history_book_fixture.hpp"
#include "notebook_file/book_db.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"

namespace vesperline::bench {

// A notebook in the temporary folder holding the book and 20 pictures of 200 KB.
class LargeNotebook {
 public:
  explicit LargeNotebook(const std::string& name) {
    path_ = (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".vesperline")).string();
    RememberRecent nothing = [](const std::string&, const std::string&) -> Result<void> { return {}; };
    ok_ = create_book(path_, one_note_edit().before, "2026-03-01T09:30:00.000Z", true, nothing).has_value();
    nlohmann::json pictures = nlohmann::json::object();
    for (int i = 0; i < 20; ++i) {
      std::vector<std::uint8_t> bytes(200 * 1024);
      for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 31 + i * 7 + (k >> 9));
      pictures["picture-" + std::to_string(i)] = "data:image/webp;base64," + base64_encode(bytes);
    }
    auto request =
        nlohmann::json{{"state", one_note_edit().before}, {"add_images", pictures}, {"at", "2026-03-01T09:31:00.000Z"}};
    ok_ = ok_ && book_save(path_, request.dump()).has_value();
  }
  ~LargeNotebook() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }
  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
};

// The floor of a save: the same connection set-up as a save, and a transaction that only rewrites
// the state row (BEGIN, UPDATE, COMMIT), then the connection closed.
inline Result<void> update_state_row(const std::string& path, const std::string& state, const std::string& at) {
  auto db = open_book_db(path);
  if (!db) return fail(db.error());
  auto transaction = sqlite::Transaction::begin(*db);
  if (!transaction) return fail(transaction.error());
  auto updated = db->run("UPDATE book SET state = ?1, updated_at = ?2 WHERE id = 1", {state, at});
  if (!updated) return fail(updated.error());
  return transaction->commit();
}

}  // namespace vesperline::bench
