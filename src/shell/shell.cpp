#include "shell/shell.hpp"

#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "lib/permissions.hpp"
#include "platform/spell_checking.hpp"
#include "shell/bridge_script.hpp"
#include "shell/commands.hpp"
#include "shell/file_drop.hpp"
#include "shell/web_document.hpp"
#include "shell/window_fit.hpp"
#include "shell/window_look.hpp"

namespace vesperline::shell {
namespace {

constexpr std::string_view CLOSE_REQUESTED = "close-requested";

// Holds a pending reply of the web view and its JavaScript context until it is answered.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  bool answered = false;

  PendingReply(WebKitScriptMessageReply* r, JSCContext* context)
      : reply(webkit_script_message_reply_ref(r)), js(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    if (!answered) webkit_script_message_reply_return_error_message(reply, "the call was dropped");
    g_object_unref(js);
    webkit_script_message_reply_unref(reply);
  }
  void send(const Result<std::string>& answer) {
    if (answered) return;
    answered = true;
    if (answer) {
      JSCValue* value = jsc_value_new_string(js, answer->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
    }
  }
};

bool has_removed_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
      return true;
#ifndef VESPERLINE_DEVELOPER_TOOLS
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return true;
#endif
    default:
      return false;
  }
}

}  // namespace

// The GTK and WebKit signal handlers, with the shell as their data.
struct Shell::Callbacks {
  static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Shell*>(data)->request_close();
    return TRUE;
  }

  static void destroyed(GtkWidget*, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    shell->window_ = nullptr;
    shell->web_view_ = nullptr;
    shell->menu_bar_ = nullptr;
    shell->layout_ = nullptr;
    gtk_main_quit();
  }

  static gboolean message_with_reply(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer data) {
    static_cast<Shell*>(data)->handle_message(message, reply);
    return TRUE;
  }

  static void first_frame(WebKitUserContentManager*, gpointer, gpointer) {
    std::printf("first-frame %lld\n", static_cast<long long>(g_get_monotonic_time()));
    std::fflush(stdout);
  }

  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
    const auto* shell = static_cast<Shell*>(data);
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string_view target = uri != nullptr ? uri : "";
        // The page never leaves the program's own document; outside links go to the system's
        // handler through the link rule of the bridge script.
        if (is_document_url(shell->configuration_, target) || target == "about:blank") {
          webkit_policy_decision_use(decision);
        } else {
          webkit_policy_decision_ignore(decision);
        }
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
      default:
        return FALSE;
    }
  }

  // window.open and links into a new window create no window.
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    GList* items = webkit_context_menu_get_items(menu);
    GList* removed = nullptr;
    for (GList* item = items; item != nullptr; item = item->next) {
      auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
      if (has_removed_action(webkit_context_menu_item_get_stock_action(entry))) removed = g_list_prepend(removed, entry);
    }
    for (GList* item = removed; item != nullptr; item = item->next) {
      webkit_context_menu_remove(menu, WEBKIT_CONTEXT_MENU_ITEM(item->data));
    }
    g_list_free(removed);
    // Drop separators left at either end or doubled by the removals.
    bool previous_was_separator = true;
    GList* separators = nullptr;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
      const bool separator = webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(item->data));
      if (separator && (previous_was_separator || item->next == nullptr)) separators = g_list_prepend(separators, item->data);
      previous_was_separator = separator;
    }
    for (GList* item = separators; item != nullptr; item = item->next) {
      webkit_context_menu_remove(menu, WEBKIT_CONTEXT_MENU_ITEM(item->data));
    }
    g_list_free(separators);
    return webkit_context_menu_get_n_items(menu) == 0;
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // A new document has no handlers until it says so.
    if (event == WEBKIT_LOAD_STARTED) static_cast<Shell*>(data)->listened_.clear();
  }

  static void web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    shell->listened_.clear();
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    shell->page_lost();
  }

  static void web_view_close(WebKitWebView*, gpointer data) { static_cast<Shell*>(data)->destroy_window(); }

  static WebKitWebView* automation_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<Shell*>(data)->web_view_;
  }

  static void automation_will_close(WebKitAutomationSession*, gpointer data) {
    static_cast<Shell*>(data)->destroy_window();
  }

  static void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* shell = static_cast<Shell*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "vesperline");
    webkit_application_info_set_version(info, 0, 6, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(automation_web_view), shell);
    g_signal_connect(session, "will-close", G_CALLBACK(automation_will_close), shell);
  }
};

Shell::Shell(const Configuration& configuration, const LaunchOptions& options, AppContext& context)
    : configuration_(configuration), options_(options), context_(context) {
  g_autofree char* uuid = g_uuid_string_random();
  token_ = uuid;
}

Shell::~Shell() {
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
  if (web_context_ != nullptr) g_object_unref(web_context_);
}

