// Book documents as the page sends them to the host, for tests that write notebooks through the
// host's commands.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vesperline::test_support {

// The state text of a book: the empty book's members in their order, with `fields` laid over them
// (a member named there takes the empty book's place; others follow in their own order).
inline std::string book_state(const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json book = {
      {"wipNumber", 1},
      {"workingTitle", ""},
      {"author", ""},
      {"binderStyle", "notebook"},
      {"vowlet", nullptr},
      {"vowletScreenSeen", false},
      {"story", {{"sentence", ""}, {"twoSentences", ""}, {"paragraph", ""}, {"firstLine", ""}}},
      {"storyStep", 0},
      {"cast", nlohmann::ordered_json::array()},
      {"selectedCastId", nullptr},
      {"world", nlohmann::ordered_json::array()},
      {"selectedPlaceId", nullptr},
      {"mood", nlohmann::ordered_json::array()},
      {"playlist", {{"url", ""}, {"label", ""}}},
      {"notes", nlohmann::ordered_json::array()},
  };
  for (const auto& [name, value] : fields.items()) book[name] = value;
  return book.dump();
}

}  // namespace vesperline::test_support
