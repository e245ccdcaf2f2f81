// Keys and clicks reach the page in the order they were made. The engine hands the page one key
// event at a time, each once the page has handled the one before, while pointer events go their
// own way; under load a click could overtake keys typed before it and move the focus, and those
// keys then landed in the field it focused. A click held for them acts on what was under the
// pointer when its button went down, though those keys moved it since. The window calls this once
// for its web view.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "shell/input_queue.hpp"

namespace vesperline::shell {

// From now on a button press on `view` (and all input after it) waits while keys handed to the
// engine before it have not reached the page, and then follows them in order. The page reports
// on `content`'s channel INPUT_CHANNEL. Input waits while the page is too busy to answer (it could
// not take it either), never for a page that answers but has taken no key for a second, has no
// bridge, is reloading or has ended. A close waiting for a page that has not answered for a long
// while asks the writer through `ask`, which passes the answer on: CloseAnswer::close closes at
// once without the page (`close_now`), CloseAnswer::wait waits on.
using AskWriter = std::function<void(std::function<void(CloseAnswer)> answer)>;
void keep_input_order(WebKitWebView* view, WebKitUserContentManager* content, AskWriter ask,
                      std::function<void()> close_now);

// Runs `action` (a menu action) once the keys handed to `view`'s engine before now have reached
// the page, however long it takes, in order with the input held for it, and before the input that
// comes after; at once when nothing is on its way or `view` keeps no input order.
void after_keys_given(WebKitWebView* view, std::function<void()> action);

// Runs the window's close `close` as after_keys_given does; while it waits, and after it has run
// until the page's handler has taken it (close_taken), a page that leaves the shell's questions
// unanswered for a long while makes the writer be asked whether to wait on. The web process's end
// lets it go at once.
void close_after_keys_given(WebKitWebView* view, std::function<void()> close);

// The page's handler has taken the close that ran: from now on the page closes the window, or
// keeps it, and no question is put to the writer for it.
void close_taken(WebKitWebView* view);

}  // namespace vesperline::shell
