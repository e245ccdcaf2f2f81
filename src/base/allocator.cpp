#include "base/allocator.hpp"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vesperline {

void keep_large_buffers() {
#if defined(__GLIBC__)
  // Without this, a request of 32 MiB or more always gets a mapping of its own (the allocator's
  // threshold for that never rises past 32 MiB), returned to the system when freed. A thread's own
  // arena would still map anything larger than its 64 MiB heaps, and give whole heaps back: all
  // threads share the one arena that grows in place (small blocks still come from each thread's
  // cache, without the arena's lock).
  constexpr int KEPT_FREE = 256 * 1024 * 1024;
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, KEPT_FREE);
#endif
}

}  // namespace vesperline
