// The shell's own command families. The core ones (app, event, window) come with every shell;
// the dialog and opener families are plug-ins that start-up registers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/shell.hpp"

namespace vesperline::shell {

// app (version, name, identifier), event (listen, unlisten) and window management.
std::vector<std::pair<std::string, CommandFamily>> core_command_families();

// The window family: size, position, state and monitor of window `main`.
CommandFamily window_commands();

// The dialog plug-in: the native open and save dialogs.
CommandFamily dialog_commands();

// The opener plug-in: URLs and files handed to the desktop.
CommandFamily opener_commands();

}  // namespace vesperline::shell
