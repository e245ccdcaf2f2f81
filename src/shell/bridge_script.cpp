#include "shell/bridge_script.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "shell/bridge_script_source.hpp"

namespace vesperline::shell {

std::string bridge_script(std::string_view token) {
  // The script is one function expression; it is called with the channel's name, the token, the
  // name of the note that asks for a call again with every piece (JavaScript string literals), the
  // input channel's name and the markers' characters.
  const auto literal = [](std::string_view text) { return nlohmann::json(std::string(text)).dump(); };
  std::string script = "(";
  script += BRIDGE_SCRIPT_SOURCE;
  script += ")(" + literal(BRIDGE_CHANNEL) + ", " + literal(token) + ", " + literal(RESEND_NOTE) + ", " +
            literal(INPUT_CHANNEL) + ", " + std::to_string(FIRST_MARK) + ", " + std::to_string(MARK_COUNT) + ");\n";
  return script;
}

const std::string_view FIRST_FRAME_SCRIPT = R"JS(addEventListener("load", () => {
  requestAnimationFrame(() => requestAnimationFrame(() => window.webkit.messageHandlers.firstFrame.postMessage(0)));
}, { once: true });
)JS";

}  // namespace vesperline::shell