void Shell::create_main_window() {
  web_context_ = webkit_web_context_new();
  platform::apply_spell_checking(web_context_);
  register_document_scheme(web_context_, configuration_);
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(Callbacks::automation_started), this);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string channel(BRIDGE_CHANNEL);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, channel.c_str(), nullptr);
  const std::string signal = "script-message-with-reply-received::" + channel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(Callbacks::message_with_reply), this);
  const std::string script = bridge_script(token_);
  WebKitUserScript* bridge = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  if (options_.report_first_frame) {
    webkit_user_content_manager_register_script_message_handler(content, "firstFrame");
    g_signal_connect(content, "script-message-received::firstFrame", G_CALLBACK(Callbacks::first_frame), this);
    const std::string frame_script(FIRST_FRAME_SCRIPT);
    WebKitUserScript* report = webkit_user_script_new(frame_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, report);
    webkit_user_script_unref(report);
  }

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  choose_acceleration(settings);
#ifdef VESPERLINE_DEVELOPER_TOOLS
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#endif

  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                           content, "settings", settings, "is-controlled-by-automation",
                                           options_.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(Callbacks::decide_policy), this);
  g_signal_connect(web_view_, "create", G_CALLBACK(Callbacks::create), this);
  g_signal_connect(web_view_, "context-menu", G_CALLBACK(Callbacks::context_menu), this);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(Callbacks::load_changed), this);
  g_signal_connect(web_view_, "web-process-terminated", G_CALLBACK(Callbacks::web_process_terminated), this);
  g_signal_connect(web_view_, "close", G_CALLBACK(Callbacks::web_view_close), this);
  forward_dropped_files(web_view_);

  const auto& settings_of_window = configuration_.window;
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(settings_of_window.title);
  gtk_window_set_title(window_, title.c_str());
  gtk_window_set_default_size(window_, settings_of_window.width, settings_of_window.height);
  GdkGeometry minimum{};
  minimum.min_width = settings_of_window.min_width;
  minimum.min_height = settings_of_window.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  g_signal_connect(window_, "delete-event", G_CALLBACK(Callbacks::delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(Callbacks::destroyed), this);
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
  keep_window_fitted(window_, menu_bar_, configuration_.window);
}

void Shell::page_lost() {
  if (window_ == nullptr || web_view_ == nullptr) return;
  log_for_tests(Json{{"page-lost", close_pending_ ? "closed" : "reloaded"}});
  // The page can no longer finish a close the user asked for: the window closes as asked.
  if (close_pending_) {
    destroy_window();
    return;
  }
  // The document comes back on its start screen, marked so that it tells the user what happened;
  // the notebook file holds everything up to the last save.
  // Loaded once the web view has finished with the ended process.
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

namespace {

// A text member of the bridge's message object; nullopt when it is missing or no text.
std::optional<std::string> text_member(JSCValue* message, const char* name) {
  JSCValue* member = jsc_value_object_get_property(message, name);
  std::optional<std::string> text;
  if (member != nullptr && jsc_value_is_string(member)) {
    g_autofree char* value = jsc_value_to_string(member);
    text = value;
  }
  if (member != nullptr) g_object_unref(member);
  return text;
}

}  // namespace

void Shell::handle_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  const auto refuse = [&] { pending->send(fail("the program's commands answer only its own page")); };
  const char* uri = web_view_ != nullptr ? webkit_web_view_get_uri(web_view_) : nullptr;
  if (!ready_ || uri == nullptr || !is_document_url(configuration_, uri) || !jsc_value_is_object(message)) {
    refuse();
    return;
  }
  const auto token = text_member(message, "token");
  const auto name = text_member(message, "cmd");
  const auto args = text_member(message, "args");
  if (!token || *token != token_ || !name || !args) {
    refuse();
    return;
  }
  if (!is_shell_command(*name)) {
    // The gateway's arguments and reply pass through as the JSON texts they are.
    auto answer = command_handler_ ? command_handler_(*name, *args, context_) : std::nullopt;
    pending->send(answer ? *answer : fail(fmt::format("Command {} not found", *name)));
    return;
  }
  Json parsed = Json::parse(*args, nullptr, false);
  if (parsed.is_discarded()) parsed = Json::object();
  dispatch_shell_command(*name, parsed, [pending](Result<Json> answer) {
    if (answer) {
      pending->send(answer->dump());
    } else {
      pending->send(fail(answer.error()));
    }
  });
}

void Shell::dispatch_shell_command(const std::string& name, const Json& args, Reply reply) {
  const auto checked = check_shell_command(name, MAIN_WINDOW_LABEL);
  if (!checked) {
    reply(fail(checked.error()));
    return;
  }
  const auto family = families_.find(checked->family);
  if (family == families_.end() || !family->second(*this, checked->command, args, reply)) {
    reply(fail(fmt::format("{}.{} is not available in this build of {}", checked->family, checked->command,
                           configuration_.product_name)));
  }
}

