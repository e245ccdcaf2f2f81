// The program's extension of the web process: it takes a large reply the shell hands over in
// shared memory and gives its text to the page's bridge. A reply posted back through the script
// message channel is copied several times on its way (a JavaScript string in the program's own
// process, its serialised form, the message); this way the page's process reads it where the
// program wrote it and makes the one string the page parses.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstddef>

#include "base/unique_fd.hpp"
#include "shell/glib_ref.hpp"
#include "web_extension/reply_message.hpp"

namespace {

using namespace vesperline::web_extension;
using vesperline::shell::GObjectRef;
using vesperline::shell::GOwned;

constexpr const char* MAIN_FRAME_KEY = "vesperline-main-frame";

// A read-only private mapping of a file's first `size` bytes, unmapped when dropped; false when
// it could not be made.
class Mapping {
 public:
  Mapping(int fd, std::size_t size) : size_(size) {
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    data_ = mapped == MAP_FAILED ? nullptr : mapped;
  }
  ~Mapping() {
    if (data_ != nullptr) munmap(data_, size_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  const void* data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  void* data_ = nullptr;
  std::size_t size_;
};

// True when the memory can no longer change: it is sealed against writing and resizing.
bool sealed(int fd) {
  const int seals = fcntl(fd, F_GET_SEALS);
  constexpr int needed = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;
  return seals >= 0 && (seals & needed) == needed;
}

// Gives the page's bridge the reply in `message`; false when it cannot (a malformed message,
// memory that is not sealed or shorter than said, no bridge in the page).
bool take_reply(WebKitWebPage* page, WebKitUserMessage* message) {
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(REPLY_PARAMETERS)) || fds == nullptr ||
      g_unix_fd_list_get_length(fds) != 1) {
    return false;
  }
  const char* id = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &id, &size);
  const vesperline::UniqueFd fd(g_unix_fd_list_get(fds, 0, nullptr));
  struct stat info {};
  if (fd.get() < 0 || !sealed(fd.get()) || fstat(fd.get(), &info) != 0 || size == 0 ||
      static_cast<guint64>(info.st_size) < size) {
    return false;
  }
  auto* frame = static_cast<WebKitFrame*>(g_object_get_data(G_OBJECT(page), MAIN_FRAME_KEY));
  if (frame == nullptr) return false;
  GObjectRef<JSCContext> context(webkit_frame_get_js_context(frame));
  GObjectRef<JSCValue> value;
  {
    // The string is the engine's own copy: the mapping goes once it is made.
    const Mapping text(fd.get(), size);
    if (!text) return false;
    const GOwned<GBytes, g_bytes_unref> bytes(g_bytes_new_static(text.data(), size));
    value = GObjectRef<JSCValue>(jsc_value_new_string_from_bytes(context.get(), bytes.get()));
  }
  GObjectRef<JSCValue> bridge(jsc_context_get_value(context.get(), "__VESPERLINE__"));
  if (!jsc_value_is_object(bridge.get())) return false;
  GObjectRef<JSCValue> result(jsc_value_object_invoke_method(bridge.get(), BRIDGE_TAKE_REPLY, G_TYPE_STRING, id,
                                                             JSC_TYPE_VALUE, value.get(), G_TYPE_NONE));
  const bool taken = result && jsc_context_get_exception(context.get()) == nullptr;
  jsc_context_clear_exception(context.get());
  return taken;
}

gboolean message_received(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), REPLY_MESSAGE) != 0) return FALSE;
  const gboolean taken = take_reply(page, message) ? TRUE : FALSE;
  webkit_user_message_send_reply(message, webkit_user_message_new(REPLY_TAKEN, g_variant_new("(b)", taken)));
  return TRUE;
}

void page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(message_received), nullptr);
}

// Notes each page's main frame as its window object is made: the bridge lives in that frame's
// JavaScript context of the default world.
void window_object_cleared(WebKitScriptWorld*, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  g_object_set_data_full(G_OBJECT(page), MAIN_FRAME_KEY, g_object_ref(frame), g_object_unref);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(window_object_cleared),
                   nullptr);
}
