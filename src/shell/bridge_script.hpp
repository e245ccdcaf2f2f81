// The script the shell injects at document start into the main frame of the page: the bridge
// global `window.__VESPERLINE__` and the link rule for clicks on outside links.
#pragma once

#include <string>
#include <string_view>

namespace vesperline::shell {

// The name of the script message channel the bridge posts to.
inline constexpr std::string_view BRIDGE_CHANNEL = "vesperline";

// The error a call sending a long text piece by piece gets when the pieces it leaves out are not
// held here; the bridge then sends the call again with every piece.
inline constexpr std::string_view PIECES_NOT_HELD = "the text's earlier pieces are not held";

// The bridge script, bound to `token`: only messages that carry it are answered, and only the
// page's own main frame holds it.
std::string bridge_script(std::string_view token);

// Reports the page's first rendered frame after its load on the channel "firstFrame".
extern const std::string_view FIRST_FRAME_SCRIPT;

}  // namespace vesperline::shell
