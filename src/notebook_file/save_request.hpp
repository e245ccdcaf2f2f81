// The `request` argument of a save: what the page wants written in one save transaction.
// Decoded by the save transaction before it touches any file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vesperline {

struct SaveRequest {
  std::string state;                              // the book document without pictures, stored unchanged
  std::map<std::string, std::string> add_images;  // picture id → data URL
  std::vector<std::string> remove_images;         // picture ids whose rows are deleted
  std::vector<std::string> changes;               // one log row each, in order
  std::int64_t pasted = 0;                        // pasted characters since the last save
  std::string at;                                 // the save's time text
};

// Decodes a request given as a JSON object (members by name, unknown members ignored) or as an
// array of exactly the six values in declaration order. Fails, before anything else happens,
// with the decoding detail: "duplicate field `{}`", "missing field `{}`", or an "invalid type",
// "invalid value" or "invalid length" text naming what was found and what was expected.
Result<SaveRequest> decode_save_request(std::string_view json);

// As decode_save_request of the object `json` with `"state": state` written as its first member,
// without the state being written into the text or read from it. `json` must be an object ("invalid
// type: ..., expected an object" otherwise); a `state` member inside it is a duplicate.
Result<SaveRequest> decode_save_request(std::string_view json, std::string state);

}  // namespace vesperline
