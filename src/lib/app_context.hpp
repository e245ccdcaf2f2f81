// What the command gateway reaches beyond its arguments: the application state that the shell
// keeps for it (the Notebook menu, the open notebook's lock) and the system facilities it calls
// (the system opener).
// The program fills it at start-up; tests fill it with doubles.
#pragma once

#include <optional>

#include "base/opener.hpp"
#include "lib/notebook_menu.hpp"
#include "lib/open_notebook.hpp"

namespace vesperline {

struct AppContext {
  // The system opener (xdg-open in the program); never chosen by the page.
  SystemOpener open_with_system;
  // Registered by the set-up hook that builds the menu; empty until then.
  std::optional<NotebookMenu> notebook_menu;
  // The notebook the page has open, held against other copies of the program.
  OpenNotebook open_notebook;
};

}  // namespace vesperline
