#include "shell/bridge_script.hpp"

#include <fmt/format.h>

namespace vesperline::shell {
namespace {

// {0}: the channel, {1}: the token. Braces of the script itself are doubled for fmt.
constexpr std::string_view SCRIPT = R"JS((() => {{
  "use strict";
  if (window.top !== window) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers["{0}"];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const token = "{1}";
  const listeners = new Map();
  let nextId = 1;

  function invoke(cmd, args) {{
    let message;
    try {{
      message = {{ token, cmd: String(cmd), args: JSON.stringify(args === undefined ? {{}} : args) }};
    }} catch (error) {{
      return Promise.reject(error);
    }}
    return post(message).then((reply) => (typeof reply === "string" ? JSON.parse(reply) : null));
  }}
  function on(event, handler) {{
    const id = nextId++;
    listeners.set(id, {{ event: String(event), handler }});
    return id;
  }}
  function off(id) {{
    listeners.delete(id);
  }}
  function emit(event, payload) {{
    let delivered = 0;
    for (const listener of Array.from(listeners.values())) {{
      if (listener.event !== event) continue;
      delivered += 1;
      try {{
        listener.handler(payload);
      }} catch (error) {{
        console.error(error);
      }}
    }}
    return delivered;
  }}
  Object.defineProperty(window, "__VESPERLINE__", {{
    value: Object.freeze({{ invoke, on, off, emit }}),
    writable: false,
    configurable: false,
    enumerable: false,
  }});

  // Links outside the program open with the system's handler when they ask for a new browsing
  // context or are clicked with Control or Shift; every other click takes its ordinary course.
  const OUTSIDE = ["http:", "https:", "mailto:", "tel:"];
  document.addEventListener("click", (event) => {{
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const start = event.target instanceof Element ? event.target : event.target && event.target.parentElement;
    const link = start ? start.closest("a[href], area[href]") : null;
    if (!link) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {{
      url = new URL(link.href, document.baseURI);
    }} catch {{
      return;
    }}
    if (!OUTSIDE.includes(url.protocol)) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", {{ url: url.href }}).catch((error) => console.error(error));
  }});
}})();
)JS";

}  // namespace

std::string bridge_script(std::string_view token) { return fmt::format(SCRIPT, BRIDGE_CHANNEL, token); }

const std::string_view FIRST_FRAME_SCRIPT = R"JS(addEventListener("load", () => {
  requestAnimationFrame(() => requestAnimationFrame(() => window.webkit.messageHandlers.firstFrame.postMessage(0)));
}, { once: true });
)JS";

}  // namespace vesperline::shell
