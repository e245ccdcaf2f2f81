// How argument and request decoding words a JSON value of the wrong type:
// "invalid type: {what was found}, expected {what was wanted}". Shared by the command gateway's
// argument taking and the save request's decoder so both speak alike.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vesperline {

// "invalid type: integer `5`, expected a string" and the like.
std::string type_mismatch_text(const nlohmann::json& found, std::string_view expected);

}  // namespace vesperline
