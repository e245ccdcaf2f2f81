/*
 * Reveals a file by first asking the session bus's FileManager1 service to show it selected. When
 * no bus is reachable or the call gets no answer, it hands the folder holding the file to the
 * system opener instead. The bus is probed through the environment before connecting, so that none
 * is started.
 */
#include "platform/file_manager.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <filesystem>

#include <fmt/format.h>

#include "base/os_error.hpp"

namespace vesperline::platform {
namespace {

// True when a session bus can be reached without starting one (no autolaunch).
bool has_session_bus() {
  // An address in the environment is taken as reachable without being checked.
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

bool show_with_file_manager_service(const std::string& path) {
  if (!has_session_bus()) return false;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  bool shown = false;
  if (uri != nullptr) {
    const char* uris[] = {uri, nullptr};
    GVariant* answer = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (answer != nullptr) {
      shown = true;
      g_variant_unref(answer);
    }
  }
  g_object_unref(bus);
  return shown;
}

}  // namespace

Result<void> reveal_in_file_manager(const std::string& path, const SystemOpener& open_with_system) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::absolute(path, error);
  // A path that cannot be made absolute, or does not exist, fails with ENOENT's system text before
  // any bus call.
  if (error || !std::filesystem::exists(target, error)) return fail(os_error_text(ENOENT));
  if (show_with_file_manager_service(target.string())) return {};
  if (!open_with_system) return fail("no system opener");
  return open_with_system(target.parent_path().string());
}

}  // namespace vesperline::platform
