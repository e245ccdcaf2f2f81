#include "history/json_reader.hpp"

#include <cstring>
#include <memory>

#include "history/state_reader.hpp"

namespace vesperline::history {
namespace {

// One simdjson reader per thread, reused so its buffers grow once; nesting beyond the limit is
// refused.
simdjson::dom::parser& reader() {
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser made;
    if (made.allocate(64 * 1024, MAX_STATE_DEPTH) != simdjson::SUCCESS) made = simdjson::dom::parser(0);
    return made;
  }();
  return parser;
}

}  // namespace

// The reader reads a little past the end of what it is given, so the text is copied into a padded
// buffer the thread keeps and grows once, like the reader's own buffers: no new allocation (and
// no fresh memory to fault in) per document.
simdjson::error_code read_document(std::string_view text, simdjson::dom::element& root) {
  thread_local std::unique_ptr<char[]> buffer;
  thread_local std::size_t capacity = 0;
  if (capacity < text.size() + simdjson::SIMDJSON_PADDING) {
    capacity = text.size() + text.size() / 4 + simdjson::SIMDJSON_PADDING;
    buffer = std::make_unique_for_overwrite<char[]>(capacity);
  }
  if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
  std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
  return reader().parse(buffer.get(), text.size(), false).get(root);
}

}  // namespace vesperline::history
