/*
 * Decodes a save request with the fast reader and, whenever it declines, with the general one,
 * whose text is then the failure. The second form fills in the state given apart afterwards.
 */
#include "notebook_file/save_request.hpp"

#include <utility>

#include "notebook_file/save_request_readers.hpp"

namespace vesperline {

using save_request::State;

Result<SaveRequest> decode_save_request(std::string_view json) {
  if (auto request = save_request::read_common_case(json, State::in_text)) return std::move(*request);
  return save_request::read_any_case(json, State::in_text);
}

Result<SaveRequest> decode_save_request(std::string_view json, std::string state) {
  auto request = save_request::read_common_case(json, State::given_apart);
  if (!request) {
    auto read = save_request::read_any_case(json, State::given_apart);
    if (!read) return read;
    request = std::move(*read);
  }
  // Both readers leave `state` empty in this mode, so it is set only here.
  request->state = std::move(state);
  return std::move(*request);
}

}  // namespace vesperline
