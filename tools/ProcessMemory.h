#pragma once
// The program's heap. One run of the program serves one command, which
// touches tens of MiB of fresh memory once each (the day's text, its
// events, the engine's records and series); page by page that is some
// twenty thousand faults, more of its time than the work itself.
#include <cstddef>

namespace zustock::tool {

// Grows the main heap by `bytes` at once, keeps what is freed for reuse
// (allocations up to 32 MiB come from the heap, not from maps of their
// own), and asks the system for huge pages across the grown part, so that
// its first touch costs one fault per 2 MiB. Call once, before threads
// start. Untouched room takes no memory. Returns the bytes of the heap so
// advised: 0 where the allocator is not the C library's (nothing changes
// then) or where the heap could not grow or be advised (the allocator's
// settings above stay).
size_t ReserveHeap(size_t bytes);

}  // namespace zustock::tool
