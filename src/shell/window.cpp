// Window `main`: the web context and web view inside it, the menu bar's place, the web view's
// life (loads, a lost web process, its close) and the window's close request.
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/spell_checking.hpp"
#include "shell/automation.hpp"
#include "shell/bridge.hpp"
#include "shell/file_chooser.hpp"
#include "shell/file_drop.hpp"
#include "shell/glib_ref.hpp"
#include "shell/input_order.hpp"
#include "shell/navigation.hpp"
#include "shell/shell.hpp"
#include "shell/shell_observer.hpp"
#include "shell/web_document.hpp"
#include "shell/window_keeper.hpp"
#include "shell/window_look.hpp"

namespace vesperline::shell {
namespace {

constexpr std::string_view CLOSE_REQUESTED = "close-requested";

// The folder WebKit loads the program's extension of the web process from: "web-extension" beside
// the program in a build tree, else the one installed with it below the same prefix (the program
// in <prefix>/bin, the extension in <prefix>/lib/vesperline/web-extension), wherever that prefix
// is. Empty when neither is there: replies then go the ordinary way.
std::string extension_folder() {
  const GText program(g_file_read_link("/proc/self/exe", nullptr));
  if (!program) return {};
  const GText folder(g_path_get_dirname(program.get()));
  const GText beside(g_build_filename(folder.get(), "web-extension", nullptr));
  if (g_file_test(beside.get(), G_FILE_TEST_IS_DIR)) return beside.get();
  const GText prefix(g_path_get_dirname(folder.get()));
  const GText installed(g_build_filename(prefix.get(), VESPERLINE_INSTALLED_EXTENSION, nullptr));
  return g_file_test(installed.get(), G_FILE_TEST_IS_DIR) ? std::string(installed.get()) : std::string();
}

// The web view, made by WebKit alone.
WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, WebKitSettings* settings,
                            bool automation) {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "settings", settings, "is-controlled-by-automation", automation ? TRUE : FALSE,
                                      nullptr));
}

}  // namespace

// The signal handlers of window `main` and its web view, with the shell as their data.
struct Shell::WindowSignals {
  // The close button, like the menu's items, waits for the keys typed before it.
  static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Shell*>(data)->request_close();
    return TRUE;
  }

  static void destroyed(GtkWidget*, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    shell->keeper_.reset();
    shell->window_ = nullptr;
    shell->web_view_ = nullptr;
    shell->menu_bar_ = nullptr;
    shell->layout_ = nullptr;
    gtk_main_quit();
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_STARTED) return;
    auto* shell = static_cast<Shell*>(data);
    // A new document has no handlers until it says so, and finds the window in its own form
    // whatever the page before it (or the process that ended under it) had made of it.
    shell->bridge_->page_gone();
    if (shell->keeper_) shell->keeper_->give_back();
  }

  static void web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    shell->bridge_->page_gone();
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    shell->page_lost();
  }

  static void web_view_close(WebKitWebView*, gpointer data) { static_cast<Shell*>(data)->destroy_window(); }

  // The window is named as the page names the screen it shows, so that the desktop's window list
  // and a screen reader read the same name; a page without a title leaves the program's name.
  static void title_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    if (shell->window_ == nullptr) return;
    const gchar* title = webkit_web_view_get_title(view);
    const std::string fallback(shell->configuration_.window.title);
    gtk_window_set_title(shell->window_, title != nullptr && *title != '\0' ? title : fallback.c_str());
  }
};

