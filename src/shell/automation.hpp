// Everything a run started for automation adds to the shell, in one place: the WebDriver session
// on the web context and, with a test folder (VESPERLINE_E2E_DIR), the test log events.log, the
// native dialogs answered from the folder and the Notebook menu's marks written there.
// Outside automation every function here does nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include <webkit2/webkit2.h>

#include "shell/shell.hpp"

namespace vesperline::shell {

// Started for automation: `web_context` accepts a WebDriver session, whose web view is the
// shell's and whose close closes window `main`.
void enable_automation(Shell& shell, WebKitWebContext* web_context);

// Started for automation with a test folder: tests watch this run through that folder.
bool watched_by_tests(const LaunchOptions& options);

// Under test, wraps `delivered` so that the event and how many handlers ran are logged;
// otherwise returns `delivered` as it is.
std::function<void(int)> log_delivery_for_tests(const Shell& shell, std::string_view event, const Json& payload,
                                                std::function<void(int)> delivered);

// Under test, logs the time application command `name` took on the command thread, for the
// benchmarks that set the page's time beside the host's. Called on the command thread.
void log_command_time_for_tests(Shell& shell, std::string_view name, std::chrono::steady_clock::duration took);

// Under test, logs a reply of `bytes` that could go through shared memory, and whether it did.
void log_large_reply_for_tests(const Shell& shell, std::size_t bytes, bool shared);

// Under test, the answer the test folder gives to the native dialog `kind` ("open", "save"):
// the request is written to dialog-request.json and the answer taken (once) from
// dialog-answer.json, {"choose": path | [paths] | null, "replace": bool}; no answer is a cancel.
// nullopt when not under test: the real dialog is shown; an error for an argument nested too deeply.
std::optional<Result<Json>> dialog_answer_for_tests(const Shell& shell, std::string_view kind, const Json& args);

// Under test, writes the Notebook menu's marks `items` to menu-state.json and logs them.
void record_menu_for_tests(const Shell& shell, const Json& items);

}  // namespace vesperline::shell
