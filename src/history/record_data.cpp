#include "history/record_data.hpp"

#include <simdjson.h>

#include <limits>

#include "history/json_reader.hpp"
#include "history/state_reader.hpp"

namespace vesperline::history {
namespace {

// A data member that is an integer within the signed 64-bit range, else 0.
std::int64_t integer_member(const Json& value) {
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(number)
               : 0;
  }
  return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

std::int64_t integer_member(simdjson::dom::element value) {
  // The reader holds an integer above the signed range as unsigned: that one gives 0 too.
  return value.type() == simdjson::dom::element_type::INT64 ? value.get_int64().value_unsafe() : 0;
}

// Takes the named members of a data object (of duplicate names the last one counts): `Object` is
// a simdjson object or an nlohmann one; `reason` receives the text of a text `reason`.
template <class Object, class Reason>
RecordData members_of(const Object& object, Reason&& reason) {
  RecordData data;
  for (auto [name, value] : object) {
    if (name == "added") {
      data.added = integer_member(value);
    } else if (name == "removed") {
      data.removed = integer_member(value);
    } else if (name == "characters") {
      data.characters = integer_member(value);
    } else if (name == "reason") {
      data.has_reason = value.is_string();
      if (data.has_reason) reason(value);
    }
  }
  return data;
}

}  // namespace

bool read_record_data_fast(std::string_view text, RecordData& data, std::string& reason) {
  // The general reader reads no text that starts with a byte order mark; the fast one would.
  if (text.starts_with("\xEF\xBB\xBF")) return false;
  simdjson::dom::element root;
  if (read_document(text, root) != simdjson::SUCCESS) return false;
  data = RecordData{};
  if (root.type() == simdjson::dom::element_type::OBJECT) {
    data = members_of(root.get_object().value_unsafe(),
                      [&](simdjson::dom::element value) { reason.assign(value.get_string().value_unsafe()); });
  }
  return true;
}

RecordData read_record_data_general(std::string_view text, std::string& reason) {
  Json document = parse_state(text);
  if (!document.is_object()) return {};
  return members_of(document.items(), [&](const Json& value) { reason = value.get_ref<const std::string&>(); });
}

RecordData read_record_data(std::string_view text, std::string& reason) {
  RecordData data;
  if (read_record_data_fast(text, data, reason)) return data;
  return read_record_data_general(text, reason);
}

}  // namespace vesperline::history
