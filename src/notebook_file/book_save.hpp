// The save transaction: one SaveRequest applied to a notebook file in one transaction.
// `book_save` is the command (it takes the request as JSON text, called by the command gateway);
// apply_save_request takes a request already decoded.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "notebook_file/save_request.hpp"

namespace vesperline {

// Applies the request (the `request` argument's raw JSON text) to the notebook at `path`.
// On any failure the file is left exactly as it was and the first failure's text is returned;
// a request that does not decode, or whose `state` is not a book (check_book_state), fails before
// any file is touched with the gateway's argument error:
// "invalid args `request` for command `book_save`: {detail}".
Result<void> book_save(const std::string& path, std::string_view request_json);

// As book_save, with the request's `state` given apart from its JSON text (see decode_save_request).
Result<void> book_save(const std::string& path, std::string_view request_json, std::string state);

// Applies an already decoded request, its state taken as it is; the same transaction and failures
// as book_save.
Result<void> apply_save_request(const std::string& path, const SaveRequest& request);

}  // namespace vesperline
