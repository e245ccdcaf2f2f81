#include "shell/menu_bar.hpp"
#include "shell/worker.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <webkit2/webkit2.h>

#include "lib/menu_items.hpp"
#include "shell/automation.hpp"
#include "shell/glib_ref.hpp"

namespace vesperline::shell {
namespace {

// The year of the build, for the About dialog's copyright line.
constexpr std::string_view BUILD_YEAR = std::string_view(__DATE__).substr(7, 4);

struct ItemData {
  Shell* shell;
  std::string id;
};

void item_chosen(GtkMenuItem*, gpointer data) {
  auto* item = static_cast<ItemData*>(data);
  item->shell->menu_event(item->id);
}

// A style item chosen: GTK has already flipped its mark, but the marks follow the book (the page
// sets them through set_notebook_menu), so the flip is undone and the choice only reaches the
// page. Choosing the ticked style again therefore leaves it ticked.
void style_chosen(GtkMenuItem* item, gpointer data) {
  auto* check = GTK_CHECK_MENU_ITEM(item);
  g_signal_handlers_block_by_func(item, reinterpret_cast<gpointer>(style_chosen), data);
  gtk_check_menu_item_set_active(check, gtk_check_menu_item_get_active(check) != FALSE ? FALSE : TRUE);
  g_signal_handlers_unblock_by_func(item, reinterpret_cast<gpointer>(style_chosen), data);
  item_chosen(item, data);
}

gulong connect_item(GtkWidget* item, Shell& shell, std::string_view id, GCallback chosen = G_CALLBACK(item_chosen)) {
  return g_signal_connect_data(item, "activate", chosen, new ItemData{&shell, std::string(id)},
                               [](gpointer data, GClosure*) { delete static_cast<ItemData*>(data); },
                               static_cast<GConnectFlags>(0));
}

// A standard item: acts natively through `action`, never reaches the page.
template <class Action>
GtkWidget* standard_item(const char* label, Action action, Shell& shell) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  struct Data {
    Shell* shell;
    Action action;
  };
  g_signal_connect_data(
      item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
        auto* d = static_cast<Data*>(data);
        d->action(*d->shell);
      }),
      new Data{&shell, action}, [](gpointer data, GClosure*) { delete static_cast<Data*>(data); },
      static_cast<GConnectFlags>(0));
  return item;
}

void add_accelerator(GtkWidget* item, GtkAccelGroup* group, guint key, GdkModifierType modifiers) {
  gtk_widget_add_accelerator(item, "activate", group, key, modifiers, GTK_ACCEL_VISIBLE);
}

// Shows a key beside an item without binding it: the key stays with the page's own editor.
void show_key(GtkWidget* item, guint key, GdkModifierType modifiers) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  if (GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, modifiers);
}

GtkWidget* plain_item(Shell& shell, const MenuItem& entry) {
  const std::string text(entry.label);
  GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
  connect_item(item, shell, entry.id);
  return item;
}

GtkWidget* submenu(const char* title, std::initializer_list<GtkWidget*> entries) {
  GtkWidget* menu = gtk_menu_new();
  for (GtkWidget* entry : entries) gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(title);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  return item;
}

GtkWidget* separator() { return gtk_separator_menu_item_new(); }

void show_about(Shell& shell) {
  const auto& configuration = shell.configuration();
  const std::string name(configuration.product_name);
  const std::string version(configuration.version);
  const std::string copyright = fmt::format("© {} Halvernook", BUILD_YEAR);
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), shell.window());
  gtk_window_set_modal(GTK_WINDOW(about), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(about), TRUE);
  gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about), name.c_str());
  gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), version.c_str());
  gtk_about_dialog_set_copyright(GTK_ABOUT_DIALOG(about), copyright.c_str());
  gtk_about_dialog_set_logo_icon_name(GTK_ABOUT_DIALOG(about), nullptr);
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  // Shown as built: show_all would also show the empty Credits and License pages' buttons.
  gtk_window_present(GTK_WINDOW(about));
}

void edit(Shell& shell, const char* command) {
  if (shell.web_view() != nullptr) webkit_web_view_execute_editing_command(shell.web_view(), command);
}

