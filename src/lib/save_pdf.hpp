// Saving a PDF the page made (the Record of Work) to the path the user chose, then opening it in
// the user's viewer. Called by the command gateway for `save_pdf`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "lib/app_context.hpp"

namespace vesperline {

// True when the path, lower-cased, ends with ".pdf" (so ".PDF" and ".Pdf" pass).
bool has_pdf_extension(std::string_view path);

// A PDF written where it was asked to be. `not_opened` holds the system opener's failure (it could
// not be started, or it exited unsuccessfully, e.g. when there is no PDF viewer); empty when the
// file was opened.
struct SavedPdf {
  std::optional<std::string> not_opened;
};

// What save_pdf says when the file it would replace is a notebook that is open, in this copy of
// the program or another.
inline constexpr std::string_view OPEN_NOTEBOOK_IN_THE_WAY =
    "This file is a notebook that is open in VESPERLINE. Save the PDF under another name.";

// Checks that the path is absolute and its extension, decodes the strict base64, writes the bytes
// to `path` exactly as named, looks the file up and runs the system opener on it. When `path` is a
// symbolic link, the file at the end of its links is written and must have the extension too.
// Fails with the first failure's text up to the look-up: nothing is written when the path, the
// extension or the base64 is refused, or when the file is a notebook that is open (flock, see
// notebook_lock.hpp). Once the file is there, the opener's failure is part of the result, not a
// failure of the save.
Result<SavedPdf> save_pdf(const std::string& path, std::string_view base64, AppContext& context);

}  // namespace vesperline
