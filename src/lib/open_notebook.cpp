#include "lib/open_notebook.hpp"

namespace vesperline {

Result<NotebookClaim> OpenNotebook::claim(const std::string& path) const {
  // A second lock of this copy's own on its open notebook would be refused like another copy's.
  if (holds(path)) return NotebookClaim(std::nullopt, true);
  auto lock = NotebookLock::take(path);
  if (!lock) return fail(lock.error());
  return NotebookClaim(std::move(*lock), false);
}

void OpenNotebook::keep(NotebookClaim claim) {
  if (claim.held_already_) return;
  // A notebook claimed without a lock is still the one shown: the one open before is let go.
  held_ = std::move(claim.lock_);
}

}  // namespace vesperline
