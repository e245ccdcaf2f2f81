// The bridge between the page and the host: the script messages of the bridge's channel and their
// replies, the page's commands routed to the gateway or to the shell's families, and the events
// sent to the page.
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/invalid_args.hpp"
#include "lib/permissions.hpp"
#include "shell/automation.hpp"
#include "shell/bridge_script.hpp"
#include "shell/glib_ref.hpp"
#include "shell/shared_reply.hpp"
#include "shell/shell.hpp"
#include "shell/web_document.hpp"
#include "shell/worker.hpp"
#include "web_extension/reply_message.hpp"

namespace vesperline::shell {

// Holds a pending reply of the web view and its JavaScript context until it is answered.
class PendingReply : public std::enable_shared_from_this<PendingReply> {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), js_(GObjectRef<JSCContext>::ref(context)) {}
  ~PendingReply() {
    if (!answered_) webkit_script_message_reply_return_error_message(reply_.get(), "the call was dropped");
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // A reply's JSON text is handed over without a copy on this side, and whole: its length is
  // given, so it is not measured again (a large notebook's reply is megabytes).
  void send(Result<std::string> answer) {
    if (answered_) return;
    answered_ = true;
    if (answer) {
      auto* text = new std::string(std::move(*answer));
      const GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_with_free_func(
          text->data(), text->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, text));
      GObjectRef<JSCValue> value(jsc_value_new_string_from_bytes(js_.get(), bytes.get()));
      webkit_script_message_reply_return_value(reply_.get(), value.get());
    } else {
      // The engine takes the error as a C string: a NUL in it (a command name holding one) would
      // cut the text short, so each is shown as the replacement character.
      std::string error;
      for (const char c : answer.error()) {
        if (c == '\0') error += "\xEF\xBF\xBD";
        else error += c;
      }
      webkit_script_message_reply_return_error_message(reply_.get(), error.c_str());
    }
  }

  // How a reply sent through shared memory went.
  enum class Shared { Taken, NotTaken, NoExtension };

  // Hands the page's process the reply `text` in sealed shared memory, for its extension to give
  // to the bridge under an id; the reply itself then carries only that id. Whenever the page did
  // not take it so, the text is sent the ordinary way. `done` learns how it went, once the reply
  // is sent.
  void send_shared(WebKitWebView* view, std::string text, std::function<void(Shared)> done) {
    const int fd = sealed_copy(text);
    if (fd < 0) {
      send(std::move(text));
      done(Shared::NotTaken);
      return;
    }
    GObjectRef<GUnixFDList> fds(g_unix_fd_list_new_from_array(&fd, 1));
    const std::string id = GText(g_uuid_string_random()).get();
    WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
        web_extension::REPLY_MESSAGE,
        g_variant_new(web_extension::REPLY_PARAMETERS, id.c_str(), static_cast<guint64>(text.size())), fds.get());
    struct Sent {
      std::shared_ptr<PendingReply> pending;
      std::string id;
      std::string text;
      std::function<void(Shared)> done;
    };
    auto* sent = new Sent{shared_from_this(), id, std::move(text), std::move(done)};
    webkit_web_view_send_message_to_page(
        view, message, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          const std::unique_ptr<Sent> sent(static_cast<Sent*>(data));
          GErrorSlot error;
          GObjectRef<WebKitUserMessage> answer(
              webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
          gboolean taken = FALSE;
          if (answer && g_strcmp0(webkit_user_message_get_name(answer.get()), web_extension::REPLY_TAKEN) == 0) {
            GVariant* parameters = webkit_user_message_get_parameters(answer.get());
            if (parameters != nullptr && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
              g_variant_get(parameters, "(b)", &taken);
            }
          }
          PendingReply& pending = *sent->pending;
          if (!taken) {
            pending.send(std::move(sent->text));
            const bool missing = error && g_error_matches(error.get(), WEBKIT_USER_MESSAGE_ERROR,
                                                          WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE);
            sent->done(missing ? Shared::NoExtension : Shared::NotTaken);
            return;
          }
          pending.answered_ = true;
          GObjectRef<JSCValue> marker(jsc_value_new_object(pending.js_.get(), nullptr, nullptr));
          GObjectRef<JSCValue> name(jsc_value_new_string(pending.js_.get(), sent->id.c_str()));
          jsc_value_object_set_property(marker.get(), "shared", name.get());
          webkit_script_message_reply_return_value(pending.reply_.get(), marker.get());
          sent->done(Shared::Taken);
        },
        sent);
  }

 private:
  GOwned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  GObjectRef<JSCContext> js_;
  bool answered_ = false;
};

