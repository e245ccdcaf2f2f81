#include "shell/bridge.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#include "lib/permissions.hpp"
#include "shell/bridge_message.hpp"
#include "shell/bridge_script.hpp"
#include "shell/glib_ref.hpp"
#include "shell/pending_reply.hpp"
#include "shell/web_document.hpp"
#include "shell/worker.hpp"

namespace vesperline::shell {
namespace {

using UserScript = GOwned<WebKitUserScript, webkit_user_script_unref>;

UserScript top_frame_script(const std::string& source) {
  return UserScript(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
}

// The answer to a shell command whose page was gone before its turn came.
constexpr std::string_view PAGE_GONE = "the page that sent this command is gone";

}  // namespace

struct Bridge::Signals {
  static gboolean message_with_reply(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer data) {
    static_cast<Bridge*>(data)->receive(message, reply);
    return TRUE;
  }

  static void first_frame(WebKitUserContentManager*, gpointer, gpointer) {
    std::printf("first-frame %lld\n", static_cast<long long>(g_get_monotonic_time()));
    std::fflush(stdout);
  }
};

Bridge::Bridge(Shell& shell, CommandRoutes routes)
    : shell_(shell),
      routes_(std::move(routes)),
      token_(GText(g_uuid_string_random()).get()),
      events_(shell),
      replies_(shell) {}

void Bridge::connect(WebKitUserContentManager* content) {
  const std::string channel(BRIDGE_CHANNEL);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, channel.c_str(), nullptr);
  const std::string signal = "script-message-with-reply-received::" + channel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(Signals::message_with_reply), this);
  webkit_user_content_manager_add_script(content, top_frame_script(bridge_script(token_)).get());
  if (shell_.options().report_first_frame) {
    webkit_user_content_manager_register_script_message_handler(content, "firstFrame");
    g_signal_connect(content, "script-message-received::firstFrame", G_CALLBACK(Signals::first_frame), this);
    webkit_user_content_manager_add_script(content, top_frame_script(std::string(FIRST_FRAME_SCRIPT)).get());
  }
}

void Bridge::page_gone() {
  ++pages_gone_;
  events_.forget_listeners();
}

void Bridge::receive(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message), shell_.web_view());
  WebKitWebView* view = shell_.web_view();
  const char* uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  auto call = open_ && uri != nullptr && is_document_url(shell_.configuration(), uri) ? read_call(message, token_)
                                                                                      : std::nullopt;
  if (!call) {
    pending->send(fail("the program's commands answer only its own page"));
    return;
  }
  // Every command takes its turn on the command thread, in the order the page sent them, so the
  // window keeps drawing while one runs. The reply is sent from the main thread; what a command
  // does to GTK (the menu marks, a dialog) is done there too.
  post_command([this, pending = std::move(pending), call = std::move(*call), page = pages_gone_]() mutable {
    std::optional<std::string> text;
    if (call.pieces) {
      const std::string name = call.pieces->call;
      text = held_text_.compose(std::move(*call.pieces));
      if (!text) {
        // The pieces the call left out are not held: the page sends it again with every piece.
        post_to_main([pending = std::move(pending), name] { pending->send_note(RESEND_NOTE, name); });
        return;
      }
    }
    if (!is_shell_command(call.name)) {
      // The gateway's arguments and reply pass through as the JSON texts they are; a long text goes
      // beside the arguments.
      auto answer = routes_.run_application(shell_, call.name, call.args, std::move(text));
      post_to_main([this, pending = std::move(pending), answer = std::move(answer),
                    reply_id = std::move(call.reply_id)]() mutable {
        replies_.answer(std::move(pending), std::move(answer), std::move(reply_id));
      });
      return;
    }
    // The reply's handle and the page's context are the engine's, used and let go of on the main
    // thread alone: both ways out of this step take them from the command's closure there.
    run_on_main([&] {
      if (page != pages_gone_) {
        const auto gone = std::move(pending);
        gone->send(fail(std::string(PAGE_GONE)));
        return;
      }
      Json parsed = Json::parse(call.args, nullptr, false);
      if (parsed.is_discarded()) parsed = Json::object();
      routes_.run_shell(shell_, call.name, parsed, [pending = std::move(pending)](Result<Json> answer) {
        if (answer) {
          pending->send(answer->dump());
        } else {
          pending->send(fail(answer.error()));
        }
      });
    });
  });
}

}  // namespace vesperline::shell
