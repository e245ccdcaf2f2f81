#include "history/book_state.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "history/json_reader.hpp"

namespace vesperline::history {
namespace {

// Builds the value from the reader's events, refusing nesting beyond MAX_STATE_DEPTH.
// Duplicate member names keep the last value.
class StateBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  Json take() { return std::move(root_); }

  bool null() { return place(Json(nullptr)); }
  bool boolean(bool value) { return place(Json(value)); }
  bool number_integer(number_integer_t value) { return place(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return place(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return std::isfinite(value) && place(Json(value)); }
  bool string(string_t& value) { return place(Json(std::move(value))); }
  bool binary(binary_t&) { return false; }

  bool start_object(std::size_t) { return open(Json::value_t::object); }
  bool key(string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::value_t::array); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  // Stores a value in the open container (or as the root); returns where it now lives.
  Json* put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      auto& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    Json& slot = parent.get_ref<Json::object_t&>()[std::move(key_)];
    slot = std::move(value);
    return &slot;
  }
  bool place(Json&& value) {
    put(std::move(value));
    return true;
  }
  bool open(Json::value_t type) {
    if (open_.size() >= static_cast<std::size_t>(MAX_STATE_DEPTH)) return false;
    open_.push_back(put(Json(type)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> open_;
  string_t key_;
};

constexpr std::array<std::string_view, 6> SKIPPED_NAMES = {"open",           "updatedAt",       "storyStep",
                                                           "selectedCastId", "selectedPlaceId", "vowletScreenSeen"};

bool is_skipped(std::string_view name) {
  for (auto skipped : SKIPPED_NAMES) {
    if (name == skipped) return true;
  }
  return false;
}

std::string child_path(const std::string& prefix, std::string_view segment) {
  if (prefix.empty()) return std::string(segment);
  std::string path;
  path.reserve(prefix.size() + 1 + segment.size());
  path.append(prefix).push_back('/');
  path.append(segment);
  return path;
}

// Id mode: every element is an object with a text `id`.
bool named_by_id(const Json::array_t& elements) {
  for (const auto& element : elements) {
    if (!element.is_object()) return false;
    auto id = element.find("id");
    if (id == element.end() || !id->is_string()) return false;
  }
  return true;
}

// One walk for both callers: `Value` is `const Json` (leaves are copied) or `Json` (moved out).
template <class Value>
void flatten_into(Value& value, const std::string& prefix, FlatState& map) {
  constexpr bool copy = std::is_const_v<Value>;
  using Object = std::conditional_t<copy, const Json::object_t, Json::object_t>;
  using Array = std::conditional_t<copy, const Json::array_t, Json::array_t>;
  if (value.is_object()) {
    for (auto& [name, member] : value.template get_ref<Object&>()) {
      if (!is_skipped(name)) flatten_into<Value>(member, child_path(prefix, name), map);
    }
  } else if (value.is_array()) {
    auto& elements = value.template get_ref<Array&>();
    if (elements.empty()) return;
    bool by_id = named_by_id(elements);
    for (std::size_t index = 0; index < elements.size(); ++index) {
      std::string segment =
          by_id ? elements[index]["id"].template get_ref<const std::string&>() : std::to_string(index);
      flatten_into<Value>(elements[index], child_path(prefix, segment), map);
    }
  } else if constexpr (copy) {
    map.insert_or_assign(prefix, value);
  } else {
    map.insert_or_assign(prefix, std::move(value));
  }
}

// Reads a state text straight into its leaves with simdjson. Declines (returns false, map untouched)
// whenever the fast reader refuses the text, so that the general reader decides: a syntax error,
// too deep a nesting, or a number it does not hold (an integer beyond 64 bits) all land there.
class FastFlattener {
 public:
  explicit FastFlattener(FlatState& map) : map_(map) {}

  bool flatten(std::string_view text) {
    simdjson::dom::element root;
    if (read_document(text, root) != simdjson::SUCCESS) return false;
    std::string path;
    walk(root, path);
    return true;
  }

 private:
  using Element = simdjson::dom::element;
  using Member = std::pair<std::string_view, Element>;

  void walk(Element value, std::string& path) {
    switch (value.type()) {
      case simdjson::dom::element_type::OBJECT: return walk_object(value.get_object().value_unsafe(), path);
      case simdjson::dom::element_type::ARRAY: return walk_array(value.get_array().value_unsafe(), path);
      case simdjson::dom::element_type::INT64: return leaf(path, Json(value.get_int64().value_unsafe()));
      case simdjson::dom::element_type::UINT64: return leaf(path, Json(value.get_uint64().value_unsafe()));
      case simdjson::dom::element_type::DOUBLE: return leaf(path, Json(value.get_double().value_unsafe()));
      case simdjson::dom::element_type::STRING: return leaf(path, Json(std::string(value.get_string().value_unsafe())));
      case simdjson::dom::element_type::BOOL: return leaf(path, Json(value.get_bool().value_unsafe()));
      case simdjson::dom::element_type::NULL_VALUE: return leaf(path, Json(nullptr));
    }
  }

  void leaf(const std::string& path, Json&& value) { map_.insert_or_assign(path, std::move(value)); }

  void descend(Element child, std::string_view segment, std::string& path) {
    std::size_t mark = path.size();
    if (!path.empty()) path.push_back('/');
    path.append(segment);
    walk(child, path);
    path.resize(mark);
  }

  // Members in byte order of their names; of duplicate names the last one counts.
  static std::vector<Member> members_of(simdjson::dom::object object) {
    std::vector<Member> members;
    members.reserve(object.size());
    for (auto [name, value] : object) members.emplace_back(name, value);
    auto by_name = [](const Member& a, const Member& b) { return a.first < b.first; };
    if (!std::is_sorted(members.begin(), members.end(), by_name)) {
      std::stable_sort(members.begin(), members.end(), by_name);
    }
    return members;
  }

  void walk_object(simdjson::dom::object object, std::string& path) {
    auto members = members_of(object);
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
      if (!is_skipped(members[i].first)) descend(members[i].second, members[i].first, path);
    }
  }

  // The element's text `id` (the last `id` member counts), if it has one.
  static std::optional<std::string_view> text_id(Element element) {
    simdjson::dom::object object;
    if (element.get(object) != simdjson::SUCCESS) return std::nullopt;
    std::optional<Element> id;
    for (auto [name, value] : object) {
      if (name == "id") id = value;
    }
    std::string_view text;
    if (!id || id->get(text) != simdjson::SUCCESS) return std::nullopt;
    return text;
  }

  void walk_array(simdjson::dom::array array, std::string& path) {
    bool by_id = array.size() > 0;
    for (Element element : array) {
      if (by_id && !text_id(element)) by_id = false;
    }
    std::size_t index = 0;
    for (Element element : array) {
      if (by_id) {
        descend(element, *text_id(element), path);
      } else {
        descend(element, std::to_string(index), path);
      }
      ++index;
    }
  }

  FlatState& map_;
};

// The value of four hexadecimal digits at `at`, if there are four.
std::optional<unsigned> hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    char c = text[i];
    unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                     : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                            : 16u;
    if (digit == 16) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

bool is_high_surrogate(std::optional<unsigned> unit) { return unit && *unit >= 0xD800 && *unit <= 0xDBFF; }
bool is_low_surrogate(std::optional<unsigned> unit) { return unit && *unit >= 0xDC00 && *unit <= 0xDFFF; }

// The text with every escape of a lone UTF-16 surrogate (one that is not half of a pair) written as
// the escape of U+FFFD, or nullopt when it holds none. Backslashes appear only inside strings in
// JSON, so the escapes are found by walking them in order.
std::optional<std::string> replace_lone_surrogates(std::string_view text) {
  std::optional<std::string> repaired;
  std::size_t copied = 0;
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    if (at + 1 >= text.size() || text[at + 1] != 'u') {
      at += 2;
      continue;
    }
    auto unit = hex4(text, at + 2);
    if (is_high_surrogate(unit) && text.substr(at + 6, 2) == "\\u" && is_low_surrogate(hex4(text, at + 8))) {
      at += 12;
      continue;
    }
    if (!is_high_surrogate(unit) && !is_low_surrogate(unit)) {
      at += 2;
      continue;
    }
    if (!repaired) repaired.emplace().reserve(text.size());
    repaired->append(text.substr(copied, at - copied)).append("\\uFFFD");
    at += 6;
    copied = at;
  }
  if (repaired) repaired->append(text.substr(copied));
  return repaired;
}

// The general reader on its own, without the repair of lone surrogates.
Json read_state(std::string_view text) {
  // The reader would pass over a byte-order mark; JSON text has none.
  if (text.starts_with("\xEF\xBB\xBF")) return Json(nullptr);
  StateBuilder builder;
  bool read = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, false);
  if (!read) return Json(nullptr);
  return builder.take();
}

}  // namespace

Json parse_state(std::string_view text) {
  Json value = read_state(text);
  if (!value.is_null()) return value;
  // A lone surrogate escape (JSON.stringify writes one for a broken character) reads as U+FFFD.
  auto repaired = replace_lone_surrogates(text);
  return repaired ? read_state(*repaired) : value;
}

std::optional<std::vector<std::string>> top_level_texts(std::string_view text, std::span<const std::string_view> names) {
  std::vector<std::string> found(names.size());
  const auto take = [&](std::string_view name, auto&& text_of) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) found[i] = text_of();
    }
  };
  // The fast reader refuses what it does not hold exactly as parse_state would; the general
  // reader then decides, as in flatten_text.
  simdjson::dom::element root;
  if (!text.starts_with("\xEF\xBB\xBF") && read_document(text, root) == simdjson::SUCCESS) {
    if (root.type() == simdjson::dom::element_type::OBJECT) {
      simdjson::dom::object object = root.get_object().value_unsafe();
      for (auto [name, value] : object) {
        take(name, [&] { return value.is_string() ? std::string(value.get_string().value_unsafe()) : std::string(); });
      }
    }
    return found;
  }
  Json document = parse_state(text);
  // parse_state answers null for unreadable text; a document that is JSON null is still JSON.
  if (document.is_null() && !Json::parse(text, nullptr, false).is_null()) return std::nullopt;
  if (document.is_object()) {
    for (auto& [name, value] : document.items()) {
      take(name, [&] { return value.is_string() ? value.get<std::string>() : std::string(); });
    }
  }
  return found;
}

