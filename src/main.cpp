// Start-up: turns spell checking on, assembles the shell with its plug-ins and handlers, builds
// the fixed configuration on a thread of its own and hands the main thread to the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/allocator.hpp"
#include "lib/app_context.hpp"
#include "lib/gateway.hpp"
#include "platform/spell_checking.hpp"
#include "platform/system_opener.hpp"
#include "shell/automation.hpp"
#include "shell/commands.hpp"
#include "shell/configuration.hpp"
#include "shell/menu_bar.hpp"
#include "shell/shell.hpp"
#include "shell/startup_thread.hpp"

namespace {

using namespace vesperline;

constexpr int FAILED_TO_START = 101;

[[noreturn]] void stop(std::string_view report) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(report.size()), report.data());
  std::fflush(stderr);
  std::exit(FAILED_TO_START);
}

shell::LaunchOptions launch_options(int argc, char** argv) {
  shell::LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  const char* report = std::getenv("VESPERLINE_REPORT_FIRST_FRAME");
  options.report_first_frame = report != nullptr && std::strcmp(report, "1") == 0;
  return options;
}

void run(int argc, char** argv) {
  // A large book's state, its save and a long work record are buffers of tens of megabytes: they
  // come from the heap and go back to it, rather than fresh from the system each time.
  keep_large_buffers();

  // Every editable field of the page checks spelling.
  platform::enable_continuous_spell_checking();

  // The shell with its opener and dialog commands, the menu built at set-up, menu choices
  // handed to the page, and application commands handed to the gateway.
  shell::ShellBuilder builder;
  builder.plugin("opener", shell::opener_commands())
      .plugin("dialog", shell::dialog_commands())
      .setup(shell::build_menu)
      .on_menu_event(shell::on_menu_event)
      // A save's state crosses from the page beside its arguments, as the one long text a call sends.
      .invoke_handler(
          [](std::string_view name, std::string_view args, std::optional<std::string> text, AppContext& context) {
            return text ? handle_command_with_state(name, args, std::move(*text), context)
                        : handle_command(name, args, context);
          });

  // The fixed configuration, built on a thread with an 8 MiB stack.
  auto configuration = shell::run_on_thread_with_stack<shell::Configuration>(shell::CONFIGURATION_STACK_SIZE,
                                                                             shell::build_configuration);
  if (!configuration) stop(configuration.error());

  // The event loop, until the window is gone.
  AppContext context{.open_with_system = run_system_opener, .notebook_menu = std::nullopt, .open_notebook = {}};
  const auto options = launch_options(argc, argv);
  // Started for automation with a test folder (VESPERLINE_E2E_DIR): tests watch the run through it.
  if (options.automation) {
    if (const char* folder = std::getenv("VESPERLINE_E2E_DIR"); folder != nullptr && *folder != '\0') {
      builder.observe(shell::test_folder_observer(folder));
    }
  }
  if (auto ran = builder.run(*configuration, options, context); !ran) {
    // A shell that could not run ends the program with the start-up failure status.
    stop(std::string("error while running VESPERLINE: ") + ran.error());
  }
}

}  // namespace

int main(int argc, char** argv) {
  run(argc, argv);
  return 0;
}
