// A long text that a call of the page sends beside its arguments, piece by piece: a save's state,
// megabytes, of which an edit changes a few pieces. GTK-free. The page's side is
// web/src/ipc/heldText.ts; both keep this contract:
// - The text is its pieces one after another, each under a key (keys are unique within a call and
//   hold no line break). A call lists every key, in order, and sends the texts of the pieces that
//   changed since the page's previous such call, by their place in that list.
// - The page names each call (`call`, unique within the page's load, so a reloaded page never builds
//   on what an earlier load sent) and the call whose pieces it leaves out (`base`; empty when it
//   sends every piece).
// - The host holds the pieces of the last call it put together, and of that call only.
// - When `base` is not the call held, or a key left out is not held, the host holds nothing any
//   more, runs nothing, and answers with the note {resend: call}: the page sends the call again
//   with every piece. That note is the only answer ever retried.
// - The text put together goes to the command beside the call's arguments, never written into them.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesperline::shell {

// What one call carries of its long text.
struct TextPieces {
  // Every piece's key, in order.
  std::vector<std::string> keys;
  // The texts of the pieces that changed, by their place in `keys`.
  std::map<std::size_t, std::string> changed;
  // This call's name, and the name of the call whose pieces it leaves out ("" for none).
  std::string call;
  std::string base;
};

// The keys of a call as they cross, one per line, in order; no keys at all is the empty text.
inline std::vector<std::string> keys_from_lines(std::string_view lines) {
  std::vector<std::string> keys;
  if (lines.empty()) return keys;
  for (std::size_t start = 0;;) {
    const std::size_t end = lines.find('\n', start);
    keys.emplace_back(lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return keys;
    start = end + 1;
  }
}

// The pieces of the last call put together; used by one thread at a time.
class HeldText {
 public:
  // The text of `pieces`, each piece not among those changed taken from the call held under its
  // key; then holds this call's pieces. Nullopt, and nothing held any more, when the pieces left
  // out are not all there: `base` is not the call held, or it had no piece under a key.
  std::optional<std::string> compose(TextPieces pieces) {
    const bool from_held = !pieces.base.empty() && pieces.base == call_;
    std::vector<std::string> texts(pieces.keys.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < pieces.keys.size(); ++i) {
      auto changed = pieces.changed.find(i);
      if (changed != pieces.changed.end()) {
        texts[i] = std::move(changed->second);
      } else {
        const auto found = from_held ? held_.find(pieces.keys[i]) : held_.end();
        if (found == held_.end()) {
          forget();
          return std::nullopt;
        }
        texts[i] = found->second;
      }
      size += texts[i].size();
    }
    std::string text;
    text.reserve(size);
    std::unordered_map<std::string, std::string> next;
    next.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      text += texts[i];
      next.insert_or_assign(std::move(pieces.keys[i]), std::move(texts[i]));
    }
    call_ = std::move(pieces.call);
    held_ = std::move(next);
    return text;
  }

  void forget() {
    call_.clear();
    held_.clear();
  }

 private:
  std::string call_;
  std::unordered_map<std::string, std::string> held_;
};

}  // namespace vesperline::shell
