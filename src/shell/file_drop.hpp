// Files dropped on the window from the desktop reach the page as drop events with their files.
// WebKitGTK hands the page a drop without the files of a file drag; the shell reads the dropped
// files and the bridge script gives them to the page in a drop event on the same element.
#pragma once

#include <webkit2/webkit2.h>

namespace vesperline::shell {

// Follows the drags onto `view` and delivers the files of each drop to its page.
void forward_dropped_files(WebKitWebView* view);

}  // namespace vesperline::shell
