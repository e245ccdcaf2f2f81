// The messages the page's bridge script posts on the bridge's channel, read into calls. Only
// messages carrying this run's token are calls; the rest are refused without being looked into.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/held_text.hpp"

namespace vesperline::shell {

// One call of the page: the command's name, its arguments as JSON text, and, for a call that
// sends a long text beside them piece by piece, that text's pieces (see held_text.hpp).
struct CallMessage {
  std::string name;
  std::string args;
  std::optional<TextPieces> pieces;
};

// The call `message` carries; nullopt when it is no call of this run's page: not an object,
// without `token` or with another one, or a member missing, of the wrong kind or malformed.
std::optional<CallMessage> read_call(JSCValue* message, std::string_view token);

}  // namespace vesperline::shell