namespace {

// A text member of the bridge's message object, whole (a NUL character inside it included);
// nullopt when it is missing or no text.
std::optional<std::string> text_member(JSCValue* message, const char* name) {
  GObjectRef<JSCValue> member(jsc_value_object_get_property(message, name));
  if (!member || !jsc_value_is_string(member.get())) return std::nullopt;
  const GOwned<GBytes, g_bytes_unref> bytes(jsc_value_to_string_as_bytes(member.get()));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data != nullptr ? data : "", size);
}

// A call's arguments: `head`, then `text` written as a JSON string, then `tail`.
std::string spliced_args(std::string head, const std::string& text, const std::string& tail) {
  head += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  head += tail;
  return head;
}

// The pieces of a long text sent piece by piece: `keys`, the pieces' keys one per line, and
// `changed`, each changed piece's place in `keys` followed by its text. Nullopt when the message
// holds no such pieces or they are malformed.
std::optional<TextPieces> text_pieces(JSCValue* message) {
  const auto keys = text_member(message, "keys");
  GObjectRef<JSCValue> changed(jsc_value_object_get_property(message, "changed"));
  if (!keys || !changed || !jsc_value_is_array(changed.get())) return std::nullopt;
  TextPieces pieces;
  if (!keys->empty()) {
    std::size_t start = 0;
    for (std::size_t end = keys->find('\n'); ; end = keys->find('\n', start)) {
      pieces.keys.push_back(keys->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  GObjectRef<JSCValue> length(jsc_value_object_get_property(changed.get(), "length"));
  if (!length || !jsc_value_is_number(length.get())) return std::nullopt;
  // A whole number below `limit`.
  const auto whole = [](JSCValue* value, std::size_t limit) -> std::optional<std::size_t> {
    if (value == nullptr || !jsc_value_is_number(value)) return std::nullopt;
    const double number = jsc_value_to_double(value);
    if (!(number >= 0 && number < static_cast<double>(limit)) || number != std::floor(number)) return std::nullopt;
    return static_cast<std::size_t>(number);
  };
  // The list holds a place and a text for each changed piece.
  const auto count = whole(length.get(), 2 * pieces.keys.size() + 1);
  if (!count || *count % 2 != 0) return std::nullopt;
  for (std::size_t i = 0; i < *count; i += 2) {
    GObjectRef<JSCValue> place(jsc_value_object_get_property_at_index(changed.get(), static_cast<guint>(i)));
    const auto at = whole(place.get(), pieces.keys.size());
    auto text = text_member(changed.get(), std::to_string(i + 1).c_str());
    if (!at || !text) return std::nullopt;
    pieces.changed.insert_or_assign(*at, std::move(*text));
  }
  return pieces;
}

using UserScript = GOwned<WebKitUserScript, webkit_user_script_unref>;

UserScript top_frame_script(const std::string& source) {
  return UserScript(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
}

}  // namespace

// The signal handlers of the bridge's channels, with the shell as their data.
struct Shell::BridgeSignals {
  static gboolean message_with_reply(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer data) {
    static_cast<Shell*>(data)->handle_message(message, reply);
    return TRUE;
  }

  static void first_frame(WebKitUserContentManager*, gpointer, gpointer) {
    std::printf("first-frame %lld\n", static_cast<long long>(g_get_monotonic_time()));
    std::fflush(stdout);
  }
};

void Shell::connect_bridge(WebKitUserContentManager* content) {
  const std::string channel(BRIDGE_CHANNEL);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, channel.c_str(), nullptr);
  const std::string signal = "script-message-with-reply-received::" + channel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(BridgeSignals::message_with_reply), this);
  webkit_user_content_manager_add_script(content, top_frame_script(bridge_script(token_)).get());
  if (options_.report_first_frame) {
    webkit_user_content_manager_register_script_message_handler(content, "firstFrame");
    g_signal_connect(content, "script-message-received::firstFrame", G_CALLBACK(BridgeSignals::first_frame), this);
    webkit_user_content_manager_add_script(content, top_frame_script(std::string(FIRST_FRAME_SCRIPT)).get());
  }
}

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
  auto args = text_member(message, "args");
  if (!token || *token != token_ || !name || !args) {
    refuse();
    return;
  }
  // A long text sent piece by piece (`keys` and `changed`, from the call `call`, unchanged pieces
  // as held from `base`) is written into the arguments as a JSON string on the command thread,
  // between the head (`args`) and `tail`: the page leaves the escaping of a long text to this side.
  auto pieces = text_pieces(message);
  const auto tail = text_member(message, "tail");
  const auto call = text_member(message, "call");
  const auto base = text_member(message, "base");
  if (pieces.has_value() != tail.has_value() || (pieces && (!call || !base))) {
    refuse();
    return;
  }
  if (pieces) {
    pieces->call = *call;
    pieces->base = *base;
    pieces->tail = *tail;
  }
  // Every command takes its turn on the command thread, in the order the page sent them, so the
  // window keeps drawing while one runs. The reply is sent from the main thread; what a command
  // does to GTK (the menu marks, a dialog) is done there too.
  post_command([this, pending = std::move(pending), name = std::move(*name), args = std::move(*args),
                pieces = std::move(pieces)]() mutable {
    if (!whole_args(args, pieces)) {
      post_to_main([pending = std::move(pending)] { pending->send(fail(std::string(PIECES_NOT_HELD))); });
      return;
    }
    if (!is_shell_command(name)) {
      // The gateway's arguments and reply pass through as the JSON texts they are.
      const auto start = std::chrono::steady_clock::now();
      auto answer = command_handler_ ? command_handler_(name, args, context_) : std::nullopt;
      if (watched_by_tests(options_)) {
        // Under test, the command's own time, for the benchmarks that set the page's beside it.
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        post_to_main([this, record = Json{{"command", name}, {"took_us", took.count()}}] { log_for_tests(record); });
      }
      Result<std::string> reply = answer ? std::move(*answer) : fail(fmt::format("Command {} not found", name));
      post_to_main([this, pending = std::move(pending), reply = std::move(reply)]() mutable {
        answer_in_order(std::move(pending), std::move(reply));
      });
      return;
    }
    run_on_main([&] {
      Json parsed = Json::parse(args, nullptr, false);
      if (parsed.is_discarded()) parsed = Json::object();
      dispatch_shell_command(name, parsed, [pending = std::move(pending)](Result<Json> answer) {
        if (answer) {
          pending->send(answer->dump());
        } else {
          pending->send(fail(answer.error()));
        }
      });
    });
  });
}

