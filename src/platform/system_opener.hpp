// The system opener: hands a file path or URL to the desktop's handler (xdg-open) and waits.
// Used by the program as AppContext::open_with_system for `save_pdf` and `send_feedback`.
#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"

namespace vesperline {

// The opener program, found on PATH.
inline constexpr const char* SYSTEM_OPENER = "xdg-open";

// Runs `xdg-open target` with its standard streams on /dev/null and waits for it. Fails with
// "{} (os error {})" when it cannot be started, and with `launcher_failed_text` when it exits
// with any status but 0.
Result<void> run_system_opener(const std::string& target);

// "Launcher {} failed with {}": the command line, each argument in double quotes, and the
// wait status as "exit status: N" or "signal: N".
std::string launcher_failed_text(const std::vector<std::string>& command_line, int wait_status);

}  // namespace vesperline
