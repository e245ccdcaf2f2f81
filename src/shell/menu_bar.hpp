// The application menu: a GTK menu bar in window `main`, built once by the set-up hook. The
// program's own items reach the page as the event "menu" with the item's id; the standard items
// (About, Hide, Quit, Close Window, the Edit items, Minimize, Full Screen) act natively.
#pragma once

#include <string_view>
#include <utility>

#include <gtk/gtk.h>

#include "base/result.hpp"
#include "lib/notebook_menu.hpp"
#include "shell/shell.hpp"

namespace vesperline::shell {

// Builds the whole menu bar, registers NotebookMenu in the application context and installs the
// bar in window `main`.
Result<void> build_menu(Shell& shell);

// Builds the Notebook submenu from NOTEBOOK_STYLES and registers its items as NotebookMenu.
Result<GtkWidget*> build_notebook_menu(Shell& shell);

// One style check item: id "look-{style_id}", disabled, checked exactly for "notebook".
Result<std::pair<std::string, MenuCheckItem*>> style_menu_item(Shell& shell, std::string_view style_id,
                                                               std::string_view label, GtkWidget*& widget);

// The menu-event handler: "exit" requests the close of window `main`; every other id goes to the
// page as the event "menu".
void on_menu_event(Shell& shell, std::string_view id);

}  // namespace vesperline::shell
