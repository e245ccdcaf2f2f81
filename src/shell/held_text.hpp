// A long text of a bridge call that sends it piece by piece (a save's state): the text is its
// pieces one after another, each under a key. The page sends only the pieces whose text changed
// since its previous such call, and this side keeps that call's pieces to fill in the rest.
// GTK-free.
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

// What a call's message carries of its long text, written between the arguments' head and `tail`
// as a JSON string: its pieces' `keys` in order and the texts of those that changed (by their
// place in `keys`); `call` names this call, `base` the call whose pieces it leaves out.
struct TextPieces {
  std::vector<std::string> keys;
  std::map<std::size_t, std::string> changed;
  std::string call;
  std::string base;
  std::string tail;
};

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
