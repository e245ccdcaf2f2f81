// The message by which the program hands the page a large reply through shared memory: the shell
// sends it to the page's web process, whose extension gives the text to the page's bridge.
#pragma once

namespace vesperline::web_extension {

// Sent to the page: parameters (reply id, text size in bytes) as "(st)", and one file descriptor
// of sealed memory holding the reply's UTF-8 text.
inline constexpr const char* REPLY_MESSAGE = "vesperline-reply";
inline constexpr const char* REPLY_PARAMETERS = "(st)";
// The extension's answer: "(b)", true once the bridge holds the text under the id.
inline constexpr const char* REPLY_TAKEN = "vesperline-reply-taken";
// The bridge's method that takes (id, text).
inline constexpr const char* BRIDGE_TAKE_REPLY = "takeReply";

}  // namespace vesperline::web_extension
