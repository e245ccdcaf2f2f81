#include "shell/menu_bar.hpp"
#include "shell/worker.hpp"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <webkit2/webkit2.h>

#include "lib/menu_items.hpp"
#include "shell/glib_ref.hpp"
#include "shell/input_order.hpp"
#include "shell/shell_observer.hpp"

namespace vesperline::shell {
namespace {

// The title of the Notebook submenu, which is built from the notebook styles.
constexpr std::string_view NOTEBOOK_TITLE = "_Notebook";

// The year of the build, for the About dialog's copyright line.
constexpr std::string_view BUILD_YEAR = std::string_view(__DATE__).substr(7, 4);

struct ItemData {
  Shell* shell;
  std::string id;
};

// Every item acts once the keys typed before it have reached the page (input_order.hpp): a
// shortcut is taken by the window before the web view sees it, and would otherwise overtake them.
void item_chosen(GtkMenuItem*, gpointer data) {
  auto* item = static_cast<ItemData*>(data);
  after_keys_given(item->shell->web_view(), [shell = item->shell, id = item->id] { shell->menu_event(id); });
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
  return g_signal_connect_data(
      item, "activate", chosen, new ItemData{&shell, std::string(id)},
      [](gpointer data, GClosure*) { delete static_cast<ItemData*>(data); }, static_cast<GConnectFlags>(0));
}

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

void close_window(Shell& shell) { shell.request_close(); }

void minimize(Shell& shell) {
  if (shell.window() != nullptr) gtk_window_iconify(shell.window());
}

void toggle_full_screen(Shell& shell) {
  if (shell.window() == nullptr) return;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(shell.window()));
  const bool full = surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (full) {
    gtk_window_unfullscreen(shell.window());
  } else {
    gtk_window_fullscreen(shell.window());
  }
}

// A key beside an item.
struct Key {
  guint key = 0;
  GdkModifierType modifiers = static_cast<GdkModifierType>(0);
};

constexpr auto CONTROL = GDK_CONTROL_MASK;
constexpr auto CONTROL_SHIFT = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

// One entry of a submenu.
struct Entry {
  enum class Kind { separator, program, native, edit };
  Kind kind = Kind::separator;
  // A program item: its id reaches the page as the event "menu"; it is labelled with its label.
  const MenuItem* item = nullptr;
  // A native item: acts through `action` and never reaches the page. Its label is a mnemonic in
  // which "{}" stands for the product's name.
  std::string_view label;
  void (*action)(Shell&) = nullptr;
  // An Edit item: runs the web view's editing command `command` on the page's focused field.
  const char* command = nullptr;
  // The key that chooses the item (program and native items); an Edit item's key is only shown
  // beside it, not bound, so the page's own editor keeps it (its undo history, its paste handling).
  Key key;
};

constexpr Entry SEPARATOR{};
constexpr Entry program(const MenuItem& item, Key key = {}) {
  return Entry{Entry::Kind::program, &item, {}, nullptr, nullptr, key};
}
constexpr Entry native(std::string_view label, void (*action)(Shell&), Key key = {}) {
  return Entry{Entry::Kind::native, nullptr, label, action, nullptr, key};
}
constexpr Entry edit(std::string_view label, const char* command, Key key) {
  return Entry{Entry::Kind::edit, nullptr, label, nullptr, command, key};
}

// The application submenu. Hide Others and Show All have no meaning on a Linux desktop.
constexpr std::array APPLICATION_ENTRIES = {
    native("About {}", show_about),
    SEPARATOR,
    native("Hide {}", minimize),
    SEPARATOR,
    native("Quit {}", close_window, {GDK_KEY_q, CONTROL}),
};

// Close Window closes as the window's close button does, through the page's close request.
constexpr std::array FILE_ENTRIES = {
    program(NEW_NOTEBOOK_ITEM, {GDK_KEY_n, CONTROL}),
    program(OPEN_NOTEBOOK_ITEM, {GDK_KEY_o, CONTROL}),
    program(YOUR_NOTEBOOKS_ITEM, {GDK_KEY_o, CONTROL_SHIFT}),
    SEPARATOR,
    program(SAVE_ITEM, {GDK_KEY_s, CONTROL}),
    program(SHOW_IN_FINDER_ITEM),
    SEPARATOR,
    program(SHOW_YOUR_WORK_ITEM),
    SEPARATOR,
    native("_Close Window", close_window, {GDK_KEY_w, CONTROL}),
};

constexpr std::array EDIT_ENTRIES = {
    edit("_Undo", WEBKIT_EDITING_COMMAND_UNDO, {GDK_KEY_z, CONTROL}),
    edit("_Redo", WEBKIT_EDITING_COMMAND_REDO, {GDK_KEY_z, CONTROL_SHIFT}),
    SEPARATOR,
    edit("Cu_t", WEBKIT_EDITING_COMMAND_CUT, {GDK_KEY_x, CONTROL}),
    edit("_Copy", WEBKIT_EDITING_COMMAND_COPY, {GDK_KEY_c, CONTROL}),
    edit("_Paste", WEBKIT_EDITING_COMMAND_PASTE, {GDK_KEY_v, CONTROL}),
    edit("Select _All", WEBKIT_EDITING_COMMAND_SELECT_ALL, {GDK_KEY_a, CONTROL}),
};

constexpr std::array WINDOW_ENTRIES = {
    native("_Minimize", minimize),
    native("Toggle _Full Screen", toggle_full_screen, {GDK_KEY_F11, {}}),
};

constexpr std::array HELP_ENTRIES = {program(SEND_FEEDBACK_ITEM)};

// A submenu of the bar: its mnemonic title ("{}" stands for the product's name) and entries; the
// Notebook submenu is built from the notebook styles instead.
struct Submenu {
  std::string_view title;
  std::span<const Entry> entries;
  bool notebook_styles = false;
};

// The menu bar, from left to right.
constexpr std::array MENU_BAR = {
    Submenu{"{}", APPLICATION_ENTRIES}, Submenu{"_File", FILE_ENTRIES},     Submenu{"_Edit", EDIT_ENTRIES},
    Submenu{NOTEBOOK_TITLE, {}, true},  Submenu{"_Window", WINDOW_ENTRIES}, Submenu{"_Help", HELP_ENTRIES},
};

// A native or Edit item chosen: the shell is the handler's data, the entry the item's.
constexpr const char* ENTRY_KEY = "vesperline-entry";

void entry_chosen(GtkMenuItem* item, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  const auto* entry = static_cast<const Entry*>(g_object_get_data(G_OBJECT(item), ENTRY_KEY));
  // The window's close takes its own place behind the keys (Shell::request_close).
  if (entry->action == close_window) {
    close_window(shell);
    return;
  }
  after_keys_given(shell.web_view(), [&shell, entry] {
    if (entry->kind == Entry::Kind::native) {
      entry->action(shell);
    } else if (shell.web_view() != nullptr) {
      webkit_web_view_execute_editing_command(shell.web_view(), entry->command);
    }
  });
}

GtkWidget* menu_entry(Shell& shell, const Entry& entry, std::string_view product, GtkAccelGroup* keys) {
  if (entry.kind == Entry::Kind::separator) return gtk_separator_menu_item_new();
  GtkWidget* item = nullptr;
  if (entry.kind == Entry::Kind::program) {
    const std::string label(entry.item->label);
    item = gtk_menu_item_new_with_label(label.c_str());
    connect_item(item, shell, entry.item->id);
  } else {
    const std::string label = fmt::format(fmt::runtime(entry.label), product);
    item = gtk_menu_item_new_with_mnemonic(label.c_str());
    g_object_set_data(G_OBJECT(item), ENTRY_KEY, const_cast<Entry*>(&entry));
    g_signal_connect(item, "activate", G_CALLBACK(entry_chosen), &shell);
  }
  if (entry.key.key == 0) return item;
  if (entry.kind != Entry::Kind::edit) {
    gtk_widget_add_accelerator(item, "activate", keys, entry.key.key, entry.key.modifiers, GTK_ACCEL_VISIBLE);
  } else if (GtkWidget* shown = gtk_bin_get_child(GTK_BIN(item)); GTK_IS_ACCEL_LABEL(shown)) {
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(shown), entry.key.key, entry.key.modifiers);
  }
  return item;
}

