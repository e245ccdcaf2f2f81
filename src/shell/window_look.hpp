// How the window looks before and around the page: the page's background colour from the first
// frame (no grey flash while the document loads or after it is reloaded), and the program's icon.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vesperline::shell {

// The colour of the start screen's desk, the first thing the page paints.
inline constexpr const char* PAGE_BACKGROUND = "#4b5e55";

// Paints the window and the web view in the page's background colour until the page paints.
void paint_before_page(GtkWindow* window, WebKitWebView* web_view);

// Chooses how the web view paints: with no GPU render node (/dev/dri/renderD*), GL would be the
// software rasteriser, which made the web process larger and could crash it; the page is then
// painted without accelerated compositing. With a GPU, WebKit's default stays.
void choose_acceleration(WebKitSettings* settings);

// Makes the icons packed into the program every window's default icon (the About dialog's logo
// too); does nothing when they cannot be read.
void set_program_icon();

}  // namespace vesperline::shell
