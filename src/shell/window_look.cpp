/*
 * Prepares the main window's look before the page shows: the window and web view share the page
 * background colour, hardware acceleration is switched off where no GPU render node exists, and
 * the program's icons are set as the default icon list. The three functions are independent and
 * share no state.
 */
#include "shell/window_look.hpp"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace vesperline::shell {

void paint_before_page(GtkWindow* window, WebKitWebView* web_view) {
  GdkRGBA colour{};
  // A colour that does not parse leaves both the web view and the window unpainted.
  if (gdk_rgba_parse(&colour, PAGE_BACKGROUND) == FALSE) return;
  webkit_web_view_set_background_color(web_view, &colour);
  GtkCssProvider* css = gtk_css_provider_new();
  // Doubled braces are fmt's escape for the CSS rule's literal braces.
  const std::string rule = fmt::format("window.vesperline-main {{ background-color: {}; }}", PAGE_BACKGROUND);
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(window));
  gtk_style_context_add_class(style, "vesperline-main");
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

namespace {

bool has_gpu_render_node() {
  std::error_code error;
  // An absent or unreadable directory sets `error` and yields no entries, so the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

void choose_acceleration(WebKitSettings* settings) {
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

void set_program_icon() {
  GList* icons = nullptr;
  for (const char* size : {"48", "128", "256"}) {
    const std::string path = fmt::format("/studio/vesperline/icons/vesperline-{}.png", size);
    // Icons that fail to load are skipped; with none, no default is set.
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) icons = g_list_append(icons, icon);
  }
  if (icons == nullptr) return;
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace vesperline::shell