GtkWidget* submenu_item(Shell& shell, const Submenu& submenu, std::string_view product, GtkAccelGroup* keys) {
  GtkWidget* menu = gtk_menu_new();
  for (const Entry& entry : submenu.entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), menu_entry(shell, entry, product, keys));
  }
  const std::string title = fmt::format(fmt::runtime(submenu.title), product);
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(title.c_str());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  return item;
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
    return change([&] { gtk_widget_set_sensitive(widget_, enabled ? TRUE : FALSE); });
  }

  Result<void> set_checked(bool checked) override {
    return change([&] {
      // Setting the mark activates the item; that is no choice of the user's.
      g_signal_handler_block(widget_, chosen_handler_);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), checked ? TRUE : FALSE);
      g_signal_handler_unblock(widget_, chosen_handler_);
    });
  }

  GtkWidget* widget() const { return widget_; }

 private:
  // Runs `apply` on the main thread while the widget still exists, then records the marks.
  template <typename Apply>
  Result<void> change(const Apply& apply) {
    Result<void> result;
    run_on_main([&] {
      if (widget_ == nullptr) {
        result = fail("the menu item no longer exists");
        return;
      }
      apply();
      changed();
    });
    return result;
  }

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
  ShellObserver* observer = shell.observer();
  if (observer == nullptr) return;
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : style_items()) {
    GtkWidget* widget = item->widget();
    if (widget == nullptr) continue;
    items.push_back({{"label", gtk_menu_item_get_label(GTK_MENU_ITEM(widget))},
                     {"enabled", gtk_widget_get_sensitive(widget) != FALSE},
                     {"checked", gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) != FALSE}});
  }
  observer->menu_marks(items);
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
  const std::string title(NOTEBOOK_TITLE);
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(title.c_str());
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  shell.context().notebook_menu = std::move(pairs);
  write_menu_probe(shell);
  return item;
}

Result<void> build_menu(Shell& shell) {
  if (shell.window() == nullptr) return fail("window main does not exist");
  GObjectRef<GtkAccelGroup> accelerators(gtk_accel_group_new());
  const std::string product(shell.configuration().product_name);
  GtkWidget* bar = GTK_WIDGET(g_object_ref_sink(gtk_menu_bar_new()));
  for (const Submenu& submenu : MENU_BAR) {
    auto item = submenu.notebook_styles ? build_notebook_menu(shell)
                                        : Result<GtkWidget*>(submenu_item(shell, submenu, product, accelerators.get()));
    if (!item) {
      // Nothing is installed.
      gtk_widget_destroy(bar);
      g_object_unref(bar);
      return fail(item.error());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), *item);
  }
  shell.install_menu_bar(bar, accelerators.get());
  g_object_unref(bar);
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
