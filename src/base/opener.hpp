// The shape of the system opener, shared by the application host, which is handed one, and the
// platform facilities, which fall back on it. The program supplies xdg-open; tests a double.
#pragma once

#include <functional>
#include <string>

#include "base/result.hpp"

namespace vesperline {

// Runs the system opener on `target` and waits; success, or "Launcher {} failed with {}" style text.
using SystemOpener = std::function<Result<void>(const std::string& target)>;

}  // namespace vesperline
