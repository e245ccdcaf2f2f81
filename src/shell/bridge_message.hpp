// The messages the page's bridge script posts on the bridge's channel, read into calls. Only
// messages carrying this run's token are calls; the rest are refused without being looked into.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/held_text.hpp"

namespace vesperline::shell {

// One call of the page: the command's name, its arguments as JSON text, for a call that sends a
// long text beside them piece by piece that text's pieces (see held_text.hpp), and the id under
// which the page takes its reply's text when it comes through shared memory (empty: it cannot).
struct CallMessage {
  std::string name;
  std::string args;
  std::optional<TextPieces> pieces;
  std::string reply_id;
};

// The call `message` carries; nullopt when it is no call of this run's page: not an object,
// without `token` or with another one, or a member missing, of the wrong kind or malformed. A
// reply id that is not 1 to 64 letters, digits, "-" or "_" is left out.
std::optional<CallMessage> read_call(JSCValue* message, std::string_view token);

}  // namespace vesperline::shell
