// The script the shell injects at document start into the main frame of the page: the bridge
// global `window.__VESPERLINE__` and the link rule for clicks on outside links.
#pragma once

#include <string>
#include <string_view>

namespace vesperline::shell {

// The name of the script message channel the bridge posts to.
inline constexpr std::string_view BRIDGE_CHANNEL = "vesperline";

// The note a call sending a long text piece by piece gets in place of a reply when the pieces it
// leaves out are not held here ({resend: call}); the page then sends the call again with every
// piece (see held_text.hpp).
inline constexpr const char* RESEND_NOTE = "resend";

// The channel on which the page reports the input markers it saw (input_order.hpp): a marker is
// the release of the key of character FIRST_MARK + n, n below MARK_COUNT, and the page posts n.
inline constexpr std::string_view INPUT_CHANNEL = "vesperlineInput";
inline constexpr unsigned FIRST_MARK = 0xFDD0;
inline constexpr unsigned MARK_COUNT = 32;

// The bridge script, bound to `token`: only messages that carry it are answered, and only the
// page's own main frame holds it.
std::string bridge_script(std::string_view token);

// Reports the page's first rendered frame after its load on the channel "firstFrame".
extern const std::string_view FIRST_FRAME_SCRIPT;

}  // namespace vesperline::shell
