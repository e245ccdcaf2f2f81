#include "lib/gateway.hpp"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>

#include "base/config.hpp"
#include "base/utf8_lossy.hpp"
#include "lib/command_args.hpp"
#include "lib/feedback.hpp"
#include "lib/history_commands.hpp"
#include "lib/recent.hpp"
#include "lib/save_pdf.hpp"
#include "lib/user_folders.hpp"
#include "notebook_file/book_save.hpp"
#include "notebook_file/create_book.hpp"
#include "notebook_file/read_book.hpp"

namespace vesperline {

namespace {

using Reply = Result<std::string>;
using Body = Reply (*)(std::string_view name, CommandArgs& args, AppContext& context);

constexpr std::string_view NULL_REPLY = "null";

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The notebook commands claim the notebook they open or write for this copy of the program (see
// open_notebook.hpp) and, when they succeed, keep it as the notebook the page has open.
Reply book_create_command(std::string_view name, CommandArgs& args, AppContext& context) {
  auto path = args.c_text(name, "path");
  if (!path) return fail(path.error());
  auto state = args.text(name, "state");
  if (!state) return fail(state.error());
  auto at = args.text(name, "at");
  if (!at) return fail(at.error());
  auto replace = args.flag(name, "replace");
  if (!replace) return fail(replace.error());
  // A notebook that is replaced is held until the new one stands in its place: one that another
  // copy has open is not replaced.
  std::optional<NotebookClaim> replaced;
  if (*replace) {
    auto claim = context.open_notebook.claim(final_book_path(*path));
    if (!claim) return fail(claim.error());
    replaced.emplace(std::move(*claim));
  }
  auto created = create_book(*path, *state, *at, *replace, remember_recent);
  if (!created) return fail(created.error());
  context.open_notebook.keep(NotebookClaim(std::move(created->lock), false));
  return json_text(created->path);
}

Reply book_open_command(std::string_view name, CommandArgs& args, AppContext& context) {
  auto path = args.c_text(name, "path");
  if (!path) return fail(path.error());
  auto at = args.text(name, "at");
  if (!at) return fail(at.error());
  auto claim = context.open_notebook.claim(*path);
  if (!claim) return fail(claim.error());
  auto reply = book_open(*path, *at, remember_recent);
  if (reply) context.open_notebook.keep(std::move(*claim));
  return reply;
}

Reply book_save_command(std::string_view name, CommandArgs& args, AppContext& context) {
  auto path = args.c_text(name, "path");
  if (!path) return fail(path.error());
  auto request = args.raw(name, "request");
  if (!request) return fail(request.error());
  auto claim = context.open_notebook.claim(*path);
  if (!claim) return fail(claim.error());
  auto state = args.take_request_state();
  if (auto saved = state ? book_save(*path, *request, std::move(*state)) : book_save(*path, *request); !saved) {
    return fail(saved.error());
  }
  context.open_notebook.keep(std::move(*claim));
  return std::string(NULL_REPLY);
}

// The two history commands take only the notebook's path.
template <Result<std::string> (*Run)(const std::string&)>
Reply path_command(std::string_view name, CommandArgs& args, AppContext&) {
  auto path = args.c_text(name, "path");
  if (!path) return fail(path.error());
  return Run(*path);
}

Reply save_pdf_command(std::string_view name, CommandArgs& args, AppContext& context) {
  auto path = args.c_text(name, "path");
  if (!path) return fail(path.error());
  auto base64 = args.text(name, "base64");
  if (!base64) return fail(base64.error());
  auto saved = save_pdf(*path, *base64, context);
  if (!saved) return fail(saved.error());
  // Written but not opened: the page says where the file is and why it did not open.
  if (saved->not_opened) return json_text({{"opened", false}, {"error", *saved->not_opened}});
  return std::string(NULL_REPLY);
}

Reply recent_books_command(std::string_view, CommandArgs&, AppContext&) { return recent_books(); }

Reply next_wip_number(std::string_view, CommandArgs&, AppContext&) { return json_text(load_recent().size() + 1); }

Reply default_books_dir(std::string_view, CommandArgs&, AppContext&) {
  auto home = home_folder();
  if (!home) return fail(home.error());
  const std::filesystem::path folder = *home / "Documents" / PRODUCT_NAME;
  if (auto made = create_folder_all(folder); !made) return fail(made.error());
  return json_text(utf8_lossy(folder.native()));
}

// Disables and unchecks every style item (no style), or enables all and checks the one whose
// style id equals `style` byte for byte. The first failing item operation stops the walk.
Result<void> set_style_marks(NotebookMenu& menu, const std::optional<std::string>& style) {
  for (auto& [style_id, item] : menu) {
    if (auto done = item->set_enabled(style.has_value()); !done) return done;
    if (auto done = item->set_checked(style.has_value() && style_id == *style); !done) return done;
  }
  return {};
}

Reply set_notebook_menu(std::string_view name, CommandArgs& args, AppContext& context) {
  if (!context.notebook_menu) {
    return fail(fmt::format("application state for parameter `menu` of command `{}` is not registered", name));
  }
  auto style = args.optional_text(name, "style");
  if (!style) return fail(style.error());
  // The marks alone: the notebook stays held until the page leaves it (`book_close`).
  if (auto marked = set_style_marks(*context.notebook_menu, *style); !marked) {
    return fail(fmt::format("menu error: {}", marked.error()));
  }
  return std::string(NULL_REPLY);
}

// The page leaves the notebook it had open (it goes back to its start screen): this copy lets it go.
Reply book_close_command(std::string_view, CommandArgs&, AppContext& context) {
  context.open_notebook.release();
  return std::string(NULL_REPLY);
}

Reply send_feedback_command(std::string_view name, CommandArgs& args, AppContext& context) {
  auto address = args.c_text(name, "address");
  if (!address) return fail(address.error());
  send_feedback(*address, context);
  return std::string(NULL_REPLY);
}

struct Command {
  std::string_view name;
  Body body;
};

constexpr std::array COMMANDS = {
    Command{"book_create", book_create_command},
    Command{"book_open", book_open_command},
    Command{"book_save", book_save_command},
    Command{"book_close", book_close_command},
    Command{"book_work_record", path_command<book_work_record>},
    Command{"book_history_check", path_command<book_history_check>},
    Command{"save_pdf", save_pdf_command},
    Command{"send_feedback", send_feedback_command},
    Command{"recent_books", recent_books_command},
    Command{"next_wip_number", next_wip_number},
    Command{"default_books_dir", default_books_dir},
    Command{"set_notebook_menu", set_notebook_menu},
};

std::optional<Reply> dispatch(std::string_view name, CommandArgs args, AppContext& context) {
  for (const Command& command : COMMANDS) {
    if (command.name == name) return command.body(command.name, args, context);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Result<std::string>> handle_command(std::string_view name, std::string_view args_json,
                                                  AppContext& context) {
  return dispatch(name, CommandArgs::from_json(args_json), context);
}

std::optional<Result<std::string>> handle_command_with_state(std::string_view name, std::string_view args_json,
                                                             std::string request_state, AppContext& context) {
  return dispatch(name, CommandArgs::from_json(args_json, std::move(request_state)), context);
}

std::optional<Result<std::string>> handle_command_with_bytes(std::string_view name, AppContext& context) {
  return dispatch(name, CommandArgs::from_bytes(), context);
}

}  // namespace vesperline
