#include "lib/save_pdf.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "base/absolute_path.hpp"
#include "base/ascii.hpp"
#include "base/base64.hpp"
#include "base/os_error.hpp"
#include "lib/user_folders.hpp"
#include "notebook_file/notebook_lock.hpp"

namespace vesperline {

bool has_pdf_extension(std::string_view path) {
  // Under full Unicode lower-casing, the only characters that become '.', 'p', 'd' or 'f' are
  // '.' and the ASCII letters themselves (the mappings into ASCII are A-Z, U+0130 to "i" plus a
  // combining dot, and U+212A to "k"), and no mapping ends in one of them. So the lower-cased
  // text ends with ".pdf" exactly when the last four bytes do after ASCII folding.
  return ends_with_ignoring_ascii_case(path, ".pdf");
}

namespace {

// The file the bytes land in: `path` itself, or, when it is a symbolic link, the file at the end of
// its links, so a link the user keeps to a PDF stays a link. A link that leads nowhere is replaced
// itself.
std::string landing_file(const std::string& path) {
  std::error_code failed;
  if (!std::filesystem::is_symlink(path, failed)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, failed);
  return failed || target.empty() ? path : target.string();
}

}  // namespace

Result<SavedPdf> save_pdf(const std::string& path, std::string_view base64, AppContext& context) {
  if (auto absolute = require_absolute(path); !absolute) return fail(absolute.error());
  const std::string target = landing_file(path);
  // The name checked is the one of the file written, so a ".pdf" link never leads the bytes into
  // a notebook or any other file that is not a PDF.
  if (!has_pdf_extension(path) || !has_pdf_extension(target)) return fail("Only PDFs can be saved here.");
  auto bytes = base64_decode(base64);
  if (!bytes) return fail(bytes.error());
  // A notebook (whatever its name) that this copy or another has open is never replaced; the lock
  // taken here is held until the PDF stands in its place.
  if (context.open_notebook.holds(target)) return fail(std::string(OPEN_NOTEBOOK_IN_THE_WAY));
  auto held = NotebookLock::take(target);
  if (!held) return fail(std::string(OPEN_NOTEBOOK_IN_THE_WAY));
  auto written =
      replace_whole_file(target, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!written) return fail(written.error());
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(os_error_text(errno));
  if (!context.open_with_system) return SavedPdf{.not_opened = "no system opener is configured"};
  if (auto opened = context.open_with_system(path); !opened) return SavedPdf{.not_opened = opened.error()};
  return SavedPdf{};
}

}  // namespace vesperline