void Shell::create_main_window() {
  web_context_ = GObjectRef<WebKitWebContext>(webkit_web_context_new());
  // Large replies reach the page through shared memory when the extension is loaded, and the
  // ordinary way when it is not.
  if (const std::string folder = extension_folder(); !folder.empty()) {
    webkit_web_context_set_web_extensions_directory(web_context_.get(), folder.c_str());
  }
  platform::apply_spell_checking(web_context_.get());
  register_document_scheme(web_context_.get(), configuration_);
  enable_automation(*this, web_context_.get());

  GObjectRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
  bridge_->connect(content.get());

  GObjectRef<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  choose_acceleration(settings.get());
#ifdef VESPERLINE_DEVELOPER_TOOLS
  webkit_settings_set_enable_developer_extras(settings.get(), TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
#endif

  web_view_ = new_web_view(web_context_.get(), content.get(), settings.get(), options_.automation);
  apply_navigation_policy(*this, web_view_);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(WindowSignals::load_changed), this);
  g_signal_connect(web_view_, "web-process-terminated", G_CALLBACK(WindowSignals::web_process_terminated), this);
  g_signal_connect(web_view_, "close", G_CALLBACK(WindowSignals::web_view_close), this);
  g_signal_connect(web_view_, "notify::title", G_CALLBACK(WindowSignals::title_changed), this);
  forward_dropped_files(web_view_);
  choose_files_for_fields(web_view_);
  keep_input_order(
      web_view_, content.get(), [this](std::function<void(CloseAnswer)> answer) { ask_to_wait(std::move(answer)); },
      [this] { destroy_window(); });

  const auto& settings_of_window = configuration_.window;
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(settings_of_window.title);
  gtk_window_set_title(window_, title.c_str());
  keeper_ = std::make_unique<WindowKeeper>(window_, settings_of_window);
  g_signal_connect(window_, "delete-event", G_CALLBACK(WindowSignals::delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(WindowSignals::destroyed), this);
  paint_before_page(window_, web_view_);
  set_program_icon();

  layout_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_end(GTK_BOX(layout_), GTK_WIDGET(web_view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), layout_);

  const std::string entry = document_url(configuration_, settings_of_window.entry);
  webkit_web_view_load_uri(web_view_, entry.c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

void Shell::install_menu_bar(GtkWidget* menu_bar, GtkAccelGroup* accelerators) {
  if (window_ == nullptr) return;
  if (menu_bar_ != nullptr) gtk_widget_destroy(menu_bar_);
  menu_bar_ = menu_bar;
  gtk_box_pack_start(GTK_BOX(layout_), menu_bar_, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(layout_), menu_bar_, 0);
  if (accelerators != nullptr) gtk_window_add_accel_group(window_, accelerators);
  gtk_widget_show_all(menu_bar_);
  keeper_->fit_menu_bar(menu_bar_);
}

void Shell::page_lost() {
  if (window_ == nullptr || web_view_ == nullptr) return;
  if (observer_) observer_->page_lost(close_pending_);
  // The page can no longer finish a close the user asked for: the window closes as asked.
  if (close_pending_) {
    destroy_window();
    return;
  }
  // The document comes back on its start screen, marked so that it tells the user what happened;
  // the notebook file holds everything up to the last save. Loaded once the web view has
  // finished with the ended process.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* shell = static_cast<Shell*>(data);
        if (shell->web_view_ == nullptr) return G_SOURCE_REMOVE;
        const std::string entry =
            document_url(shell->configuration_, fmt::format("{}?restarted", shell->configuration_.window.entry));
        webkit_web_view_load_uri(shell->web_view_, entry.c_str());
        return G_SOURCE_REMOVE;
      },
      this);
}

void Shell::request_close() {
  close_after_keys_given(web_view_, [this] { close_through_page(); });
}

void Shell::close_through_page() {
  if (window_ == nullptr) return;
  // A busy page is waited for, however long it takes: the input order asks the writer when it
  // has not answered for a long while.
  const bool page_answers = bridge_->events().listens(CLOSE_REQUESTED) && web_view_ != nullptr;
  if (observer_) observer_->close_requested(page_answers);
  if (!page_answers) {
    destroy_window();
    return;
  }
  close_pending_ = true;
  // The page closes the window with `destroy` once it has flushed its work; if nothing of it
  // handled the request after all, the window closes now. Once the page's handler has it, the
  // close is the page's, which may also keep the window (the writer chose to stay when its save
  // failed).
  emit(CLOSE_REQUESTED, nullptr, [this](int delivered) {
    if (delivered <= 0) {
      destroy_window();
    } else {
      close_taken(web_view_);
    }
  });
}

void Shell::ask_to_wait(std::function<void(CloseAnswer)> answer) {
  if (window_ == nullptr) return;
  if (observer_) {
    // A run watched by tests answers here what the writer would: "close", else wait.
    const auto answered = observer_->answer_dialog("not-responding", Json::object());
    const bool close = answered && answered->is_object() && answered->value("choose", Json()) == "close";
    answer(close ? CloseAnswer::close : CloseAnswer::wait);
    return;
  }
  const std::string product(configuration_.product_name);
  GtkWidget* question =
      gtk_message_dialog_new(window_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s is not responding", product.c_str());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(question),
      "The last words you typed are not saved yet. You can wait for %s to save them, or close it without them.",
      product.c_str());
  gtk_window_set_title(GTK_WINDOW(question), "Not Responding");
  GtkWidget* close = gtk_dialog_add_button(GTK_DIALOG(question), "_Close Without Saving", GTK_RESPONSE_REJECT);
  gtk_style_context_add_class(gtk_widget_get_style_context(close), "destructive-action");
  gtk_dialog_add_button(GTK_DIALOG(question), "_Wait", GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  // Closing the dialog without a choice waits, as Wait does.
  g_signal_connect_data(
      question, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
        const auto reply = *static_cast<std::function<void(CloseAnswer)>*>(data);
        gtk_widget_destroy(GTK_WIDGET(dialog));
        reply(response == GTK_RESPONSE_REJECT ? CloseAnswer::close : CloseAnswer::wait);
      }),
      new std::function<void(CloseAnswer)>(std::move(answer)),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void(CloseAnswer)>*>(data); },
      static_cast<GConnectFlags>(0));
  gtk_widget_show_all(question);
}

void Shell::destroy_window() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

}  // namespace vesperline::shell
