/*
 * Equality and text of flattened leaves, with integers handled apart so that signedness never
 * decides equality.
 */
#include "history/leaves.hpp"

#include <cstdint>

namespace vesperline::history {

bool is_integer(const Json& value) { return value.is_number_integer(); }

bool leaves_equal(const Json& a, const Json& b) {
  if (is_integer(a) || is_integer(b)) {
    if (!is_integer(a) || !is_integer(b)) return false;
    // Sign is settled first, so an unsigned value beyond the signed range is never read as int64:
    // unsigned 5 equals signed 5, but -1 never equals 18446744073709551615.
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
    // Objects and arrays fall back to the library's own equality.
    default: return a == b;
  }
}

// Indent -1 gives compact output; the replace handler writes invalid UTF-8 as U+FFFD instead of
// throwing.
std::string scalar_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace vesperline::history
