// The shell's assembly and run: the families, hooks and handlers given by start-up, window `main`,
// the set-up hook and the event loop. The shell's concerns live beside it: window.cpp (window and
// web view), bridge.cpp (messages, replies, events), navigation.cpp (what the page may open),
// automation.cpp (what a run for automation adds) and worker.cpp (work off the main thread).
#include "shell/shell.hpp"

#include <utility>

#include <fmt/format.h>

#include "shell/bridge.hpp"
#include "shell/commands.hpp"
#include "shell/shell_observer.hpp"
#include "shell/window_keeper.hpp"

namespace vesperline::shell {

Shell::Shell(const Configuration& configuration, const LaunchOptions& options, AppContext& context)
    : configuration_(configuration), options_(options), context_(context) {}

Shell::~Shell() {
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void Shell::menu_event(std::string_view id) {
  if (menu_handler_) menu_handler_(*this, id);
}

void Shell::emit(std::string_view event, const Json& payload, std::function<void(int)> delivered) {
  bridge_->events().emit(event, payload, std::move(delivered));
}

void Shell::listen(std::string_view event) { bridge_->events().listen(event); }

void Shell::unlisten(std::string_view event) { bridge_->events().unlisten(event); }

ShellBuilder& ShellBuilder::plugin(std::string family, CommandFamily commands) {
  families_[std::move(family)] = std::move(commands);
  return *this;
}

ShellBuilder& ShellBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

ShellBuilder& ShellBuilder::on_menu_event(MenuEventHandler handler) {
  menu_handler_ = std::move(handler);
  return *this;
}

ShellBuilder& ShellBuilder::invoke_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

ShellBuilder& ShellBuilder::observe(std::unique_ptr<ShellObserver> observer) {
  observer_ = std::move(observer);
  return *this;
}

Result<void> ShellBuilder::run(const Configuration& configuration, const LaunchOptions& options, AppContext& context) {
  // Placement and keep-on-top are refused to clients under Wayland: X11 (XWayland on a Wayland
  // session) first, Wayland only where no X server can be reached.
  gdk_set_allowed_backends("x11,wayland");
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return fail(fmt::format("cannot open display: {}", display != nullptr ? display : ""));
  }
  const std::string program(configuration.product_name);
  g_set_application_name(program.c_str());

  Shell shell(configuration, options, context);
  shell.observer_ = std::move(observer_);
  for (auto& [family, commands] : core_command_families()) families_.try_emplace(family, std::move(commands));
  shell.bridge_ = std::make_unique<Bridge>(shell, CommandRoutes(std::move(families_), std::move(command_handler_)));
  shell.menu_handler_ = std::move(menu_handler_);
  shell.create_main_window();
  if (setup_) {
    if (auto done = setup_(shell); !done) return fail(done.error());
  }
  shell.bridge_->open();
  gtk_main();
  return {};
}

}  // namespace vesperline::shell
