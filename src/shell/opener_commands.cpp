// The opener plug-in: web and mail links handed to the system's handler, files shown in the file
// manager. Both wait for the desktop, so they run off the main thread.
#include <string>

#include <fmt/format.h>

#include "lib/permissions.hpp"
#include "platform/file_manager.hpp"
#include "shell/commands.hpp"
#include "shell/worker.hpp"

namespace vesperline::shell {
namespace {

Result<std::string> text_arg(const Json& args, std::string_view key, std::string_view command) {
  auto value = required_arg(args, key, command);
  if (!value) return fail(value.error());
  if (!value->is_string()) {
    return fail(fmt::format("invalid args `{}` for command `{}`: expected a string", key, command));
  }
  return value->get<std::string>();
}

}  // namespace

CommandFamily opener_commands() {
  return [](Shell& shell, std::string_view command, const Json& args, Reply& reply) {
    if (command != "open_url" && command != "reveal_item_in_dir") return false;
    const bool url_command = command == "open_url";
    auto target = text_arg(args, url_command ? "url" : "path", command);
    if (!target) {
      reply(fail(target.error()));
      return true;
    }
    if (url_command && !is_openable_url(*target)) {
      reply(fail(fmt::format("Not allowed to open url {}", *target)));
      return true;
    }
    SystemOpener opener = shell.context().open_with_system;
    reply_from_worker(
        [url_command, path = std::move(*target), opener]() -> Result<Json> {
          Result<void> done = url_command ? (opener ? opener(path) : fail(std::string("no system opener")))
                                          : platform::reveal_in_file_manager(path, opener);
          if (!done) return fail(done.error());
          return Json(nullptr);
        },
        std::move(reply));
    return true;
  };
}

}  // namespace vesperline::shell
