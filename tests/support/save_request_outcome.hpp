// A decoded save request, or its error, as one text, so that what two readers made of the same
// request compares in one assertion and prints whole when it differs.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "notebook_file/save_request.hpp"

namespace vesperline::test_support {

inline std::string outcome(const Result<SaveRequest>& request) {
  if (!request) return "error: " + request.error();
  return nlohmann::json{
      {"state", request->state},     {"add_images", request->add_images}, {"remove_images", request->remove_images},
      {"changes", request->changes}, {"pasted", request->pasted},         {"at", request->at}}
      .dump();
}

}  // namespace vesperline::test_support
