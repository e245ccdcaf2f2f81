// File-system failures as the host reports them: "{description} (os error {errno})".
#pragma once

#include <string>

namespace vesperline {

// The system's description of `error_number` followed by " (os error N)".
std::string os_error_text(int error_number);

}  // namespace vesperline
