// The command gateway: answers the page's application commands. Called by the shell's bridge on
// the main thread, one command at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "lib/app_context.hpp"

namespace vesperline {

// Answers command `name` with arguments `args_json` (a JSON object as text).
// Returns nullopt when `name` is not one of the application's commands (the shell then rejects
// the call with "Command {} not found"); otherwise the reply as compact JSON text, or one error text.
std::optional<Result<std::string>> handle_command(std::string_view name, std::string_view args_json,
                                                  AppContext& context);

// As handle_command, with the `state` member of the `request` argument given apart from the
// arguments' text (a save's state, megabytes, is then neither escaped into the text nor read with
// it): `book_save` answers as it would for the arguments with `"state": request_state` written as
// the first member of `request`, which must then be an object; every other command ignores the
// state, as it ignores keys it does not take.
std::optional<Result<std::string>> handle_command_with_state(std::string_view name, std::string_view args_json,
                                                             std::string request_state, AppContext& context);

// As handle_command, for a call whose arguments came as raw bytes instead of JSON: commands that
// take arguments reject it with the bytes-payload argument error; the others run as usual.
std::optional<Result<std::string>> handle_command_with_bytes(std::string_view name, AppContext& context);

}  // namespace vesperline