// A style check item of the Notebook menu, as the host changes it.
class StyleItem final : public MenuCheckItem {
 public:
  StyleItem(Shell& shell, GtkWidget* widget, gulong chosen_handler)
      : shell_(shell), widget_(widget), chosen_handler_(chosen_handler) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  ~StyleItem() override {
    if (widget_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  StyleItem(const StyleItem&) = delete;
  StyleItem& operator=(const StyleItem&) = delete;

  // The marks are set by a command on the command thread; the widgets change on the main thread.
  Result<void> set_enabled(bool enabled) override {
    Result<void> result;
    run_on_main([&] {
      if (widget_ == nullptr) {
        result = fail("the menu item no longer exists");
        return;
      }
      gtk_widget_set_sensitive(widget_, enabled ? TRUE : FALSE);
      changed();
    });
    return result;
  }

  Result<void> set_checked(bool checked) override {
    Result<void> result;
    run_on_main([&] {
      if (widget_ == nullptr) {
        result = fail("the menu item no longer exists");
        return;
      }
      // Setting the mark activates the item; that is no choice of the user's.
      g_signal_handler_block(widget_, chosen_handler_);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), checked ? TRUE : FALSE);
      g_signal_handler_unblock(widget_, chosen_handler_);
      changed();
    });
    return result;
  }

  GtkWidget* widget() const { return widget_; }

 private:
  void changed();

  Shell& shell_;
  GtkWidget* widget_;
  gulong chosen_handler_;
};

// The style items live as long as the process; the menu owns their widgets.
std::vector<std::unique_ptr<StyleItem>>& style_items() {
  static std::vector<std::unique_ptr<StyleItem>> items;
  return items;
}

// Under test: the marks of the style items as the widgets show them, recorded after every change.
void write_menu_probe(const Shell& shell) {
  if (!watched_by_tests(shell.options())) return;
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : style_items()) {
    GtkWidget* widget = item->widget();
    if (widget == nullptr) continue;
    items.push_back({{"label", gtk_menu_item_get_label(GTK_MENU_ITEM(widget))},
                     {"enabled", gtk_widget_get_sensitive(widget) != FALSE},
                     {"checked", gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) != FALSE}});
  }
  record_menu_for_tests(shell, items);
}

void StyleItem::changed() { write_menu_probe(shell_); }

}  // namespace

Result<std::pair<std::string, MenuCheckItem*>> style_menu_item(Shell& shell, std::string_view style_id,
                                                              std::string_view label, GtkWidget*& widget) {
  const std::string text(label);
  widget = gtk_check_menu_item_new_with_label(text.c_str());
  if (widget == nullptr) return fail(fmt::format("cannot create the menu item {}", label));
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), style_id == "notebook" ? TRUE : FALSE);
  gtk_widget_set_sensitive(widget, FALSE);
  const gulong handler = connect_item(widget, shell, style_item_id(style_id), G_CALLBACK(style_chosen));
  auto& items = style_items();
  items.push_back(std::make_unique<StyleItem>(shell, widget, handler));
  return std::pair<std::string, MenuCheckItem*>{std::string(style_id), items.back().get()};
}

Result<GtkWidget*> build_notebook_menu(Shell& shell) {
  NotebookMenu pairs;
  GtkWidget* menu = gtk_menu_new();
  for (const auto& style : NOTEBOOK_STYLES) {
    GtkWidget* widget = nullptr;
    auto pair = style_menu_item(shell, style.id, style.label, widget);
    if (!pair) return fail(pair.error());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    pairs.push_back(std::move(*pair));
  }
  GtkWidget* item = gtk_menu_item_new_with_mnemonic("_Notebook");
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  shell.context().notebook_menu = std::move(pairs);
  write_menu_probe(shell);
  return item;
}

