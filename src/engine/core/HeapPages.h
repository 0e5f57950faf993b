#pragma once
// Large pages for the allocator's heap. A world of many bodies spreads its
// objects and components over hundreds of megabytes, and with small pages
// nearly every object a frame visits costs an address-translation miss; the
// grown part of the heap is handed to the kernel to back with large pages.
// Advice only: where the kernel declines, nothing changes but the speed.

namespace eng::heap_pages {

// Notes the heap's end as already seen (nothing below it is advised).
void Begin();
// Advises the part of the heap grown since the last call (called once a
// frame). Cheap when the heap did not grow: one system call.
void AdviseGrowth();

}  // namespace eng::heap_pages
