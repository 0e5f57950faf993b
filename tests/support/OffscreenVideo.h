#pragma once
// SDL's offscreen video driver for tests that need a real window without a
// display.
namespace test {

// Selects the offscreen driver for the next window, and keeps the system's
// GL libraries it loads (EGL, Mesa's driver) loaded for the rest of the
// process. Unloaded at the window's end, they would take their own
// never-freed allocations with them out of the leak checker's sight, where it
// reports them as leaks of ours.
void UseOffscreenVideo();
// Back to the default driver choice.
void EndOffscreenVideo();

}  // namespace test