Result<void> build_menu(Shell& shell) {
  if (shell.window() == nullptr) return fail("window main does not exist");
  GObjectRef<GtkAccelGroup> accelerators(gtk_accel_group_new());
  GtkAccelGroup* keys = accelerators.get();
  const auto control = GDK_CONTROL_MASK;
  const auto control_shift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  const std::string product(shell.configuration().product_name);

  // 1. The application submenu. Hide Others and Show All have no meaning on a Linux desktop.
  const std::string about_label = fmt::format("About {}", product);
  const std::string hide_label = fmt::format("Hide {}", product);
  const std::string quit_label = fmt::format("Quit {}", product);
  GtkWidget* quit = standard_item(quit_label.c_str(), [](Shell& s) { s.request_close(); }, shell);
  add_accelerator(quit, keys, GDK_KEY_q, control);
  GtkWidget* application = submenu(
      product.c_str(),
      {standard_item(about_label.c_str(), show_about, shell), separator(),
       standard_item(hide_label.c_str(), [](Shell& s) { if (s.window() != nullptr) gtk_window_iconify(s.window()); }, shell),
       separator(), quit});

  // 2. File.
  GtkWidget* new_notebook = plain_item(shell, NEW_NOTEBOOK_ITEM);
  add_accelerator(new_notebook, keys, GDK_KEY_n, control);
  GtkWidget* open_notebook = plain_item(shell, OPEN_NOTEBOOK_ITEM);
  add_accelerator(open_notebook, keys, GDK_KEY_o, control);
  GtkWidget* your_notebooks = plain_item(shell, YOUR_NOTEBOOKS_ITEM);
  add_accelerator(your_notebooks, keys, GDK_KEY_o, control_shift);
  GtkWidget* save = plain_item(shell, SAVE_ITEM);
  add_accelerator(save, keys, GDK_KEY_s, control);
  // Close Window closes as the window's close button does, through the page's close request.
  GtkWidget* close_window = standard_item("_Close Window", [](Shell& s) { s.request_close(); }, shell);
  add_accelerator(close_window, keys, GDK_KEY_w, control);
  GtkWidget* file = submenu("_File", {new_notebook, open_notebook, your_notebooks, separator(), save,
                                      plain_item(shell, SHOW_IN_FINDER_ITEM), separator(),
                                      plain_item(shell, SHOW_YOUR_WORK_ITEM), separator(),
                                      close_window});

  // 3. Edit: acts on the page's focused field. The keys are only shown, not bound, so the page's
  // own editor keeps them (its undo history, its paste handling).
  struct EditEntry {
    const char* label;
    const char* command;
    guint key;
    GdkModifierType modifiers;
  };
  const std::array<EditEntry, 6> edits = {{
      {"_Undo", WEBKIT_EDITING_COMMAND_UNDO, GDK_KEY_z, control},
      {"_Redo", WEBKIT_EDITING_COMMAND_REDO, GDK_KEY_z, control_shift},
      {"Cu_t", WEBKIT_EDITING_COMMAND_CUT, GDK_KEY_x, control},
      {"_Copy", WEBKIT_EDITING_COMMAND_COPY, GDK_KEY_c, control},
      {"_Paste", WEBKIT_EDITING_COMMAND_PASTE, GDK_KEY_v, control},
      {"Select _All", WEBKIT_EDITING_COMMAND_SELECT_ALL, GDK_KEY_a, control},
  }};
  std::vector<GtkWidget*> edit_items;
  for (const auto& entry : edits) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(entry.label);
    g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* menu_item, gpointer data) {
                       auto* target = static_cast<Shell*>(data);
                       edit(*target, static_cast<const char*>(g_object_get_data(G_OBJECT(menu_item), "command")));
                     }),
                     &shell);
    g_object_set_data(G_OBJECT(item), "command", const_cast<char*>(entry.command));
    show_key(item, entry.key, entry.modifiers);
    edit_items.push_back(item);
  }
  GtkWidget* edit_menu = submenu("_Edit", {edit_items[0], edit_items[1], separator(), edit_items[2], edit_items[3],
                                           edit_items[4], edit_items[5]});

  // 4. Notebook.
  auto notebook = build_notebook_menu(shell);
  if (!notebook) return fail(notebook.error());

  // 5. Window.
  GtkWidget* full_screen = standard_item(
      "Toggle _Full Screen",
      [](Shell& s) {
        if (s.window() == nullptr) return;
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(s.window()));
        const bool full = surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        if (full) {
          gtk_window_unfullscreen(s.window());
        } else {
          gtk_window_fullscreen(s.window());
        }
      },
      shell);
  add_accelerator(full_screen, keys, GDK_KEY_F11, static_cast<GdkModifierType>(0));
  GtkWidget* window_menu = submenu(
      "_Window",
      {standard_item("_Minimize", [](Shell& s) { if (s.window() != nullptr) gtk_window_iconify(s.window()); }, shell),
       full_screen});

  // 6. Help.
  GtkWidget* help = submenu("_Help", {plain_item(shell, SEND_FEEDBACK_ITEM)});

  GtkWidget* bar = gtk_menu_bar_new();
  for (GtkWidget* entry : {application, file, edit_menu, *notebook, window_menu, help}) {
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), entry);
  }
  shell.install_menu_bar(bar, keys);
  return {};
}

void on_menu_event(Shell& shell, std::string_view id) {
  if (id == EXIT_ITEM_ID) {
    shell.request_close();
    return;
  }
  shell.emit("menu", Json(std::string(id)));
}

}  // namespace vesperline::shell
