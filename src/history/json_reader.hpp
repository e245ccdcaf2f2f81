// The fast JSON reader the history uses beside the general one (simdjson), one per thread, for
// texts read in bulk: book states when a save or the recent list flattens them, and the data of
// every record when the work record lists them.
#pragma once

#include <simdjson.h>

#include <string_view>

namespace vesperline::history {

// Parses `text` with the calling thread's reader into `root` (valid until the thread's next read).
// Refuses nesting deeper than MAX_STATE_DEPTH; allocates nothing once its buffers have grown.
simdjson::error_code read_document(std::string_view text, simdjson::dom::element& root);

}  // namespace vesperline::history
