// The dialog plug-in: native open and save dialogs (GtkFileChooserNative, the desktop's portal
// where there is one). In a run watched by tests the observer answers them instead (shell_observer.hpp).
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/ascii.hpp"
#include "base/invalid_args.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_title.hpp"
#include "shell/glib_ref.hpp"
#include "shell/save_path.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {
namespace {

namespace fs = std::filesystem;

// One filter the page asked for: its shown name and its extensions given without the dot, with "*"
// standing for any file name (see pattern_for).
struct Filter {
  std::string name;
  std::vector<std::string> extensions;
};

// Every field stays off or empty when the page leaves it out or gives a value of the wrong kind.
struct DialogOptions {
  bool multiple = false;
  bool directory = false;
  std::string title;
  std::string default_path;
  std::vector<Filter> filters;
};

Result<DialogOptions> read_options(const Json& args, std::string_view command) {
  DialogOptions options;
  const Json empty = Json::object();
  // A missing or non-object `options` reads as an empty object, so a call without options shows a
  // plain dialog.
  const Json& given =
      args.is_object() && args.contains("options") && args["options"].is_object() ? args["options"] : empty;
  const auto text = [&](const char* key) -> std::string {
    return given.contains(key) && given[key].is_string() ? given[key].get<std::string>() : std::string();
  };
  options.multiple = given.contains("multiple") && given["multiple"].is_boolean() && given["multiple"].get<bool>();
  options.directory = given.contains("directory") && given["directory"].is_boolean() && given["directory"].get<bool>();
  options.title = text("title");
  options.default_path = text("defaultPath");
  // Only `filters` is strict: absent or null means no filters and anything but a list is an error,
  // while malformed entries inside the list are kept loosely rather than refused.
  if (given.contains("filters") && !given["filters"].is_null()) {
    if (!given["filters"].is_array()) {
      return fail(invalid_args_text(command, "options", "`filters` must be a list"));
    }
    for (const auto& entry : given["filters"]) {
      Filter filter;
      // An entry without a text name keeps an empty name; an entry without extensions is still
      // added, with no patterns.
      if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) filter.name = entry["name"];
      if (entry.is_object() && entry.contains("extensions") && entry["extensions"].is_array()) {
        for (const auto& extension : entry["extensions"]) {
          if (extension.is_string()) filter.extensions.push_back(extension.get<std::string>());
        }
      }
      options.filters.push_back(std::move(filter));
    }
  }
  return options;
}

// The extensions that a save gives a typed name: those of the dialog's filter when it has one.
std::vector<std::string> save_extensions(const DialogOptions& options) {
  // With two or more filters nothing records which one was meant, so no extension is added; a
  // single filter {extensions: ["vesperline"]} gives ["vesperline"].
  return options.filters.size() == 1 ? options.filters.front().extensions : std::vector<std::string>{};
}

// The dialog's title: the page's, else one that says what the dialog is for.
std::string title_of(const DialogOptions& options, DialogKind kind) {
  if (!options.title.empty()) return options.title;
  // The fallback title is built from the extensions of all filters together, and a directory
  // request makes it a folder title whatever kind was passed.
  std::vector<std::string> extensions;
  for (const auto& filter : options.filters)
    extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
  return dialog_title(options.directory ? DialogKind::folder : kind, extensions);
}

// "vesperline" → "*.[vV][eE]…", so the filter matches whatever the letter case of a file name.
std::string pattern_for(std::string_view extension) {
  // A bare "*" stays a plain wildcard rather than "*.*", so it also matches names without a dot.
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    const char lower = ascii_lower(c);
    const char upper = ascii_upper(c);
    // Characters without case, such as digits, are copied as they are; "v2" becomes "*.[vV]2".
    if (lower == upper) {
      pattern += c;
    } else {
      pattern += fmt::format("[{}{}]", lower, upper);
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const DialogOptions& options) {
  for (const auto& filter : options.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtk_filter, pattern_for(extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

void open_dialog(Shell& shell, const Json& args, Reply reply) {
  auto options = read_options(args, "open");
  // Options are read before the observer is asked, so malformed filters are refused in an observed
  // run too; the observer's `choose` value, null when absent, goes to the page unchanged.
  if (!options) return reply(fail(options.error()));
  if (ShellObserver* observer = shell.observer()) {
    const auto answer = observer->answer_dialog("open", args);
    if (!answer) return reply(fail(answer.error()));
    reply(answer->value("choose", Json(nullptr)));
    return;
  }
  const auto action = options->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = title_of(*options, DialogKind::open);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.c_str(), shell.window(), action, "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, options->multiple ? TRUE : FALSE);
  add_filters(chooser, *options);
  // A default path that is an existing directory opens the chooser there; anything else, including
  // a path that does not exist, is preselected as a file.
  if (!options->default_path.empty()) {
    std::error_code error;
    if (fs::is_directory(options->default_path, error)) {
      gtk_file_chooser_set_current_folder(chooser, options->default_path.c_str());
    } else {
      gtk_file_chooser_set_filename(chooser, options->default_path.c_str());
    }
  }
  struct Pending {
    Reply reply;
    bool multiple;
  };
  // Owned from here on by the response handler, which frees it after replying.
  auto* pending = new Pending{std::move(reply), options->multiple};
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, int response, gpointer data) {
                     std::unique_ptr<Pending> done(static_cast<Pending*>(data));
                     // The dialog's own reference, taken at its creation, ends with its answer.
                     GObjectRef<GtkNativeDialog> dialog(native);
                     // Cancel, closing the dialog and an accept with no files all answer null;
                     // otherwise a single-choice call gets the first path and a multiple one the
                     // whole list.
                     Json answer = nullptr;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
                       Json paths = Json::array();
                       for (GSList* name = names; name != nullptr; name = name->next) {
                         paths.push_back(static_cast<char*>(name->data));
                       }
                       g_slist_free_full(names, g_free);
                       if (!paths.empty()) answer = done->multiple ? paths : paths.front();
                     }
                     done->reply(std::move(answer));
                   }),
                   pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// One save dialog from showing to its answer; may show the chooser again when the user declines
// to replace a file.
struct SaveDialog {
  Shell& shell;
  DialogOptions options;
  Reply reply;
  // folder and name set where a showing of the chooser starts: taken from defaultPath at first,
  // then from the path the user declined to replace.
  std::string folder;
  std::string name;

  // May run several times for one SaveDialog; each showing creates a new chooser whose response
  // handler points back at this object, which deletes itself once it has replied.
  void show();
  void chosen(std::string path);
  void confirm_replace(const std::string& path);
};

void SaveDialog::show() {
  const std::string title = title_of(options, DialogKind::save);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), shell.window(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // GTK would only see the typed name; the replace question is asked about the final path.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  add_filters(chooser, options);
  if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, int response, gpointer data) {
                     auto* save = static_cast<SaveDialog*>(data);
                     std::string path;
                     {
                       // The chooser's reference ends within this inner scope, so the chooser is
                       // released before chosen shows another one or deletes this object.
                       GObjectRef<GtkNativeDialog> dialog(native);
                       if (response == GTK_RESPONSE_ACCEPT) {
                         GText chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native)));
                         if (chosen) path = chosen.get();
                       }
                     }
                     save->chosen(std::move(path));
                   }),
                   this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void SaveDialog::chosen(std::string path) {
  // An empty path means the user cancelled or GTK gave no file name, and the page gets null.
  if (path.empty()) {
    reply(nullptr);
    delete this;
    return;
  }
  // The path that is checked for an existing file and returned is the final one, with the filter's
  // extension applied.
  path = with_filter_extension(std::move(path), save_extensions(options));
  std::error_code error;
  // A failed existence check counts as no file, so the path is returned without asking.
  if (fs::exists(path, error)) {
    confirm_replace(path);
    return;
  }
  reply(Json(path));
  delete this;
}

