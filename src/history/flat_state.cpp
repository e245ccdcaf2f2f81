#include "history/flat_state.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "history/json_reader.hpp"
#include "history/lone_surrogates.hpp"

namespace vesperline::history {
namespace {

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

  // Leaves mostly come in the map's order (members are walked by name), so each is placed first
  // just after the one before: a single comparison instead of a search down the whole tree.
  void leaf(const std::string& path, Json&& value) {
    next_ = std::next(map_.insert_or_assign(next_, path, std::move(value)));
  }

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
    std::vector<std::string_view> ids;
    ids.reserve(array.size());
    for (Element element : array) {
      auto id = text_id(element);
      if (!id) break;
      ids.push_back(*id);
    }
    const bool by_id = !ids.empty() && ids.size() == array.size();
    std::size_t index = 0;
    for (Element element : array) {
      if (by_id) {
        descend(element, ids[index], path);
      } else {
        descend(element, std::to_string(index), path);
      }
      ++index;
    }
  }

  FlatState& map_;
  FlatState::iterator next_ = map_.end();
};

}  // namespace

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

}  // namespace vesperline::history
