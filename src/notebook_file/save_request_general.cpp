// The save request's general reader: every form of the text, and the wording of every failure.
#include <fmt/format.h>

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "base/json_type_text.hpp"
#include "notebook_file/save_request_readers.hpp"

namespace vesperline::save_request {
namespace {

using Json = nlohmann::json;

// Builds the failure from type_mismatch_text, naming the value found and `expected`.
std::unexpected<std::string> invalid_type(const Json& found, std::string_view expected) {
  return fail(type_mismatch_text(found, expected));
}

Result<std::string> take_string(Json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  // Moves the string out of the parsed tree rather than copying it, which is why the readers take
  // `Json&`; the value is left moved-from.
  return std::move(value.get_ref<std::string&>());
}

Result<std::vector<std::string>> take_strings(Json& value) {
  if (!value.is_array()) return invalid_type(value, "an array");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (auto& element : value) {
    auto text = take_string(element);
    if (!text) return fail(text.error());
    out.push_back(std::move(*text));
  }
  return out;
}

Result<std::map<std::string, std::string>> take_string_map(Json& value) {
  if (!value.is_object()) return invalid_type(value, "an object");
  std::map<std::string, std::string> out;
  for (auto& [key, element] : value.items()) {
    auto text = take_string(element);
    if (!text) return fail(text.error());
    // A parsed nested object holds each key once, the parser keeping the last of a repeated
    // picture id, as the fast reader does.
    out[key] = std::move(*text);
  }
  return out;
}

Result<std::int64_t> take_i64(const Json& value) {
  // The parser marks non-negative integers as unsigned, so only negative ones are taken here; the
  // rest go through the range check below. For example, 9223372036854775808, one above the i64
  // maximum, fails with invalid value.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return fail(fmt::format("invalid value: integer `{}`, expected i64", n));
    }
    return static_cast<std::int64_t>(n);
  }
  // Floats, strings and every other kind fail as invalid type.
  return invalid_type(value, "i64");
}

Result<void> take_field(SaveRequest& request, Field field, Json& value) {
  switch (field) {
    case STATE: {
      auto v = take_string(value);
      if (!v) return fail(v.error());
      request.state = std::move(*v);
      return {};
    }
    case ADD_IMAGES: {
      auto v = take_string_map(value);
      if (!v) return fail(v.error());
      request.add_images = std::move(*v);
      return {};
    }
    case REMOVE_IMAGES:
    case CHANGES: {
      auto v = take_strings(value);
      if (!v) return fail(v.error());
      (field == REMOVE_IMAGES ? request.remove_images : request.changes) = std::move(*v);
      return {};
    }
    case PASTED: {
      auto v = take_i64(value);
      if (!v) return fail(v.error());
      request.pasted = *v;
      return {};
    }
    case AT: {
      auto v = take_string(value);
      if (!v) return fail(v.error());
      request.at = std::move(*v);
      return {};
    }
  }
  // Reached only by a value outside the six fields, which neither caller passes: both derive the
  // field from an index below FIELDS.size().
  std::unreachable();
}

// The request's top level as written: its kind, and its members (object) or elements (array) in
// document order with duplicates kept, which a parsed JSON object would have merged.
struct TopLevel {
  // object or array when the top level is one, otherwise the kind of the scalar read.
  Json::value_t kind = Json::value_t::null;
  Json scalar;
  // Members of an object under their keys; elements of an array with an empty key, since no key
  // event arrives at depth 1 there.
  std::vector<std::pair<std::string, Json>> members;
};

Result<TopLevel> read_top_level(std::string_view text) {
  TopLevel top;
  std::string pending_key;
  // The parser calls this for each event with the nesting depth. Returning false drops the value
  // from the tree being built, so each depth-1 member is moved out here and never merged into the
  // top object by key.
  auto collect = [&](int depth, Json::parse_event_t event, Json& parsed) -> bool {
    if (depth == 0) {
      if (event == Json::parse_event_t::object_start) top.kind = Json::value_t::object;
      if (event == Json::parse_event_t::array_start) top.kind = Json::value_t::array;
      return true;
    }
    // Events deeper down belong to a member's own value, which the parser builds whole and hands
    // over at depth 1.
    if (depth != 1) return true;
    switch (event) {
      case Json::parse_event_t::key: pending_key = parsed.get<std::string>(); return true;
      case Json::parse_event_t::value:
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // Taken out of the tree here, so the parser's own merging of keys never sees it.
        top.members.emplace_back(pending_key, std::move(parsed));
        return false;
      default: return true;
    }
  };
  try {
    Json result = Json::parse(text.begin(), text.end(), collect);
    if (top.kind != Json::value_t::object && top.kind != Json::value_t::array) {
      // A scalar top level is kept whole. For an object or array the result was emptied by the
      // callback, and its contents are already in `members`.
      top.kind = result.type();
      top.scalar = std::move(result);
    }
  } catch (const Json::exception& error) {
    // The library prefixes its messages with an identifier such as "[json.exception.parse_error.101] ".
    std::string_view message = error.what();
    if (auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string_view::npos) {
      message.remove_prefix(end + 2);
    }
    // The failure is the parser's message without its identifier, or the whole message when it has
    // none.
    return fail(std::string(message));
  }
  return top;
}

}  // namespace

Result<SaveRequest> read_any_case(std::string_view json, State state) {
  auto top = read_top_level(json);
  if (!top) return fail(top.error());
  SaveRequest request;

  // An array is passed on as an empty Json array because its elements were moved into `members`; a
  // scalar is passed on as read.
  if (state == State::given_apart && top->kind != Json::value_t::object) {
    // Only an object can take a member given apart from it.
    return invalid_type(top->kind == Json::value_t::array ? Json::array() : top->scalar, "an object");
  }
  if (top->kind == Json::value_t::array) {
    // The array form is positional and takes exactly six elements. For example, five gives
    // "invalid length 5, expected struct SaveRequest with 6 elements".
    if (top->members.size() != FIELDS.size()) {
      return fail(fmt::format("invalid length {}, expected struct SaveRequest with 6 elements", top->members.size()));
    }
    for (std::size_t field = 0; field < FIELDS.size(); ++field) {
      // Element i fills field i, so the array form cannot repeat a field, and in_text is the only
      // mode that gets here.
      if (auto ok = take_field(request, static_cast<Field>(field), top->members[field].second); !ok)
        return fail(ok.error());
    }
    return request;
  }
  if (top->kind != Json::value_t::object) return invalid_type(top->scalar, "struct SaveRequest");

  std::array<bool, FIELDS.size()> seen{};
  seen[STATE] = state == State::given_apart;
  for (auto& [key, value] : top->members) {
    std::optional<Field> field;
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
      if (FIELDS[i] == key) field = static_cast<Field>(i);
    }
    if (!field) continue;  // a member this host does not know
    // Repeats are seen here because read_top_level kept every member as written:
    // {"at":"a","at":"b"} fails with duplicate field `at`.
    if (seen[*field]) return fail(fmt::format("duplicate field `{}`", key));
    seen[*field] = true;
    if (auto ok = take_field(request, *field, value); !ok) return fail(ok.error());
  }
  // `state` is checked before `at`, so a text missing both reports `state`.
  if (!seen[STATE]) return fail("missing field `state`");
  if (!seen[AT]) return fail("missing field `at`");
  return request;
}

}  // namespace vesperline::save_request
