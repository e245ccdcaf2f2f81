// The program's fixed identity, set when it is built. Read by start-up, the menu, the recent list
// and feedback mail; nothing here comes from a file or the environment at run time.
#pragma once

#include <array>
#include <string_view>

#include "base/version.hpp"

namespace vesperline {

inline constexpr std::string_view PRODUCT_NAME = "VESPERLINE";
inline constexpr std::string_view PACKAGE_DESCRIPTION = "VESPERLINE, a pre-writing notebook for novelists";

// Names the per-user application-data folder (the recent list lives there).
inline constexpr std::string_view APP_IDENTIFIER = "studio.vesperline.notebook";

// Identifiers of earlier releases, whose application-data folder may still hold a recent list.
inline constexpr std::array<std::string_view, 2> EARLIER_APP_IDENTIFIERS = {
    "studio.vesperline.vowlet",
    "studio.vowlet.notebook",
};

}  // namespace vesperline
