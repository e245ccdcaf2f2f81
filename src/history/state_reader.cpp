#include "history/state_reader.hpp"

#include <simdjson.h>

#include <cmath>
#include <utility>
#include <vector>

#include "history/json_reader.hpp"
#include "history/lone_surrogates.hpp"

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

}  // namespace

Json read_state(std::string_view text) {
  // The reader would pass over a byte-order mark; JSON text has none.
  if (text.starts_with("\xEF\xBB\xBF")) return Json(nullptr);
  StateBuilder builder;
  bool read = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, false);
  if (!read) return Json(nullptr);
  return builder.take();
}

Json parse_state(std::string_view text) {
  Json value = read_state(text);
  if (!value.is_null()) return value;
  // A lone surrogate escape (JSON.stringify writes one for a broken character) reads as U+FFFD.
  auto repaired = replace_lone_surrogates(text);
  return repaired ? read_state(*repaired) : value;
}

namespace {

// Shows `take` each top-level member of a state text as its name and a function giving its text
// ("" for a member that is not text), in text order; the document's top level, or unreadable when
// parse_state would not read the text.
template <class Take>
StateTop::Shape walk_top_level(std::string_view text, Take&& take) {
  // The fast reader refuses what it does not hold exactly as parse_state would; the general
  // reader then decides, as in flatten_text.
  simdjson::dom::element root;
  if (!text.starts_with("\xEF\xBB\xBF") && read_document(text, root) == simdjson::SUCCESS) {
    if (root.type() != simdjson::dom::element_type::OBJECT) return StateTop::Shape::not_object;
    simdjson::dom::object object = root.get_object().value_unsafe();
    for (auto [name, value] : object) {
      take(name, [&] { return value.is_string() ? std::string(value.get_string().value_unsafe()) : std::string(); });
    }
    return StateTop::Shape::object;
  }
  Json document = parse_state(text);
  // parse_state answers null for unreadable text; a document that is JSON null is still JSON.
  if (document.is_null() && !Json::parse(text, nullptr, false).is_null()) return StateTop::Shape::unreadable;
  if (!document.is_object()) return StateTop::Shape::not_object;
  for (auto& [name, value] : document.items()) {
    take(name, [&] { return value.is_string() ? value.template get<std::string>() : std::string(); });
  }
  return StateTop::Shape::object;
}

}  // namespace

std::optional<std::vector<std::string>> top_level_texts(std::string_view text,
                                                        std::span<const std::string_view> names) {
  std::vector<std::string> found(names.size());
  const auto shape = walk_top_level(text, [&](std::string_view name, auto&& text_of) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) found[i] = text_of();
    }
  });
  if (shape == StateTop::Shape::unreadable) return std::nullopt;
  return found;
}

StateTop top_level_names(std::string_view text) {
  StateTop top;
  top.shape = walk_top_level(text, [&](std::string_view name, auto&&) { top.names.emplace_back(name); });
  return top;
}

}  // namespace vesperline::history
