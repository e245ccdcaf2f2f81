/* The floor for the program's start-up: a bare GTK window of the same size with one web view that
 * loads one small static page from a custom secure scheme, and reports its first rendered frame
 * the way the program does ("first-frame <monotonic µs>" on standard output). It paints the way the
 * program does too: without accelerated compositing when the machine has no GPU render node
 * (/dev/dri/renderD*), WebKit's default otherwise; "compositing on|off" on standard output says
 * which. */
#include <dirent.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char PAGE[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>baseline</title></head>"
    "<body><div id=\"root\"><p>One static page.</p></div></body></html>";

static const char FIRST_FRAME[] =
    "addEventListener('load', () => {"
    "  requestAnimationFrame(() => requestAnimationFrame(() => "
    "window.webkit.messageHandlers.firstFrame.postMessage(0)));"
    "}, { once: true });";

static void answer(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  GInputStream *stream = g_memory_input_stream_new_from_data(PAGE, (gssize)strlen(PAGE), NULL);
  WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, (gint64)strlen(PAGE));
  webkit_uri_scheme_response_set_content_type(response, "text/html; charset=utf-8");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

static void first_frame(WebKitUserContentManager *manager, gpointer result, gpointer data) {
  (void)manager;
  (void)result;
  (void)data;
  printf("first-frame %lld\n", (long long)g_get_monotonic_time());
  fflush(stdout);
}

static gboolean has_gpu_render_node(void) {
  DIR *dri = opendir("/dev/dri");
  if (dri == NULL) return FALSE;
  gboolean found = FALSE;
  for (struct dirent *entry = readdir(dri); entry != NULL && !found; entry = readdir(dri)) {
    found = strncmp(entry->d_name, "renderD", 7) == 0;
  }
  closedir(dri);
  return found;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "baseline", answer, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "baseline");
  WebKitUserContentManager *content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "firstFrame");
  g_signal_connect(content, "script-message-received::firstFrame", G_CALLBACK(first_frame), NULL);
  WebKitUserScript *script = webkit_user_script_new(FIRST_FRAME, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
  webkit_user_content_manager_add_script(content, script);
  WebKitSettings *settings = webkit_settings_new();
  const gboolean compositing = has_gpu_render_node();
  if (!compositing)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  printf("compositing %s\n", compositing ? "on" : "off");
  fflush(stdout);
  GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "settings", settings, NULL));
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "baseline://app/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
