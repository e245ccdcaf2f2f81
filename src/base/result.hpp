// The one error convention of the host: a value, or one human-readable error text.
// Every module boundary returns Result; nothing throws across it.
#pragma once

#include <expected>
#include <string>

namespace vesperline {

template <class T>
using Result = std::expected<T, std::string>;

// Wraps an error text for returning from a function that yields Result<T>.
inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace vesperline
