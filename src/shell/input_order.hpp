// Keys and clicks reach the page in the order they were made. The engine hands the page one key
// event at a time, each once the page has handled the one before, while pointer events go their
// own way; under load a click could overtake keys typed before it and move the focus, and those
// keys then landed in the field it focused. A click held for them acts on what was under the
// pointer when its button went down, though those keys moved it since. The window calls this once
// for its web view.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace vesperline::shell {

// From now on a button press on `view` (and all input after it) waits while keys handed to the
// engine before it have not reached the page, and then follows them in order. The page reports
// on `content`'s channel INPUT_CHANNEL. Input waits while the page is too busy to answer (it could
// not take it either), never for a page that answers but has taken no key for a second, has no
// bridge, is reloading or has ended.
void keep_input_order(WebKitWebView* view, WebKitUserContentManager* content);

// Runs `action` (a menu action, the window's close request) once the keys handed to `view`'s
// engine before now have reached the page, in order with the input held for it, and before the
// input that comes after; at once when nothing is on its way or `view` keeps no input order.
void after_keys_given(WebKitWebView* view, std::function<void()> action);

}  // namespace vesperline::shell