void flatten_state(const Json& value, const std::string& prefix, FlatState& map) {
  flatten_into<const Json>(value, prefix, map);
}

FlatState flatten_text(std::string_view text) {
  FlatState map;
  if (text.starts_with("\xEF\xBB\xBF")) return FlatState{{"", Json(nullptr)}};
  if (FastFlattener(map).flatten(text)) return map;
  // Both readers refuse lone surrogate escapes; with them written as U+FFFD the text may read.
  auto repaired = replace_lone_surrogates(text);
  if (repaired) text = *repaired;
  if (repaired && FastFlattener(map).flatten(text)) return map;
  Json value = read_state(text);
  flatten_into<Json>(value, std::string(), map);
  return map;
}

bool is_integer(const Json& value) { return value.is_number_integer(); }

bool leaves_equal(const Json& a, const Json& b) {
  if (is_integer(a) || is_integer(b)) {
    if (!is_integer(a) || !is_integer(b)) return false;
    bool a_negative = !a.is_number_unsigned() && a.get<std::int64_t>() < 0;
    bool b_negative = !b.is_number_unsigned() && b.get<std::int64_t>() < 0;
    if (a_negative || b_negative) return a_negative && b_negative && a.get<std::int64_t>() == b.get<std::int64_t>();
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::null: return true;
    case Json::value_t::boolean: return a.get<bool>() == b.get<bool>();
    case Json::value_t::number_float: return a.get<double>() == b.get<double>();
    case Json::value_t::string: return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    default: return a == b;
  }
}

std::string scalar_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace vesperline::history
