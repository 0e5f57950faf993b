#include "engine/core/HeapPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace eng::heap_pages {

#if defined(__linux__)

namespace {

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
// A growth this large between two calls is a burst (a layer or a crowd
// made at once): its pages are gathered into large ones at once, a copy of
// about a millisecond a megabyte. A slower growth is only advised, and the
// kernel gathers it in the background, so play never waits on it.
constexpr uintptr_t kBurst = uintptr_t{16} << 20;

uintptr_t g_advisedEnd = 0;  // the heap is advised up to here
// The boot's growth (everything up to the first frame's end) is only advised: gathered at once it
// would hold the first frame for tens of milliseconds.
bool g_pastBoot = false;

uintptr_t HeapEnd() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

}  // namespace

void Begin() {
  if (g_advisedEnd == 0) g_advisedEnd = HeapEnd();
}

void AdviseGrowth() {
  const bool boot = !g_pastBoot;
  g_pastBoot = true;
  const uintptr_t end = HeapEnd();
  if (g_advisedEnd == 0 || end < g_advisedEnd) {  // first use, or the heap was trimmed
    g_advisedEnd = end;
    return;
  }
  if (end - g_advisedEnd < kLargePage) return;
  const bool burst = end - g_advisedEnd >= kBurst;
  const uintptr_t from = (g_advisedEnd + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t to = end & ~(kLargePage - 1);
  if (to <= from) return;
  g_advisedEnd = to;
  void* at = reinterpret_cast<void*>(from);
  const size_t len = to - from;
  madvise(at, len, MADV_HUGEPAGE);
  if (burst && !boot) madvise(at, len, MADV_COLLAPSE);
}

#else

void Begin() {}
void AdviseGrowth() {}

#endif

}  // namespace eng::heap_pages
