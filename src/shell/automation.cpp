#include "shell/automation.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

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
  webkit_application_info_set_version(info.get(), 0, 6, 0);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(session_web_view), data);
  g_signal_connect(session, "will-close", G_CALLBACK(session_will_close), data);
}

}  // namespace

void enable_automation(Shell& shell, WebKitWebContext* web_context) {
  if (!shell.options().automation) return;
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(session_started), &shell);
}

bool watched_by_tests(const LaunchOptions& options) { return options.automation && !options.test_dir.empty(); }

void Shell::log_for_tests(const Json& record) const {
  if (!watched_by_tests(options_)) return;
  std::ofstream(options_.test_dir / "events.log", std::ios::app) << record.dump() << '\n';
}

void log_command_time_for_tests(Shell& shell, std::string_view name, std::chrono::steady_clock::duration took) {
  if (!watched_by_tests(shell.options())) return;
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  post_to_main([&shell, record = Json{{"command", name}, {"took_us", micros}}] { shell.log_for_tests(record); });
}

void log_large_reply_for_tests(const Shell& shell, std::size_t bytes, bool shared) {
  shell.log_for_tests(Json{{"reply_bytes", bytes}, {"shared", shared}});
}

std::function<void(int)> log_delivery_for_tests(const Shell& shell, std::string_view event, const Json& payload,
                                                std::function<void(int)> delivered) {
  if (!watched_by_tests(shell.options())) return delivered;
  // Tests read which events reached how many of the page's handlers, even once the page is gone.
  return [&shell, record = Json{{"event", std::string(event)}, {"payload", payload}},
          then = std::move(delivered)](int count) mutable {
    record["delivered"] = count;
    shell.log_for_tests(record);
    if (then) then(count);
  };
}

namespace {

// The deepest nesting of arrays and objects the seam writes out; writing is recursive, so a deeper
// argument is refused, as the command gateway refuses deeper book documents.
constexpr std::size_t SEAM_MAX_DEPTH = 128;

// Whether `value` nests arrays and objects deeper than `limit`, found without recursion.
bool nested_deeper_than(const Json& value, std::size_t limit) {
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [current, depth] = pending.back();
    pending.pop_back();
    if (!current->is_structured()) continue;
    if (depth + 1 > limit) return true;
    for (const Json& child : *current) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace

std::optional<Result<Json>> dialog_answer_for_tests(const Shell& shell, std::string_view kind, const Json& args) {
  if (!watched_by_tests(shell.options())) return std::nullopt;
  if (nested_deeper_than(args, SEAM_MAX_DEPTH)) {
    return fail(fmt::format("invalid args `options` for command `{}`: nested too deeply (more than {} levels)", kind,
                            SEAM_MAX_DEPTH));
  }
  const fs::path& folder = shell.options().test_dir;
  {
    std::ofstream request(folder / "dialog-request.json", std::ios::trunc);
    request << Json{{"kind", kind}, {"args", args}}.dump();
  }
  const fs::path answer_file = folder / "dialog-answer.json";
  std::ifstream input(answer_file);
  if (!input) return Json{{"choose", nullptr}};
  Json answer = Json::parse(input, nullptr, false);
  input.close();
  std::error_code ignored;
  fs::remove(answer_file, ignored);
  return answer.is_object() ? answer : Json{{"choose", nullptr}};
}

void record_menu_for_tests(const Shell& shell, const Json& items) {
  if (!watched_by_tests(shell.options())) return;
  const auto path = shell.options().test_dir / "menu-state.json";
  const auto partial = shell.options().test_dir / "menu-state.json.part";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << items.dump();
  }
  std::error_code ignored;
  std::filesystem::rename(partial, path, ignored);
  shell.log_for_tests(Json{{"menu", items}});
}

}  // namespace vesperline::shell
