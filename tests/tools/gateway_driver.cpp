// gateway_driver: drives the command gateway from the command line, for tests and by hand.
//
// Reads one JSON object per line on standard input, {"cmd": NAME, "args": {...}}, passes it to
// handle_command exactly as the shell's bridge does, and writes one line per call:
// {"ok": VALUE}, {"err": TEXT} or {"unhandled": true}. After every set_notebook_menu it writes
// one more line, {"menu": [[style, enabled, checked], ...]}. A line that is not such an object
// gets {"driver_error": TEXT}.
//
// The recent list lives where the program keeps it (XDG_DATA_HOME, else HOME). The system
// opener is replaced by a recorder: each target is appended as one line to the file named by
// GATEWAY_DRIVER_OPENER_LOG, and with GATEWAY_DRIVER_OPENER_FAIL set it fails as an opener
// exiting with status 1 does.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "lib/command_args.hpp"
#include "lib/gateway.hpp"
#include "platform/system_opener.hpp"
#include "support/fake_menu.hpp"

using namespace vesperline;

namespace {

Result<void> record_opening(const std::string& target) {
  if (const char* log = std::getenv("GATEWAY_DRIVER_OPENER_LOG")) {
    std::ofstream(log, std::ios::app) << target << '\n';
  }
  if (std::getenv("GATEWAY_DRIVER_OPENER_FAIL")) return fail(launcher_failed_text({SYSTEM_OPENER, target}, W_EXITCODE(1, 0)));
  return {};
}

std::string line_of(const char* key, const nlohmann::json& value) {
  return nlohmann::json{{key, value}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string menu_line(test_support::FakeNotebookMenu& menu) {
  nlohmann::json items = nlohmann::json::array();
  for (std::size_t i = 0; i < menu.menu().size(); ++i) {
    items.push_back({menu.menu()[i].first, menu.item(i).enabled, menu.item(i).checked});
  }
  return line_of("menu", items);
}

}  // namespace

int main() {
  test_support::FakeNotebookMenu menu;
  AppContext context;
  context.notebook_menu = menu.menu();
  context.open_with_system = record_opening;

  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json call = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
      std::cout << line_of("driver_error", "expected {\"cmd\": NAME, \"args\": {...}}") << std::endl;
      continue;
    }
    const std::string name = call["cmd"].get<std::string>();
    // The arguments go on as the text that was sent, so the gateway sees them undecoded.
    const std::string args(member_text(line, "args").value_or("{}"));

    auto reply = handle_command(name, args, context);
    if (!reply) std::cout << R"({"unhandled":true})" << '\n';
    else if (*reply) std::cout << R"({"ok":)" << **reply << "}\n";
    else std::cout << line_of("err", reply->error()) << '\n';
    if (name == "set_notebook_menu") std::cout << menu_line(menu) << '\n';
    std::cout.flush();
  }
  return 0;
}
