/*
 * Words a type mismatch for decoding: describe names the kind of the JSON value found, adding its
 * compact text for booleans, numbers and strings, and type_mismatch_text puts that beside the
 * expected kind.
 */
#include "base/json_type_text.hpp"

#include <fmt/format.h>

namespace vesperline {
namespace {

using Json = nlohmann::json;

// What a JSON value is, with its text where a scalar has one.
std::string describe(const Json& value) {
  const auto text = [&] { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return fmt::format("boolean `{}`", text());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return fmt::format("integer `{}`", text());
    case Json::value_t::number_float: return fmt::format("floating point `{}`", text());
    // The dumped string keeps its JSON quotes, so no backticks are added; the replace handler
    // writes ill-formed UTF-8 as U+FFFD instead of throwing.
    case Json::value_t::string: return fmt::format("string {}", text());
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    default: return "value";
  }
}

}  // namespace

std::string type_mismatch_text(const Json& found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

}  // namespace vesperline
