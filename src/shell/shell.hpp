// The web-view application shell on GTK 3 + WebKitGTK: window `main` with its menu bar and web
// view, the embedded document, the command bridge, the page's events and the close request.
// It holds no application rule: application commands go to the command handler, menu choices to
// the menu-event handler, and the shell's own commands to the families registered with it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "lib/app_context.hpp"
#include "shell/configuration.hpp"
#include "shell/glib_ref.hpp"
#include "shell/input_queue.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {

using Json = nlohmann::json;

// Answers one call of the page; called exactly once, on the main thread.
using Reply = std::function<void(Result<Json>)>;

class Shell;
class Bridge;
class WindowKeeper;

// One family of shell commands ("window", "dialog", ...). Answers `command` through `reply` and
// returns true, or returns false without replying when this build has no such command.
using CommandFamily = std::function<bool(Shell& shell, std::string_view command, const Json& args, Reply& reply)>;

// Called once on the main thread after window `main` exists and before any page command.
using SetupHook = std::function<Result<void>(Shell& shell)>;

// Called on the main thread with the id of the program's own menu item that the user chose.
using MenuEventHandler = std::function<void(Shell& shell, std::string_view id)>;

// The application's command handler (the gateway): a command's name, its arguments as JSON text,
// and the long text the call sent beside them, if any (see held_text.hpp). Nullopt when `name` is
// not one of the application's commands.
using CommandHandler = std::function<std::optional<Result<std::string>>(
    std::string_view name, std::string_view args_json, std::optional<std::string> text, AppContext& context)>;

// How this run was started.
struct LaunchOptions {
  // Started by WebKitWebDriver (--automation): the web view accepts a WebDriver session.
  bool automation = false;
  // Report the page's first rendered frame on standard output (VESPERLINE_REPORT_FIRST_FRAME=1).
  bool report_first_frame = false;
};

// The running shell, handed to plug-ins, hooks and handlers.
class Shell {
 public:
  Shell(const Configuration& configuration, const LaunchOptions& options, AppContext& context);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  const Configuration& configuration() const { return configuration_; }
  const LaunchOptions& options() const { return options_; }
  AppContext& context() { return context_; }

  // Window `main` and its web view; null once the window is gone.
  GtkWindow* window() const { return window_; }
  // The menu bar inside window `main`, or null.
  GtkWidget* menu_bar() const { return menu_bar_; }
  // Window `main`'s size, place and form on the desktop; there while the window is.
  WindowKeeper& keeper() const { return *keeper_; }
  WebKitWebView* web_view() const { return web_view_; }

  // Installs `menu_bar` above the web view, replacing any menu bar installed before, and adds
  // `accelerators` to the window.
  void install_menu_bar(GtkWidget* menu_bar, GtkAccelGroup* accelerators);

  // Sends an event to the page's handlers; `delivered` (optional) learns how many handlers ran,
  // or -1 when the page could not be reached.
  void emit(std::string_view event, const Json& payload, std::function<void(int delivered)> delivered = {});

  // Raises the window's close request as its close button does, once the keys typed before it
  // have reached the page: the page gets "close-requested" when it listens and closes the window
  // itself; otherwise the window closes at once.
  void request_close();

  // Closes window `main` without asking the page; the event loop then ends.
  void destroy_window();

  // The menu-event handler, for the menu bar's items.
  void menu_event(std::string_view id);

  // The watcher of this run, given at start-up (a run watched by tests), or null; it does not
  // change while the shell runs, so any thread may ask.
  ShellObserver* observer() const { return observer_.get(); }

  // The page tells the shell which events it handles.
  void listen(std::string_view event);
  void unlisten(std::string_view event);

 private:
  friend class ShellBuilder;
  // The signal handlers of window `main` and its web view (window.cpp).
  struct WindowSignals;

  // window.cpp: the web context, the web view and window `main` around it.
  void create_main_window();
  // The page's web process ended unexpectedly: a pending close closes, else the document reloads.
  void page_lost();
  // The close request once the keys typed before it have reached the page.
  void close_through_page();
  // Asks the writer whether to wait for a page that has not answered for a long while, or to
  // close without it; `answer` learns the choice (closing the dialog waits).
  void ask_to_wait(std::function<void(CloseAnswer)> answer);

  const Configuration& configuration_;
  LaunchOptions options_;
  AppContext& context_;
  std::unique_ptr<ShellObserver> observer_;
  MenuEventHandler menu_handler_;
  // The page's calls and the host's events (bridge.cpp and the files it names).
  std::unique_ptr<Bridge> bridge_;
  GObjectRef<WebKitWebContext> web_context_;
  GtkWindow* window_ = nullptr;
  std::unique_ptr<WindowKeeper> keeper_;
  GtkWidget* layout_ = nullptr;
  GtkWidget* menu_bar_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  // A close request went to the page, which has not closed the window yet.
  bool close_pending_ = false;
};

// Assembles the shell in the order start-up gives, then runs it.
class ShellBuilder {
 public:
  ShellBuilder& plugin(std::string family, CommandFamily commands);
  ShellBuilder& setup(SetupHook hook);
  ShellBuilder& on_menu_event(MenuEventHandler handler);
  ShellBuilder& invoke_handler(CommandHandler handler);
  // The watcher of the run (a run watched by tests); none by default.
  ShellBuilder& observe(std::unique_ptr<ShellObserver> observer);

  // Opens the display, creates window `main` (its web view starts loading the entry), runs the
  // set-up hook and then the event loop until the window is gone. Fails when the display cannot
  // be opened or the set-up hook fails; in that case no page command is ever handled.
  Result<void> run(const Configuration& configuration, const LaunchOptions& options, AppContext& context);

 private:
  std::map<std::string, CommandFamily, std::less<>> families_;
  SetupHook setup_;
  MenuEventHandler menu_handler_;
  CommandHandler command_handler_;
  std::unique_ptr<ShellObserver> observer_;
};

// Reads a required member of a shell command's arguments, with the argument-error text of the
// gateway's form ("invalid args `{}` for command `{}`: {}").
Result<Json> required_arg(const Json& args, std::string_view key, std::string_view command);

}  // namespace vesperline::shell
