// Text for the page from bytes of unknown encoding, such as file-system paths.
#pragma once

#include <string>
#include <string_view>

namespace vesperline {

// `bytes` as valid UTF-8: each maximal ill-formed subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vesperline
