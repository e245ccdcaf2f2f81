/*
 * Copies a large reply into sealed memory and sends its descriptor to the page's process with the
 * reply's id and length. When the extension answers, the call is answered with only a note naming
 * the id, or, failing that, with the full text. The Sent record carries the call, id, text and
 * completion from send_shared to answered, which takes it over and frees it.
 */
#include "shell/shared_reply_sender.hpp"

#include <gio/gunixfdlist.h>

#include <utility>

#include "shell/shared_reply.hpp"
#include "web_extension/reply_message.hpp"

namespace vesperline::shell {
namespace {

// A reply on its way to the page's extension, until the extension answers.
struct Sent {
  std::shared_ptr<PendingReply> pending;
  std::string id;
  std::string text;
  std::function<void(SharedReply)> done;
};

// The extension's answer: whether the page's bridge holds the text now.
bool taken_by_page(WebKitUserMessage* answer) {
  // Any other message name, or no answer at all after a failed send, counts as not taken.
  if (answer == nullptr || g_strcmp0(webkit_user_message_get_name(answer), web_extension::REPLY_TAKEN) != 0) {
    return false;
  }
  GVariant* parameters = webkit_user_message_get_parameters(answer);
  gboolean taken = FALSE;
  if (parameters != nullptr && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
    g_variant_get(parameters, "(b)", &taken);
  }
  return taken;
}

void answered(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Sent> sent(static_cast<Sent*>(data));
  GErrorSlot error;
  GObjectRef<WebKitUserMessage> answer(
      webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  if (!taken_by_page(answer.get())) {
    // Only an unhandled-message error marks the page's process as lacking the extension; other
    // errors or a false answer fall back for this reply alone.
    const bool missing =
        error && g_error_matches(error.get(), WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE);
    sent->pending->send(std::move(sent->text), [done = sent->done, missing] {
      done(missing ? SharedReply::NoExtension : SharedReply::NotTaken);
    });
    return;
  }
  sent->pending->send_note("shared", sent->id, [done = sent->done] { done(SharedReply::Taken); });
}

}  // namespace

void send_shared(WebKitWebView* view, std::shared_ptr<PendingReply> pending, std::string id, std::string text,
                 std::function<void(SharedReply)> done) {
  UniqueFd copy = sealed_copy(text);
  if (!copy) {
    // Without the memory copy the text goes the ordinary way, reported as NotTaken so later
    // replies still try the extension.
    pending->send(std::move(text), [done = std::move(done)] { done(SharedReply::NotTaken); });
    return;
  }
  // The list takes the descriptor over and closes it when it is freed.
  const int fd = copy.release();
  GObjectRef<GUnixFDList> fds(g_unix_fd_list_new_from_array(&fd, 1));
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(
      web_extension::REPLY_MESSAGE,
      g_variant_new(web_extension::REPLY_PARAMETERS, id.c_str(), static_cast<guint64>(text.size())), fds.get());
  auto* sent = new Sent{std::move(pending), std::move(id), std::move(text), std::move(done)};
  webkit_web_view_send_message_to_page(view, message, nullptr, answered, sent);
}

}  // namespace vesperline::shell
