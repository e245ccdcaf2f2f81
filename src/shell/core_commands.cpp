/*
 * Provides the app and event command families and puts them with the window family into the core
 * list. Each family is a callback that takes the command name and its arguments. It returns false
 * for a command it does not know, leaving the refusal to the router. For a command it knows, it
 * calls reply once, with a value or an error, and returns true.
 */
#include <string>

#include "base/invalid_args.hpp"
#include "shell/commands.hpp"

namespace vesperline::shell {
namespace {

CommandFamily app_commands() {
  return [](Shell& shell, std::string_view command, const Json&, Reply& reply) {
    const auto& configuration = shell.configuration();
    // "version" and "shell_version" both answer with the same configured version.
    if (command == "version" || command == "shell_version") {
      reply(Json(std::string(configuration.version)));
    } else if (command == "name") {
      reply(Json(std::string(configuration.product_name)));
    } else if (command == "identifier") {
      reply(Json(std::string(configuration.identifier)));
    } else {
      return false;
    }
    return true;
  };
}

CommandFamily event_commands() {
  return [](Shell& shell, std::string_view command, const Json& args, Reply& reply) {
    if (command != "listen" && command != "unlisten") return false;
    // A malformed argument is still a known command: it is answered with the error and the
    // callback returns true, so the router adds no refusal of its own.
    auto event = required_arg(args, "event", command);
    if (!event) {
      reply(fail(event.error()));
      return true;
    }
    if (!event->is_string()) {
      reply(fail(invalid_args_text(command, "event", "expected a string")));
      return true;
    }
    if (command == "listen") {
      shell.listen(event->get<std::string>());
    } else {
      shell.unlisten(event->get<std::string>());
    }
    reply(nullptr);
    return true;
  };
}

}  // namespace

std::vector<std::pair<std::string, CommandFamily>> core_command_families() {
  return {{"app", app_commands()}, {"event", event_commands()}, {"window", window_commands()}};
}

}  // namespace vesperline::shell
