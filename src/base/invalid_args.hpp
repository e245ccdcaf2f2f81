// The argument error every command answers with:
// "invalid args `{key}` for command `{command}`: {reason}".
#pragma once

#include <string>
#include <string_view>

namespace vesperline {

// The argument error for `key` of `command` with the given reason.
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason);

}  // namespace vesperline