void Shell::emit(std::string_view event, const Json& payload, std::function<void(int)> delivered) {
  if (web_view_ == nullptr) {
    if (delivered) delivered(-1);
    return;
  }
  static constexpr const char* BODY =
      "const bridge = window.__VESPERLINE__;\n"
      "return bridge ? bridge.emit(event, JSON.parse(payload)) : 0;";
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  const std::string event_text(event);
  const std::string payload_text = payload.dump();
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(event_text.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
  if (options_.automation && !options_.test_dir.empty()) {
    // Tests read which events reached how many of the page's handlers, even once the page is gone.
    delivered = [this, record = Json{{"event", event_text}, {"payload", payload}},
                 then = std::move(delivered)](int count) mutable {
      record["delivered"] = count;
      log_for_tests(record);
      if (then) then(count);
    };
  }
  auto* callback = delivered ? new std::function<void(int)>(std::move(delivered)) : nullptr;
  webkit_web_view_call_async_javascript_function(
      web_view_, BODY, -1, g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(int)>> done(static_cast<std::function<void(int)>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        int count = -1;
        if (value != nullptr) {
          if (jsc_value_is_number(value)) count = jsc_value_to_int32(value);
          g_object_unref(value);
        }
        if (error != nullptr) g_error_free(error);
        if (done) (*done)(count);
      },
      callback);
}

void Shell::listen(std::string_view event) {
  listened_.insert(std::string(event));
  log_for_tests(Json{{"listen", event}});
}

void Shell::unlisten(std::string_view event) {
  listened_.erase(std::string(event));
  log_for_tests(Json{{"unlisten", event}});
}

void Shell::log_for_tests(const Json& record) const {
  if (!options_.automation || options_.test_dir.empty()) return;
  std::ofstream(options_.test_dir / "events.log", std::ios::app) << record.dump() << '\n';
}

void Shell::request_close() {
  if (window_ == nullptr) return;
  const bool page_answers = listened_.contains(CLOSE_REQUESTED) && web_view_ != nullptr &&
                            webkit_web_view_get_is_web_process_responsive(web_view_);
  log_for_tests(Json{{"close-request", page_answers ? "to the page" : "closed"}});
  if (!page_answers) {
    destroy_window();
    return;
  }
  close_pending_ = true;
  // The page closes the window with `destroy` once it has flushed its work; if nothing of it
  // handled the request after all, the window closes now.
  emit(CLOSE_REQUESTED, nullptr, [this](int delivered) {
    if (delivered <= 0) destroy_window();
  });
}

void Shell::destroy_window() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

void Shell::menu_event(std::string_view id) {
  if (menu_handler_) menu_handler_(*this, id);
}

ShellBuilder& ShellBuilder::plugin(std::string family, CommandFamily commands) {
  families_[std::move(family)] = std::move(commands);
  return *this;
}

ShellBuilder& ShellBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

ShellBuilder& ShellBuilder::on_menu_event(MenuEventHandler handler) {
  menu_handler_ = std::move(handler);
  return *this;
}

ShellBuilder& ShellBuilder::invoke_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

Result<void> ShellBuilder::run(const Configuration& configuration, const LaunchOptions& options, AppContext& context) {
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return fail(fmt::format("cannot open display: {}", display != nullptr ? display : ""));
  }
  const std::string program(configuration.product_name);
  g_set_application_name(program.c_str());

  Shell shell(configuration, options, context);
  shell.families_ = std::move(families_);
  for (auto& [family, commands] : core_command_families()) shell.families_.try_emplace(family, std::move(commands));
  shell.menu_handler_ = std::move(menu_handler_);
  shell.command_handler_ = std::move(command_handler_);
  shell.create_main_window();
  if (setup_) {
    if (auto done = setup_(shell); !done) return fail(done.error());
  }
  shell.ready_ = true;
  gtk_main();
  return {};
}

Result<Json> required_arg(const Json& args, std::string_view key, std::string_view command) {
  const std::string name(key);
  if (!args.is_object() || !args.contains(name)) {
    return fail(fmt::format("invalid args `{}` for command `{}`: command {} missing required key {}", key, command,
                            command, key));
  }
  return args[name];
}

void reply_from_worker(std::function<Result<Json>()> work, Reply reply) {
  struct Job {
    Result<Json> result;
    Reply reply;
  };
  std::thread([work = std::move(work), reply = std::move(reply)]() mutable {
    auto* job = new Job{work(), std::move(reply)};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Job> done(static_cast<Job*>(data));
          done->reply(std::move(done->result));
          return G_SOURCE_REMOVE;
        },
        job, nullptr);
  }).detach();
}

}  // namespace vesperline::shell
