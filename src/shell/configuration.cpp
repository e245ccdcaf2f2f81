/*
 * Fills in the program's fixed configuration from build-time constants. Before any window is
 * built, it checks that the embedded resources hold the entry document at document_root followed
 * by entry, here "/studio/vesperline/web/index.html".
 */
#include "shell/configuration.hpp"

#include <gio/gio.h>

#include <string>

#include <fmt/format.h>

#include "base/config.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {

Result<Configuration> build_configuration() {
  Configuration configuration{
      .product_name = PRODUCT_NAME,
      .version = APP_VERSION,
      .identifier = APP_IDENTIFIER,
      .window =
          {
              .label = MAIN_WINDOW_LABEL,
              .title = PRODUCT_NAME,
              .width = 1280,
              .height = 800,
              .min_width = 1240,
              .min_height = 780,
              .native_file_drop = false,
              .entry = "index.html",
          },
      .allow_list = allowed_shell_commands(),
      .document_root = "/studio/vesperline/web/",
      .scheme = "vesperline",
  };
  const std::string entry = fmt::format("{}{}", configuration.document_root, configuration.window.entry);
  GErrorSlot error;
  // Only the lookup's success matters, so size and flags are not asked for; a failure carries the
  // resource error's message into the returned text.
  if (!g_resources_get_info(entry.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, error.out())) {
    return fail(
        fmt::format("the embedded web document has no {}: {}", configuration.window.entry, error.get()->message));
  }
  return configuration;
}

}  // namespace vesperline::shell
