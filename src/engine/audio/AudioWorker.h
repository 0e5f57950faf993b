#pragma once
// Engine-internal: one background thread that runs audio work posted to it in
// order (the synthesized clips' samples), so no frame waits for it. Work still
// queued when the process ends is dropped; the running piece is given up as soon
// as it next looks at `Stopping`.
#include <functional>

namespace eng::AudioWorker {

// `first`: ahead of everything queued (what is wanted now).
void Post(std::function<void()> work, bool first = false);

// Blocks until everything posted so far has run (memory and timing figures
// that must not count work still in flight).
void WaitIdle();

// True once the process is ending: long work returns early (its result is never used).
bool Stopping();

}  // namespace eng::AudioWorker
