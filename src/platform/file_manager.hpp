// Showing a file in the desktop's file manager.
#pragma once

#include <string>

#include "base/opener.hpp"
#include "base/result.hpp"

namespace vesperline::platform {

// Shows `path` selected in the desktop's file manager (the FileManager1 service of the session
// bus); where there is none, opens the folder that holds it with `open_with_system`. Blocks; run
// it off the main thread.
Result<void> reveal_in_file_manager(const std::string& path, const SystemOpener& open_with_system);

}  // namespace vesperline::platform
