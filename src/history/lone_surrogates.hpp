// Lone UTF-16 surrogate escapes in JSON text: JSON.stringify writes one for a broken character,
// and both state readers refuse it; the history reads it as U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesperline::history {

// The text with every escape of a lone surrogate (one that is not half of a pair) written as the
// escape of U+FFFD, or nullopt when it holds none; every other byte is kept.
std::optional<std::string> replace_lone_surrogates(std::string_view text);

}  // namespace vesperline::history
