// Everything a run started for automation adds to the shell, in one place: the WebDriver session
// on the web context and, with a test folder (VESPERLINE_E2E_DIR), the observer that keeps the test
// log events.log there, answers the native dialogs from the folder and writes the Notebook menu's
// marks into it. Outside automation none of it is set up.
#pragma once

#include <filesystem>
#include <memory>

#include <webkit2/webkit2.h>

#include "shell/shell.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {

// Started for automation: `web_context` accepts a WebDriver session, whose web view is the
// shell's and whose close closes window `main`.
void enable_automation(Shell& shell, WebKitWebContext* web_context);

// The observer of a run that tests watch through `folder`:
// - every report is appended to events.log as one JSON object a line (the time a command took is
//   written on the main thread);
// - the Notebook menu's marks are also written to menu-state.json, replaced whole;
// - a dialog's request is written to dialog-request.json and its answer taken (once) from
//   dialog-answer.json; no answer is a cancel ({"choose": null}), and arguments nested too deeply
//   to be written out are refused.
std::unique_ptr<ShellObserver> test_folder_observer(std::filesystem::path folder);

}  // namespace vesperline::shell
