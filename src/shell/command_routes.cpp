/*
 * Carries each of the page's calls to the code that answers it. Application commands go to the one
 * handler given at construction, timed for the observer when there is one. Shell commands are
 * first checked by check_shell_command under the main window's label. They are then dispatched by
 * family name through the family map, whose callback returns whether it knows the command.
 * required_arg gives every family the same invalid-arguments error for a missing key.
 */
#include "shell/command_routes.hpp"

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "base/invalid_args.hpp"
#include "lib/permissions.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {

CommandRoutes::CommandRoutes(std::map<std::string, CommandFamily, std::less<>> families, CommandHandler application)
    : families_(std::move(families)), application_(std::move(application)) {}

Result<std::string> CommandRoutes::run_application(Shell& shell, const std::string& name, std::string_view args,
                                                   std::optional<std::string> text) const {
  ShellObserver* observer = shell.observer();
  // The clock is read only when an observer will receive the duration; otherwise start is left
  // unused.
  const auto start = observer != nullptr ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  // An empty handler and a handler that returns nullopt both mean the name is unknown, and become
  // the not-found error below.
  auto answer = application_ ? application_(name, args, std::move(text), shell.context()) : std::nullopt;
  if (observer != nullptr) observer->command_took(name, std::chrono::steady_clock::now() - start);
  if (!answer) return fail(fmt::format("Command {} not found", name));
  return std::move(*answer);
}

void CommandRoutes::run_shell(Shell& shell, const std::string& name, const Json& args, Reply reply) const {
  const auto checked = check_shell_command(name, MAIN_WINDOW_LABEL);
  if (!checked) {
    reply(fail(checked.error()));
    return;
  }
  const auto family = families_.find(checked->family);
  // An unregistered family and a family returning false for an unknown command get the same "not
  // available in this build" refusal.
  if (family == families_.end() || !family->second(shell, checked->command, args, reply)) {
    reply(fail(fmt::format("{}.{} is not available in this build of {}", checked->family, checked->command,
                           shell.configuration().product_name)));
  }
}

Result<Json> required_arg(const Json& args, std::string_view key, std::string_view command) {
  const std::string name(key);
  // Arguments that are not an object, such as null or an array, count as missing the key.
  if (!args.is_object() || !args.contains(name)) {
    return fail(invalid_args_text(command, key, fmt::format("command {} missing required key {}", command, key)));
  }
  return args[name];
}

}  // namespace vesperline::shell
