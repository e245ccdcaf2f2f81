// Continuous spell checking of every editable field of the page. Start-up turns the setting on
// before any web view exists; the shell applies it to the web context it creates.
#pragma once

#include <webkit2/webkit2.h>

namespace vesperline::platform {

// Turns continuous spell checking on for the web contexts created from now on.
void enable_continuous_spell_checking();

// Applies the setting to `context`: on, in the user's language and in US English.
void apply_spell_checking(WebKitWebContext* context);

}  // namespace vesperline::platform
