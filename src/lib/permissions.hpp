// The page's grants for shell commands: the allow-list of window `main`, kept as one table of data,
// and the checks the bridge runs before it answers a shell command. The application's own commands
// (the gateway's) need no grant and never pass through here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "base/result.hpp"

namespace vesperline {

// The label of the program's one window and of its web view.
inline constexpr std::string_view MAIN_WINDOW_LABEL = "main";

// The prefix that marks a shell command: "plugin:{family}|{command}".
inline constexpr std::string_view SHELL_COMMAND_PREFIX = "plugin:";

// One family of the allow-list with the commands granted in it, sorted by name.
struct CommandGrant {
  std::string_view family;
  std::span<const std::string_view> commands;
};

// A shell command's name taken apart.
struct ShellCommandName {
  std::string_view family;
  std::string_view command;
};

// The allow-list: every shell command the page of window `main` may call, by family.
std::span<const CommandGrant> allowed_shell_commands();

// True when `name` addresses the shell rather than the gateway (it starts with "plugin:").
bool is_shell_command(std::string_view name);

// Splits "plugin:{family}|{command}"; nullopt when `name` has not that form.
std::optional<ShellCommandName> parse_shell_command(std::string_view name);

// Succeeds when the web view labelled `webview_label` may call the shell command `name`;
// otherwise the text of the refusal ("{family}.{command} not allowed ...").
Result<ShellCommandName> check_shell_command(std::string_view name, std::string_view webview_label);

// True when `url` may be handed to the system opener on the page's behalf: its scheme is mailto,
// tel, http or https (compared without regard to case), with "//" after http and https, and it is
// UTF-8 holding no control character and no white space (which would let the opener read the
// rest as another target or option); a mailto link must carry no attach= or attachment= member.
bool is_openable_url(std::string_view url);

}  // namespace vesperline
