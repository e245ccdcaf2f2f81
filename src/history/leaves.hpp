// Comparing and writing the leaves of a flattened book: an integer never equals a number of
// another kind, and texts compare by bytes.
#pragma once

#include <string>

#include "history/state_reader.hpp"

namespace vesperline::history {

// True for an integer of either signedness; false for every other value.
bool is_integer(const Json& value);

// Scalar equality where an integer never equals a non-integer number and texts compare by bytes.
bool leaves_equal(const Json& a, const Json& b);

// A non-text leaf written as compact JSON: null, true, false, decimal integers, shortest floats.
std::string scalar_text(const Json& value);

}  // namespace vesperline::history
