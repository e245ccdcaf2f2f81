// The chooser a page's file field opens (<input type=file>): the program's native file dialog,
// titled after what the field takes and showing only the kinds of file it accepts.
#pragma once

#include <webkit2/webkit2.h>

namespace vesperline::shell {

// Answers the file fields of `view`'s pages with the native dialog.
void choose_files_for_fields(WebKitWebView* view);

}  // namespace vesperline::shell