void SaveDialog::confirm_replace(const std::string& path) {
  const fs::path target(path);
  // Splitting the path lets a reshown chooser start in the same folder with the same name, and
  // gives an accepted question its answer's path.
  folder = target.parent_path().string();
  name = target.filename().string();
  GtkWidget* question = gtk_message_dialog_new(
      shell.window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "A file named “%s” already exists. Do you want to replace it?",
      name.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question),
                                           "The file already exists in “%s”. Replacing it will overwrite its contents.",
                                           folder.c_str());
  gtk_window_set_title(GTK_WINDOW(question), "Replace File");
  gtk_dialog_add_button(GTK_DIALOG(question), "_Cancel", GTK_RESPONSE_CANCEL);
  GtkWidget* replace = gtk_dialog_add_button(GTK_DIALOG(question), "_Replace", GTK_RESPONSE_ACCEPT);
  gtk_style_context_add_class(gtk_widget_get_style_context(replace), "destructive-action");
  // Cancel is the default response, so pressing Enter keeps the existing file.
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
  g_signal_connect(question, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
                     auto* save = static_cast<SaveDialog*>(data);
                     // The question is destroyed first, because the steps below either show a new
                     // chooser or delete this object.
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     if (response == GTK_RESPONSE_ACCEPT) {
                       save->reply(Json((fs::path(save->folder) / save->name).string()));
                       delete save;
                     } else {
                       // Back to the chooser with the same name, to pick another.
                       save->show();
                     }
                   }),
                   this);
  gtk_widget_show_all(question);
}

void save_dialog(Shell& shell, const Json& args, Reply reply) {
  auto options = read_options(args, "save");
  if (!options) return reply(fail(options.error()));
  // An observed run answers from `choose` and `replace`: a non-text choice is a cancel, and an
  // existing file without replace set to true answers null instead of asking again.
  if (ShellObserver* observer = shell.observer()) {
    const auto answer = observer->answer_dialog("save", args);
    if (!answer) return reply(fail(answer.error()));
    const Json choose = answer->value("choose", Json(nullptr));
    if (!choose.is_string()) return reply(nullptr);
    const std::string path = with_filter_extension(choose.get<std::string>(), save_extensions(*options));
    std::error_code error;
    const bool replace = answer->value("replace", false);
    reply(fs::exists(path, error) && !replace ? Json(nullptr) : Json(path));
    return;
  }
  // Heap-allocated because it outlives this call through the chooser's handlers; it deletes itself
  // when it replies.
  auto* save = new SaveDialog{shell, std::move(*options), std::move(reply), {}, {}};
  const std::string& given = save->options.default_path;
  if (!given.empty()) {
    std::error_code error;
    const fs::path path(given);
    // A defaultPath naming a directory sets only the folder; otherwise its last part becomes the
    // proposed name, and its parent becomes the folder when that parent is an existing directory.
    if (fs::is_directory(path, error)) {
      save->folder = given;
    } else {
      if (path.has_parent_path() && fs::is_directory(path.parent_path(), error))
        save->folder = path.parent_path().string();
      save->name = path.filename().string();
    }
  }
  save->show();
}

}  // namespace

CommandFamily dialog_commands() {
  // An unknown command returns false without touching reply, so CommandRoutes::run_shell gives the
  // refusal.
  return [](Shell& shell, std::string_view command, const Json& args, Reply& reply) {
    if (command == "open") {
      open_dialog(shell, args, std::move(reply));
    } else if (command == "save") {
      save_dialog(shell, args, std::move(reply));
    } else {
      return false;
    }
    return true;
  };
}

}  // namespace vesperline::shell
