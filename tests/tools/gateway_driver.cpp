// gateway_driver: drives the command gateway from the command line, for tests and by hand.
//
// Reads one JSON object per line on standard input, {"cmd": NAME, "args": {...}}, passes it to
// handle_command exactly as the shell's bridge does, and writes one line per call:
// {"ok": VALUE}, {"err": TEXT} or {"unhandled": true}. After every set_notebook_menu it writes
// one more line, {"menu": [[style, enabled, checked], ...]}. A line that is not such an object
// gets {"driver_error": TEXT}.
//
// A line may carry beside its arguments a long text in pieces, as the page's bridge sends a save's
// state: "text": {"keys": "k1\nk2", "changed": [0, "piece", ...], "call": NAME, "base": NAME}.
// The pieces are put together as the shell does (shell/held_text.hpp, the pieces of the last
// such call held) and the text goes to the command beside its arguments; when the pieces left out
// are not held the line is the shell's note {"resend": CALL} and nothing runs.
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
#include <optional>
#include <string>

#include "lib/command_args.hpp"
#include "lib/gateway.hpp"
#include "platform/system_opener.hpp"
#include "shell/bridge_script.hpp"
#include "shell/held_text.hpp"
#include "support/fake_menu.hpp"

using namespace vesperline;

namespace {

Result<void> record_opening(const std::string& target) {
  if (const char* log = std::getenv("GATEWAY_DRIVER_OPENER_LOG")) {
    std::ofstream(log, std::ios::app) << target << '\n';
  }
  if (std::getenv("GATEWAY_DRIVER_OPENER_FAIL"))
    return fail(launcher_failed_text({SYSTEM_OPENER, target}, W_EXITCODE(1, 0)));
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

// The pieces of a long text as a line gives them, or nullopt when it gives none that can be read.
std::optional<shell::TextPieces> pieces_of(const nlohmann::json& text) {
  if (!text.is_object()) return std::nullopt;
  const auto keys = text.find("keys");
  const auto changed = text.find("changed");
  const auto call = text.find("call");
  const auto base = text.find("base");
  if (keys == text.end() || !keys->is_string() || changed == text.end() || !changed->is_array() || call == text.end() ||
      !call->is_string() || base == text.end() || !base->is_string()) {
    return std::nullopt;
  }
  shell::TextPieces pieces{
      shell::keys_from_lines(keys->get<std::string>()), {}, call->get<std::string>(), base->get<std::string>()};
  for (std::size_t i = 0; i + 1 < changed->size(); i += 2) {
    const auto& place = (*changed)[i];
    const auto& piece = (*changed)[i + 1];
    if (!place.is_number_unsigned() || !piece.is_string()) return std::nullopt;
    pieces.changed.insert_or_assign(place.get<std::size_t>(), piece.get<std::string>());
  }
  return pieces;
}

}  // namespace

int main() {
  test_support::FakeNotebookMenu menu;
  AppContext context;
  context.notebook_menu = menu.menu();
  context.open_with_system = record_opening;

  shell::HeldText held_text;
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

    std::optional<Result<std::string>> reply;
    if (call.contains("text")) {
      auto pieces = pieces_of(call["text"]);
      if (!pieces) {
        std::cout << line_of("driver_error", "a text is {keys, changed, call, base}") << std::endl;
        continue;
      }
      const std::string call_name = pieces->call;
      auto text = held_text.compose(std::move(*pieces));
      if (!text) {
        std::cout << line_of(shell::RESEND_NOTE, call_name) << std::endl;
        continue;
      }
      reply = handle_command_with_state(name, args, std::move(*text), context);
    } else {
      reply = handle_command(name, args, context);
    }
    if (!reply) std::cout << R"({"unhandled":true})" << '\n';
    else if (*reply) std::cout << R"({"ok":)" << **reply << "}\n";
    else std::cout << line_of("err", reply->error()) << '\n';
    if (name == "set_notebook_menu") std::cout << menu_line(menu) << '\n';
    std::cout.flush();
  }
  return 0;
}