void Shell::answer_in_order(std::shared_ptr<PendingReply> pending, Result<std::string> reply) {
  waiting_replies_.emplace_back(std::move(pending), std::move(reply));
  send_waiting_replies();
}

void Shell::send_waiting_replies() {
  while (!shared_reply_in_flight_ && !waiting_replies_.empty()) {
    auto [pending, reply] = std::move(waiting_replies_.front());
    waiting_replies_.pop_front();
    if (!reply || reply->size() < SHARED_REPLY_SIZE || !page_has_extension_ || web_view_ == nullptr) {
      pending->send(std::move(reply));
      continue;
    }
    shared_reply_in_flight_ = true;
    const std::size_t size = reply->size();
    pending->send_shared(web_view_, std::move(*reply), [this, size](PendingReply::Shared how) {
      shared_reply_in_flight_ = false;
      if (how == PendingReply::Shared::NoExtension) page_has_extension_ = false;
      if (watched_by_tests(options_)) {
        log_for_tests(Json{{"reply_bytes", size}, {"shared", how == PendingReply::Shared::Taken}});
      }
      send_waiting_replies();
    });
  }
}

bool Shell::whole_args(std::string& args, std::optional<TextPieces>& pieces) {
  if (!pieces) return true;
  auto tail = std::move(pieces->tail);
  const auto text = held_text_.compose(std::move(*pieces));
  if (!text) return false;
  args = spliced_args(std::move(args), *text, tail);
  return true;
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
  delivered = log_delivery_for_tests(*this, event_text, payload, std::move(delivered));
  auto* callback = delivered ? new std::function<void(int)>(std::move(delivered)) : nullptr;
  webkit_web_view_call_async_javascript_function(
      web_view_, BODY, -1, g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(int)>> done(static_cast<std::function<void(int)>*>(data));
        GErrorSlot error;
        GObjectRef<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
        int count = -1;
        if (value && jsc_value_is_number(value.get())) count = jsc_value_to_int32(value.get());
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

Result<Json> required_arg(const Json& args, std::string_view key, std::string_view command) {
  const std::string name(key);
  if (!args.is_object() || !args.contains(name)) {
    return fail(invalid_args_text(command, key, fmt::format("command {} missing required key {}", command, key)));
  }
  return args[name];
}

}  // namespace vesperline::shell
