#include "shell/bridge_message.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

// A text member of an object, whole (a NUL character inside it included); nullopt when it is
// missing or no text.
std::optional<std::string> text_member(JSCValue* object, const char* name) {
  GObjectRef<JSCValue> member(jsc_value_object_get_property(object, name));
  if (!member || !jsc_value_is_string(member.get())) return std::nullopt;
  const GOwned<GBytes, g_bytes_unref> bytes(jsc_value_to_string_as_bytes(member.get()));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data != nullptr ? data : "", size);
}

// A whole number below `limit`, or nullopt.
std::optional<std::size_t> whole_below(JSCValue* value, std::size_t limit) {
  if (value == nullptr || !jsc_value_is_number(value)) return std::nullopt;
  const double number = jsc_value_to_double(value);
  if (!(number >= 0 && number < static_cast<double>(limit)) || number != std::floor(number)) return std::nullopt;
  return static_cast<std::size_t>(number);
}

// The pieces of a long text sent piece by piece: `keys`, the pieces' keys one per line, and
// `changed`, each changed piece's place in `keys` followed by its text. Nullopt when the message
// holds no such pieces or they are malformed.
std::optional<TextPieces> text_pieces(JSCValue* message) {
  const auto keys = text_member(message, "keys");
  GObjectRef<JSCValue> changed(jsc_value_object_get_property(message, "changed"));
  if (!keys || !changed || !jsc_value_is_array(changed.get())) return std::nullopt;
  TextPieces pieces;
  if (!keys->empty()) {
    std::size_t start = 0;
    for (std::size_t end = keys->find('\n');; end = keys->find('\n', start)) {
      pieces.keys.push_back(keys->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  GObjectRef<JSCValue> length(jsc_value_object_get_property(changed.get(), "length"));
  // The list holds a place and a text for each changed piece.
  const auto count = whole_below(length.get(), 2 * pieces.keys.size() + 1);
  if (!count || *count % 2 != 0) return std::nullopt;
  for (std::size_t i = 0; i < *count; i += 2) {
    GObjectRef<JSCValue> place(jsc_value_object_get_property_at_index(changed.get(), static_cast<guint>(i)));
    const auto at = whole_below(place.get(), pieces.keys.size());
    auto text = text_member(changed.get(), std::to_string(i + 1).c_str());
    if (!at || !text) return std::nullopt;
    pieces.changed.insert_or_assign(*at, std::move(*text));
  }
  return pieces;
}

}  // namespace

std::optional<CallMessage> read_call(JSCValue* message, std::string_view token) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  const auto sent_token = text_member(message, "token");
  auto name = text_member(message, "cmd");
  auto args = text_member(message, "args");
  if (!sent_token || *sent_token != token || !name || !args) return std::nullopt;
  CallMessage call{std::move(*name), std::move(*args), std::nullopt};
  // A long text sent piece by piece (`keys` and `changed`, from the call `call`, unchanged pieces
  // as held from `base`) is written into the arguments between the head (`args`) and `tail`.
  auto pieces = text_pieces(message);
  auto tail = text_member(message, "tail");
  auto id = text_member(message, "call");
  auto base = text_member(message, "base");
  if (pieces.has_value() != tail.has_value() || (pieces && (!id || !base))) return std::nullopt;
  if (pieces) {
    pieces->call = std::move(*id);
    pieces->base = std::move(*base);
    pieces->tail = std::move(*tail);
    call.pieces = std::move(pieces);
  }
  return call;
}

}  // namespace vesperline::shell
