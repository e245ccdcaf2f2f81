/*
 * Hands files dragged onto the web view from outside to the page's bridge script, which gets no
 * file contents from the engine's own drop. The view's drag-data-received and drag-drop handlers
 * share one DragState stored on the view. Whichever of the two comes second for the same drag
 * context passes the paths to deliver. deliver reads them through read_files into a JSON array and
 * calls the bridge's deliverDroppedFiles with it. The state is then reset, so a later drag starts
 * empty.
 */
#include "shell/file_drop.hpp"

#include <gtk/gtk.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/base64.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

// Bounds on what one drop hands the page.
constexpr std::size_t MAX_FILES = 32;
// A file larger than this is skipped whole, never truncated.
constexpr std::uintmax_t MAX_FILE_BYTES = 64ULL * 1024 * 1024;
// Bounds the sum over one drop; a file that would pass it is skipped, yet later smaller ones still
// fit: with 250 MiB taken, a 10 MiB file is skipped and a 4 MiB one is read.
constexpr std::uintmax_t MAX_DROP_BYTES = 256ULL * 1024 * 1024;

struct DragState {
  // The drag the paths belong to, held so that a later drag can never reuse its address and be
  // taken for it (an in-page drag that ended in a drop would otherwise leave its state behind).
  GObjectRef<GdkDragContext> context;
  std::vector<std::string> paths;
  // Set when drag-drop comes before the data, so that data_received delivers as soon as the paths
  // arrive.
  bool dropped = false;
};

// Made on first use; the view owns it and deletes it when its data under this key is freed.
DragState& state_of(WebKitWebView* view) {
  auto* state = static_cast<DragState*>(g_object_get_data(G_OBJECT(view), "vesperline-drag"));
  if (state == nullptr) {
    state = new DragState;
    g_object_set_data_full(G_OBJECT(view), "vesperline-drag", state,
                           [](gpointer p) { delete static_cast<DragState*>(p); });
  }
  return *state;
}

// The dropped files as the page's script takes them: name, type, time and bytes in base64.
nlohmann::json read_files(const std::vector<std::string>& paths) {
  nlohmann::json files = nlohmann::json::array();
  std::uintmax_t total = 0;
  for (const auto& path : paths) {
    // Counts files put in the array, not paths seen, so skipped paths do not use up the 32.
    if (files.size() == MAX_FILES) break;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    const auto size = std::filesystem::file_size(path, error);
    // The size on disk is checked before reading, while the total grows by the bytes actually
    // read.
    if (error || size > MAX_FILE_BYTES || total + size > MAX_DROP_BYTES) continue;
    gchar* read = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &read, &length, nullptr)) continue;
    const GText contents(read);
    total += length;
    g_autofree char* name = g_path_get_basename(path.c_str());
    g_autofree char* guessed =
        g_content_type_guess(name, reinterpret_cast<const guchar*>(contents.get()), length, nullptr);
    g_autofree char* mime = guessed != nullptr ? g_content_type_get_mime_type(guessed) : nullptr;
    const std::string data = base64_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(contents.get()), static_cast<std::size_t>(length)));
    const auto written = std::filesystem::last_write_time(path, error);
    // Milliseconds since the Unix epoch, as the page's script takes times; 0 when the time cannot
    // be read.
    const double modified = error ? 0.0
                                  : static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            std::chrono::file_clock::to_sys(written).time_since_epoch())
                                                            .count());
    files.push_back({{"name", name},
                     {"type", mime != nullptr && std::string(mime) != "application/octet-stream" ? mime : ""},
                     {"modified", modified},
                     {"data", data}});
  }
  return files;
}

void deliver(WebKitWebView* view, const std::vector<std::string>& paths) {
  const nlohmann::json files = read_files(paths);
  // When every path was skipped the page is not called at all.
  if (files.empty()) return;
  const std::string text = files.dump();
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  // The array goes as one JSON string that the script parses.
  g_variant_builder_add(&arguments, "{sv}", "files", g_variant_new_string(text.c_str()));
  const CallArguments taken = call_arguments(arguments);
  webkit_web_view_call_async_javascript_function(view,
                                                 "const bridge = window.__VESPERLINE__;\n"
                                                 "if (bridge) bridge.deliverDroppedFiles(JSON.parse(files));",
                                                 -1, taken.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

void data_received(GtkWidget* widget, GdkDragContext* context, int, int, GtkSelectionData* data, guint, guint,
                   gpointer) {
  g_autofree char* target = gdk_atom_name(gtk_selection_data_get_target(data));
  // Only a URI list carries the dropped files' paths.
  if (target == nullptr || std::string_view(target) != "text/uri-list") return;
  auto* view = WEBKIT_WEB_VIEW(widget);
  DragState& state = state_of(view);
  // Data for another drag than the one held starts fresh, dropping the old paths and dropped flag.
  if (state.context.get() != context) state = DragState{GObjectRef<GdkDragContext>::ref(context), {}, false};
  // Data sent again for the same drag replaces the paths before.
  state.paths.clear();
  g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
  for (char** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    // URIs with no local file path are skipped.
    g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path != nullptr) state.paths.emplace_back(path);
  }
  // The engine may ask for the data only once the user has dropped.
  if (state.dropped && !state.paths.empty()) {
    deliver(view, state.paths);
    state = DragState{};
  }
}

gboolean drag_drop(GtkWidget* widget, GdkDragContext* context, int, int, guint, gpointer) {
  auto* view = WEBKIT_WEB_VIEW(widget);
  DragState& state = state_of(view);
  // If the paths of this drag are already in, the drop delivers them now; else it marks the drop
  // for data_received.
  if (state.context.get() == context && !state.paths.empty()) {
    deliver(view, state.paths);
    state = DragState{};
  } else {
    state = DragState{GObjectRef<GdkDragContext>::ref(context), {}, true};
  }
  // FALSE lets the web view's own drag-drop handling run as well.
  return FALSE;
}

}  // namespace

void forward_dropped_files(WebKitWebView* view) {
  g_signal_connect(view, "drag-data-received", G_CALLBACK(data_received), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(drag_drop), nullptr);
}

}  // namespace vesperline::shell
