// The save request's fast reader, for the request as the page writes it.
#include <cstdint>
#include <cstring>
#include <simdjson.h>
#include <string>
#include <vector>

#include "base/byte_words.hpp"
#include "notebook_file/save_request_readers.hpp"

namespace vesperline::save_request {
namespace {

// Checks eight bytes at a time through byte_words::any_control, then the leftover tail byte by
// byte. For example, a 20-byte text takes two word checks (bytes 0 and 8) and four single-byte
// checks (bytes 16 to 19).
bool has_control_character(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (byte_words::any_control(word)) return true;
  }
  for (; i < text.size(); ++i) {
    // Bytes below 0x20 are JSON's control characters. The cast keeps bytes of 0x80 and above from
    // reading as negative and matching.
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

}  // namespace

std::optional<SaveRequest> read_common_case(std::string_view json, State state) {
  // A raw control character can only be white space between tokens or a fault inside a string;
  // the general reader tells the two apart.
  if (has_control_character(json)) return std::nullopt;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(json.data(), json.size()).get_object().get(object) != simdjson::SUCCESS) return std::nullopt;

  SaveRequest request;
  // Marking `state` as seen before reading when it is given apart makes a `state` member in the
  // text a duplicate, which declines.
  std::array<bool, FIELDS.size()> seen{};
  seen[STATE] = state == State::given_apart;
  const auto text = [](simdjson::dom::element value, std::string& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) return false;
    out.assign(view);
    return true;
  };
  const auto texts = [&](simdjson::dom::element value, std::vector<std::string>& out) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) return false;
    for (auto element : array) {
      if (!text(element, out.emplace_back())) return false;
    }
    return true;
  };
  for (auto member : object) {
    std::size_t field = 0;
    while (field < FIELDS.size() && FIELDS[field] != member.key) ++field;
    // Unknown members are skipped, as the general reader skips them.
    if (field == FIELDS.size()) continue;
    // A repeated known member declines, so that the general reader reports `duplicate field`.
    if (seen[field]) return std::nullopt;
    seen[field] = true;
    bool ok = false;
    switch (field) {
      case STATE: ok = text(member.value, request.state); break;
      case ADD_IMAGES: {
        simdjson::dom::object images;
        if (member.value.get_object().get(images) != simdjson::SUCCESS) return std::nullopt;
        ok = true;
        for (auto image : images) {
          // The last of a repeated id holds.
          if (!text(image.value, request.add_images[std::string(image.key)])) return std::nullopt;
        }
        break;
      }
      case REMOVE_IMAGES: ok = texts(member.value, request.remove_images); break;
      case CHANGES: ok = texts(member.value, request.changes); break;
      case PASTED:
        // An integer outside the i64 range or a float fails is_int64 and declines here, leaving
        // the exact failure wording to the general reader.
        ok = member.value.is_int64() && member.value.get_int64().get(request.pasted) == simdjson::SUCCESS;
        break;
      case AT: ok = text(member.value, request.at); break;
    }
    if (!ok) return std::nullopt;
  }
  // Only `state` and `at` are required; the other fields keep their defaults when absent.
  if (!seen[STATE] || !seen[AT]) return std::nullopt;
  return request;
}

}  // namespace vesperline::save_request
