#include "shell/bridge_message.hpp"

#include <algorithm>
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

// The pieces of a long text sent beside the arguments: `keys`, the pieces' keys one per line,
// `changed`, each changed piece's place in `keys` followed by its text, and the names `call` and
// `base`. Nullopt when the message holds no such pieces; an error when they are malformed.
std::optional<std::optional<TextPieces>> text_pieces(JSCValue* message) {
  const auto keys = text_member(message, "keys");
  GObjectRef<JSCValue> changed(jsc_value_object_get_property(message, "changed"));
  auto call = text_member(message, "call");
  auto base = text_member(message, "base");
  const bool none = !keys && (!changed || jsc_value_is_undefined(changed.get())) && !call && !base;
  if (none) return std::optional<TextPieces>();
  if (!keys || !changed || !jsc_value_is_array(changed.get()) || !call || !base) return std::nullopt;
  TextPieces pieces{keys_from_lines(*keys), {}, std::move(*call), std::move(*base)};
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
  return std::optional<TextPieces>(std::move(pieces));
}

// The id a call's reply text may come under, when it is one the shared memory's message can carry.
std::string reply_id(JSCValue* message) {
  auto id = text_member(message, "reply");
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  if (!id || id->empty() || id->size() > 64 || !std::all_of(id->begin(), id->end(), allowed)) return {};
  return std::move(*id);
}

}  // namespace

std::optional<CallMessage> read_call(JSCValue* message, std::string_view token) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  const auto sent_token = text_member(message, "token");
  auto name = text_member(message, "cmd");
  auto args = text_member(message, "args");
  if (!sent_token || *sent_token != token || !name || !args) return std::nullopt;
  auto pieces = text_pieces(message);
  if (!pieces) return std::nullopt;
  return CallMessage{std::move(*name), std::move(*args), std::move(*pieces), reply_id(message)};
}

}  // namespace vesperline::shell
