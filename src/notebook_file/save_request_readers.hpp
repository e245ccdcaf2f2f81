// The save request's two readers, each on its own so that a test can hold them to agree:
// decode_save_request reads with the fast one and, whenever it declines, with the general one.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "notebook_file/save_request.hpp"

namespace vesperline::save_request {

// The request's fields in declaration order, which is also the order of the array form.
enum Field : std::size_t { STATE, ADD_IMAGES, REMOVE_IMAGES, CHANGES, PASTED, AT };
inline constexpr std::array<std::string_view, 6> FIELDS = {"state",   "add_images", "remove_images",
                                                           "changes", "pasted",     "at"};

// How the text stands to the request's `state`: inside it, or given apart from it (then the text
// must be an object, and `state` counts as its first member, so a `state` inside it is a duplicate;
// the reader leaves `state` empty for the caller to fill).
enum class State { in_text, given_apart };

// The common case, read quickly with simdjson: an object whose known members all have the right
// types, none of them repeated, and no raw control character anywhere. Anything else gives
// nullopt, and the general reader decides.
std::optional<SaveRequest> read_common_case(std::string_view json, State state);

// Any text: the request, or the decoding detail decode_save_request fails with.
Result<SaveRequest> read_any_case(std::string_view json, State state);

}  // namespace vesperline::save_request
