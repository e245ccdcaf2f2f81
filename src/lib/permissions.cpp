#include "lib/permissions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "base/ascii.hpp"
#include "base/utf8.hpp"

namespace vesperline {
namespace {

using namespace std::string_view_literals;

// The default sets of the shell's families, plus the window commands that change the window and
// the two granted commands of the dialog and opener families. Not granted: the window's own
// `close` (the page ends with `destroy`) and the dialog family's message dialogs.
// The names run on as text, a family in a few lines, not one name to a line.
// clang-format off
constexpr std::array APP = {
    "bundle_type"sv, "identifier"sv, "name"sv, "register_listener"sv, "remove_listener"sv,
    "shell_version"sv, "supports_multiple_windows"sv, "version"sv,
};
constexpr std::array DIALOG = {"open"sv, "save"sv};
constexpr std::array EVENT = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};
constexpr std::array IMAGE = {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv};
constexpr std::array MENU = {
    "append"sv, "create_default"sv, "get"sv, "insert"sv, "is_checked"sv, "is_enabled"sv,
    "items"sv, "new"sv, "popup"sv, "prepend"sv, "remove"sv, "remove_at"sv, "set_accelerator"sv,
    "set_as_app_menu"sv, "set_as_help_menu_for_nsapp"sv, "set_as_window_menu"sv,
    "set_as_windows_menu_for_nsapp"sv, "set_checked"sv, "set_enabled"sv, "set_icon"sv,
    "set_text"sv, "text"sv,
};
constexpr std::array OPENER = {"open_url"sv, "reveal_item_in_dir"sv};
constexpr std::array PATH = {
    "basename"sv, "dirname"sv, "extname"sv, "is_absolute"sv, "join"sv, "normalize"sv, "resolve"sv,
    "resolve_directory"sv,
};
constexpr std::array RESOURCES = {"close"sv};
constexpr std::array TRAY = {
    "get_by_id"sv, "new"sv, "remove_by_id"sv, "set_icon"sv, "set_icon_as_template"sv,
    "set_icon_with_as_template"sv, "set_menu"sv, "set_show_menu_on_left_click"sv,
    "set_temp_dir_path"sv, "set_title"sv, "set_tooltip"sv, "set_visible"sv,
};
constexpr std::array WEBVIEW = {
    "get_all_webviews"sv, "internal_toggle_devtools"sv, "webview_position"sv, "webview_size"sv,
};
constexpr std::array WINDOW = {
    "activity_name"sv, "available_monitors"sv, "center"sv, "current_monitor"sv,
    "cursor_position"sv, "destroy"sv, "enter_focus"sv, "fit_page"sv, "get_all_windows"sv, "inner_position"sv, "inner_size"sv,
    "internal_toggle_maximize"sv, "is_always_on_top"sv, "is_closable"sv, "is_decorated"sv,
    "is_enabled"sv, "is_focused"sv, "is_fullscreen"sv, "is_maximizable"sv, "is_maximized"sv,
    "is_minimizable"sv, "is_minimized"sv, "is_resizable"sv, "is_visible"sv, "leave_focus"sv, "maximize"sv,
    "monitor_from_point"sv, "outer_position"sv, "outer_size"sv, "primary_monitor"sv,
    "scale_factor"sv, "scene_identifier"sv, "set_always_on_top"sv, "set_focus"sv,
    "set_min_size"sv, "set_position"sv, "set_size"sv, "theme"sv, "title"sv, "unmaximize"sv,
};
// clang-format on

constexpr std::array<CommandGrant, 11> GRANTS = {{
    {"app", APP},
    {"dialog", DIALOG},
    {"event", EVENT},
    {"image", IMAGE},
    {"menu", MENU},
    {"opener", OPENER},
    {"path", PATH},
    {"resources", RESOURCES},
    {"tray", TRAY},
    {"webview", WEBVIEW},
    {"window", WINDOW},
}};

constexpr bool sorted_and_unique(std::span<const std::string_view> names) {
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (!(names[i - 1] < names[i])) return false;
  }
  return true;
}

constexpr bool table_is_well_formed() {
  for (const auto& grant : GRANTS) {
    if (!sorted_and_unique(grant.commands)) return false;
  }
  return true;
}
static_assert(table_is_well_formed(), "each family's commands must be sorted and unique");

// Control characters (C0, DEL, C1) and what Unicode counts as white space, the byte order mark
// included: the characters a script's \s and \p{Cc} match.
bool is_control_or_space(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// True when `url` is UTF-8 without a control character or white space anywhere in it.
bool is_one_unbroken_word(std::string_view url) {
  for (std::size_t i = 0; i < url.size();) {
    const Utf8Sequence sequence = decode_utf8(url, i);
    if (!sequence.well_formed || is_control_or_space(sequence.point)) return false;
    i += sequence.length;
  }
  return true;
}

// A mail link's member name as a mail program reads it: escapes undone, in lower case.
std::string member_name(std::string_view member) {
  const std::string_view name = member.substr(0, member.find('='));
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '%' && i + 2 < name.size() && hex_value(name[i + 1]) >= 0 && hex_value(name[i + 2]) >= 0) {
      c = static_cast<char>(hex_value(name[i + 1]) * 16 + hex_value(name[i + 2]));
      i += 2;
    }
    out += ascii_lower(c);
  }
  return out;
}

// True when a mail link carries a member that asks the mail program to attach a file (attach=,
// attachment=). Members follow the first "?", separated by "&"; a further "?" is taken as a
// separator too, as a lenient mail program might.
bool attaches_a_file(std::string_view mail_link) {
  const auto query = mail_link.find('?');
  if (query == std::string_view::npos) return false;
  std::string_view rest = mail_link.substr(query + 1);
  for (;;) {
    const auto end = rest.find_first_of("&?");
    const std::string name = member_name(rest.substr(0, end));
    if (name == "attach" || name == "attachment") return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

std::span<const CommandGrant> allowed_shell_commands() { return GRANTS; }

bool is_shell_command(std::string_view name) { return name.starts_with(SHELL_COMMAND_PREFIX); }

std::optional<ShellCommandName> parse_shell_command(std::string_view name) {
  if (!is_shell_command(name)) return std::nullopt;
  name.remove_prefix(SHELL_COMMAND_PREFIX.size());
  const auto bar = name.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  const auto command = name.substr(bar + 1);
  if (command.find('|') != std::string_view::npos) return std::nullopt;
  return ShellCommandName{name.substr(0, bar), command};
}

Result<ShellCommandName> check_shell_command(std::string_view name, std::string_view webview_label) {
  const auto parsed = parse_shell_command(name);
  if (!parsed) return fail(fmt::format("{} is not a shell command", name));
  if (webview_label != MAIN_WINDOW_LABEL) {
    return fail(fmt::format("{}.{} not allowed on webview {}", parsed->family, parsed->command, webview_label));
  }
  const auto grant = std::ranges::find(GRANTS, parsed->family, &CommandGrant::family);
  if (grant == GRANTS.end() || !std::ranges::binary_search(grant->commands, parsed->command)) {
    return fail(fmt::format("{}.{} not allowed on webview {}", parsed->family, parsed->command, webview_label));
  }
  return *parsed;
}

bool is_openable_url(std::string_view url) {
  if (!is_one_unbroken_word(url)) return false;
  if (starts_with_ignoring_ascii_case(url, "mailto:")) return !attaches_a_file(url);
  for (const auto prefix : {"tel:"sv, "http://"sv, "https://"sv}) {
    if (starts_with_ignoring_ascii_case(url, prefix)) return true;
  }
  return false;
}

}  // namespace vesperline
