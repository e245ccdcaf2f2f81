// The chooser a page's file field opens: WebKitGTK's own is titled "Select File" and shows every
// file; this one is the program's native dialog, named after what the field takes, filtered to
// the types it accepts. A test run under automation never sees it: WebDriver answers the field.
#include "shell/file_chooser.hpp"

#include <string>
#include <vector>

#include "shell/dialog_title.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

std::vector<std::string> mime_types_of(WebKitFileChooserRequest* request) {
  std::vector<std::string> types;
  const gchar* const* given = webkit_file_chooser_request_get_mime_types(request);
  for (; given != nullptr && *given != nullptr; ++given) types.emplace_back(*given);
  return types;
}

gboolean run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request) != FALSE;
  const std::vector<std::string> types = mime_types_of(request);
  const std::string title = file_field_title(types, multiple);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, multiple ? TRUE : FALSE);
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_filter_set_name(filter, takes_pictures(types) ? "Pictures" : "Files");
    gtk_file_chooser_add_filter(chooser, filter);
  }
  // The request waits for the dialog's answer; each holds a reference until then.
  g_object_ref(request);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, int response, gpointer data) {
                     GObjectRef<WebKitFileChooserRequest> request(static_cast<WebKitFileChooserRequest*>(data));
                     GObjectRef<GtkNativeDialog> dialog(native);
                     GSList* names = response == GTK_RESPONSE_ACCEPT
                                         ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native))
                                         : nullptr;
                     std::vector<const gchar*> files;
                     for (GSList* name = names; name != nullptr; name = name->next)
                       files.push_back(static_cast<const gchar*>(name->data));
                     if (files.empty()) {
                       webkit_file_chooser_request_cancel(request.get());
                     } else {
                       files.push_back(nullptr);
                       webkit_file_chooser_request_select_files(request.get(), files.data());
                     }
                     g_slist_free_full(names, g_free);
                   }),
                   request);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return TRUE;
}

}  // namespace

void choose_files_for_fields(WebKitWebView* view) {
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(run_file_chooser), nullptr);
}

}  // namespace vesperline::shell
