// What the page may open: navigation stays inside the program's own document, no new windows,
// and a context menu without the items that would leave or download.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/shell.hpp"

namespace vesperline::shell {

// Connects the navigation policy, the new-window refusal and the context menu's pruning to
// `web_view`; `shell` outlives the web view.
void apply_navigation_policy(Shell& shell, WebKitWebView* web_view);

}  // namespace vesperline::shell
