/*
 * Wires automation into the shell. When the options allow it, the web context accepts WebDriver
 * sessions, which are served the shell's web view and close the window when they end. For test
 * runs, a folder-based observer appends each report to events.log as a JSON line, writes the menu
 * marks into menu-state.json, and relays native dialogs through request and answer files.
 */
#include "shell/automation.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/version.hpp"
#include "shell/glib_ref.hpp"
#include "shell/worker.hpp"

namespace vesperline::shell {
namespace {

namespace fs = std::filesystem;

WebKitWebView* session_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Shell*>(data)->web_view();
}

void session_will_close(WebKitAutomationSession*, gpointer data) { static_cast<Shell*>(data)->destroy_window(); }

void session_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  GOwned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), "vesperline");
  webkit_application_info_set_version(info.get(), APP_VERSION_MAJOR, APP_VERSION_MINOR, APP_VERSION_PATCH);
  webkit_automation_session_set_application_info(session, info.get());
  // `data` is the Shell given to enable_automation, so the shell must outlive the sessions of its
  // web context.
  g_signal_connect(session, "create-web-view", G_CALLBACK(session_web_view), data);
  g_signal_connect(session, "will-close", G_CALLBACK(session_will_close), data);
}

}  // namespace

void enable_automation(Shell& shell, WebKitWebContext* web_context) {
  if (!shell.options().automation) return;
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(session_started), &shell);
}

namespace {

// The deepest nesting of arrays and objects the seam writes out; writing is recursive, so a deeper
// argument is refused, as the command gateway refuses deeper book documents.
constexpr std::size_t SEAM_MAX_DEPTH = 128;

// Whether `value` nests arrays and objects deeper than `limit`, found without recursion.
bool nested_deeper_than(const Json& value, std::size_t limit) {
  // Uses an explicit stack of (value, depth) pairs, where depth + 1 is a structure's level. A
  // limit of 128 lets 128 nested levels pass and refuses the 129th.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [current, depth] = pending.back();
    pending.pop_back();
    // Scalars add no level, so [1] is one level deep.
    if (!current->is_structured()) continue;
    if (depth + 1 > limit) return true;
    for (const Json& child : *current) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

class TestFolderObserver final : public ShellObserver {
 public:
  explicit TestFolderObserver(fs::path folder) : folder_(std::move(folder)) {}

  void command_took(std::string_view name, std::chrono::steady_clock::duration took) override {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    // Unlike the other reports, this one is written from the main thread. The record is built
    // first, so the posted task holds no view of `name`.
    post_to_main([this, record = Json{{"command", name}, {"took_us", micros}}] { log(record); });
  }

  void large_reply(std::size_t bytes, bool shared) override { log(Json{{"reply_bytes", bytes}, {"shared", shared}}); }

  void event_waiting(std::string_view event, const Json& payload) override {
    log(Json{{"waiting", event}, {"payload", payload}});
  }

  void event_delivered(std::string_view event, const Json& payload, int handlers) override {
    log(Json{{"event", event}, {"payload", payload}, {"delivered", handlers}});
  }

  void listening(std::string_view event, bool listens) override { log(Json{{listens ? "listen" : "unlisten", event}}); }

  void event_dropped(std::string_view event, const Json& payload) override {
    log(Json{{"dropped", event}, {"payload", payload}});
  }

  void page_lost(bool closing) override { log(Json{{"page-lost", closing ? "closed" : "reloaded"}}); }

  void close_requested(bool to_page) override { log(Json{{"close-request", to_page ? "to the page" : "closed"}}); }

  void menu_marks(const Json& items) override {
    const auto path = folder_ / "menu-state.json";
    const auto partial = folder_ / "menu-state.json.part";
    {
      std::ofstream out(partial, std::ios::trunc);
      // Written to a .part file and renamed over menu-state.json, so the file is replaced whole. A
      // failed rename is ignored, and the log line is still written.
      out << items.dump();
    }
    std::error_code ignored;
    fs::rename(partial, path, ignored);
    log(Json{{"menu", items}});
  }

  Result<Json> answer_dialog(std::string_view kind, const Json& args) override {
    // Checked before dump, which recurses. For example, arguments nested 200 levels deep are
    // refused with the invalid args text.
    if (nested_deeper_than(args, SEAM_MAX_DEPTH)) {
      return fail(fmt::format("invalid args `options` for command `{}`: nested too deeply (more than {} levels)", kind,
                              SEAM_MAX_DEPTH));
    }
    {
      std::ofstream request(folder_ / "dialog-request.json", std::ios::trunc);
      request << Json{{"kind", kind}, {"args", args}}.dump();
    }
    const fs::path answer_file = folder_ / "dialog-answer.json";
    std::ifstream input(answer_file);
    // With no answer file, the dialog counts as cancelled. An answer is read once and then
    // removed, so the next dialog needs a new file.
    if (!input) return Json{{"choose", nullptr}};
    // Parses without throwing; text that is not valid JSON, or is not an object, is also a cancel.
    Json answer = Json::parse(input, nullptr, false);
    input.close();
    std::error_code ignored;
    fs::remove(answer_file, ignored);
    return answer.is_object() ? answer : Json{{"choose", nullptr}};
  }

 private:
  // Opens events.log for each record and appends one line, which reaches the file when the
  // statement ends.
  void log(const Json& record) const { std::ofstream(folder_ / "events.log", std::ios::app) << record.dump() << '\n'; }

  fs::path folder_;
};

}  // namespace

std::unique_ptr<ShellObserver> test_folder_observer(std::filesystem::path folder) {
  return std::make_unique<TestFolderObserver>(std::move(folder));
}

}  // namespace vesperline::shell
