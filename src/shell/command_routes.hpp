// Where the page's calls go: an application command to the application's command handler (the
// command gateway), a shell command (`plugin:{family}|{command}`) to the family registered for it,
// once the allow-list grants it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "shell/shell.hpp"

namespace vesperline::shell {

class CommandRoutes {
 public:
  CommandRoutes(std::map<std::string, CommandFamily, std::less<>> families, CommandHandler application);

  // On the command thread: the reply of the application command `name` (a JSON text or an error
  // text) to `args` and the long text sent beside them; "Command {} not found" when it is none.
  Result<std::string> run_application(Shell& shell, const std::string& name, std::string_view args,
                                      std::optional<std::string> text) const;

  // On the main thread: answers the shell command `name` through `reply`, or refuses it (not
  // granted, or not built into this shell).
  void run_shell(Shell& shell, const std::string& name, const Json& args, Reply reply) const;

 private:
  std::map<std::string, CommandFamily, std::less<>> families_;
  CommandHandler application_;
};

}  // namespace vesperline::shell
