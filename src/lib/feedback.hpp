// Feedback mail: a mailto URL naming the program, its version and platform, handed to the
// system opener. Called by the command gateway for `send_feedback`.
#pragma once

#include <string>
#include <string_view>

#include "lib/app_context.hpp"

namespace vesperline {

// The operating system and processor this program was built for, e.g. "linux x86_64".
std::string_view platform_text();

// Every UTF-8 byte but ASCII letters, digits and "-._~" as "%XX" (upper-case hex).
std::string percent_encode(std::string_view text);

// "mailto:{address}?subject={}&body={}" with the encoded subject and body; the address unchanged.
std::string feedback_url(std::string_view address);

// Opens the feedback URL with the system opener and waits; every failure of the opener is dropped.
// A URL the opener must not be given (see is_openable_url) is not opened at all.
void send_feedback(std::string_view address, AppContext& context);

}  // namespace vesperline
