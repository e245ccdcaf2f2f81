#include "notebook_file/save_request.hpp"

#include "base/json_type_text.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>

namespace vesperline {
namespace {

using Json = nlohmann::json;

std::unexpected<std::string> invalid_type(const Json& found, std::string_view expected) {
  return fail(type_mismatch_text(found, expected));
}

Result<std::string> take_string(Json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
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
    out[key] = std::move(*text);
  }
  return out;
}

Result<std::int64_t> take_i64(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return fail(fmt::format("invalid value: integer `{}`, expected i64", n));
    }
    return static_cast<std::int64_t>(n);
  }
  return invalid_type(value, "i64");
}

// The request's fields in declaration order, which is also the order of the array form.
constexpr std::array<std::string_view, 6> FIELDS = {"state", "add_images", "remove_images", "changes", "pasted", "at"};

Result<void> take_field(SaveRequest& request, std::size_t field, Json& value) {
  switch (field) {
    case 0: {
      auto v = take_string(value);
      if (!v) return fail(v.error());
      request.state = std::move(*v);
      return {};
    }
    case 1: {
      auto v = take_string_map(value);
      if (!v) return fail(v.error());
      request.add_images = std::move(*v);
      return {};
    }
    case 2:
    case 3: {
      auto v = take_strings(value);
      if (!v) return fail(v.error());
      (field == 2 ? request.remove_images : request.changes) = std::move(*v);
      return {};
    }
    case 4: {
      auto v = take_i64(value);
      if (!v) return fail(v.error());
      request.pasted = *v;
      return {};
    }
    default: {
      auto v = take_string(value);
      if (!v) return fail(v.error());
      request.at = std::move(*v);
      return {};
    }
  }
}

// The request's top level as written: its kind, and its members (object) or elements (array) in
// document order with duplicates kept, which a parsed JSON object would have merged.
struct TopLevel {
  Json::value_t kind = Json::value_t::null;
  Json scalar;
  std::vector<std::pair<std::string, Json>> members;
};

Result<TopLevel> read_top_level(std::string_view text) {
  TopLevel top;
  std::string pending_key;
  auto collect = [&](int depth, Json::parse_event_t event, Json& parsed) -> bool {
    if (depth == 0) {
      if (event == Json::parse_event_t::object_start) top.kind = Json::value_t::object;
      if (event == Json::parse_event_t::array_start) top.kind = Json::value_t::array;
      return true;
    }
    if (depth != 1) return true;
    switch (event) {
      case Json::parse_event_t::key:
        pending_key = parsed.get<std::string>();
        return true;
      case Json::parse_event_t::value:
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // Taken out of the tree here, so the parser's own merging of keys never sees it.
        top.members.emplace_back(pending_key, std::move(parsed));
        return false;
      default:
        return true;
    }
  };
  try {
    Json result = Json::parse(text.begin(), text.end(), collect);
    if (top.kind != Json::value_t::object && top.kind != Json::value_t::array) {
      top.kind = result.type();
      top.scalar = std::move(result);
    }
  } catch (const Json::exception& error) {
    // The library prefixes its messages with an identifier such as "[json.exception.parse_error.101] ".
    std::string_view message = error.what();
    if (auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string_view::npos) {
      message.remove_prefix(end + 2);
    }
    return fail(std::string(message));
  }
  return top;
}

bool has_control_character(std::string_view text) {
  // Eight bytes at a time: a byte below 0x20 sets its top bit in (word - 0x20…) & ~word.
  constexpr std::uint64_t ONES = 0x0101010101010101ULL;
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word - ONES * 0x20) & ~word & HIGH_BITS) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

// The common case, read quickly: an object whose known members all have the right types, none of
// them repeated. Anything else gives nullopt and goes to the general reader, which words the error.
std::optional<SaveRequest> read_common_case(std::string_view json) {
  // A raw control character can only be white space between tokens or a fault inside a string;
  // the general reader tells the two apart.
  if (has_control_character(json)) return std::nullopt;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(json.data(), json.size()).get_object().get(object) != simdjson::SUCCESS) return std::nullopt;

  SaveRequest request;
  std::array<bool, FIELDS.size()> seen{};
  const auto text = [](simdjson::dom::element value, std::string& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) return false;
    out.assign(view);
    return true;
  };
  const auto texts = [&](simdjson::dom::element value, std::vector<std::string>& out) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) return false;
    for (auto element : array) {
      if (!text(element, out.emplace_back())) return false;
    }
    return true;
  };
  for (auto member : object) {
    std::size_t field = 0;
    while (field < FIELDS.size() && FIELDS[field] != member.key) ++field;
    if (field == FIELDS.size()) continue;
    if (seen[field]) return std::nullopt;
    seen[field] = true;
    bool ok = false;
    switch (field) {
      case 0: ok = text(member.value, request.state); break;
      case 1: {
        simdjson::dom::object images;
        if (member.value.get_object().get(images) != simdjson::SUCCESS) return std::nullopt;
        ok = true;
        for (auto image : images) {
          // The last of a repeated id holds.
          if (!text(image.value, request.add_images[std::string(image.key)])) return std::nullopt;
        }
        break;
      }
      case 2: ok = texts(member.value, request.remove_images); break;
      case 3: ok = texts(member.value, request.changes); break;
      case 4: ok = member.value.is_int64() && member.value.get_int64().get(request.pasted) == simdjson::SUCCESS; break;
      default: ok = text(member.value, request.at); break;
    }
    if (!ok) return std::nullopt;
  }
  if (!seen[0] || !seen[5]) return std::nullopt;
  return request;
}

}  // namespace

Result<SaveRequest> decode_save_request(std::string_view json) {
  if (auto request = read_common_case(json)) return std::move(*request);
  auto top = read_top_level(json);
  if (!top) return fail(top.error());
  SaveRequest request;

  if (top->kind == Json::value_t::array) {
    if (top->members.size() != FIELDS.size()) {
      return fail(fmt::format("invalid length {}, expected struct SaveRequest with 6 elements", top->members.size()));
    }
    for (std::size_t field = 0; field < FIELDS.size(); ++field) {
      if (auto ok = take_field(request, field, top->members[field].second); !ok) return fail(ok.error());
    }
    return request;
  }
  if (top->kind != Json::value_t::object) return invalid_type(top->scalar, "struct SaveRequest");

  std::array<bool, FIELDS.size()> seen{};
  for (auto& [key, value] : top->members) {
    std::optional<std::size_t> field;
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
      if (FIELDS[i] == key) field = i;
    }
    if (!field) continue;  // a member this host does not know
    if (seen[*field]) return fail(fmt::format("duplicate field `{}`", key));
    seen[*field] = true;
    if (auto ok = take_field(request, *field, value); !ok) return fail(ok.error());
  }
  if (!seen[0]) return fail("missing field `state`");
  if (!seen[5]) return fail("missing field `at`");
  return request;
}

}  // namespace vesperline
