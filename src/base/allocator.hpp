// How the process's allocator treats large buffers: set once at start-up by the program (and by
// the benchmarks, so they measure what the program does).
#pragma once

namespace vesperline {

// Makes every buffer, however large, come from the heap and go back to it for reuse, instead of
// being mapped fresh from the system for each allocation: a book's state, a save's request and a
// long reply are tens of megabytes, and every page of fresh memory costs a fault on first touch.
// Free memory at the top of the heap is given back to the system only beyond 256 MiB. Does
// nothing where the C library has no such settings.
void keep_large_buffers();

}  // namespace vesperline
