#pragma once
// The random stream of one layer's build. While the generation routines run,
// the engine's global generator holds the layer's own state, seeded from the
// run seed and the layer; whenever a routine waits for a frame that state is
// set aside and the rest of the game draws from its own state again. So the
// per-frame users of the global generator (bodies, sounds, particles, however
// many physics steps a frame has) never shift the layer, and the layer's draws
// never shift theirs: one seed gives one layer whatever the frame pacing.
#include <coroutine>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"

class LayerRandom {
 public:
  // The layer's seed: the run seed mixed with the layer index and the loop of
  // an endless run, so each layer of a run has its own stream.
  static uint32_t LayerSeed(uint32_t runSeed, int layer, int loop);

  // The build starts: the others' state is kept and the global generator
  // takes the layer's stream. A build started again (a new layer while the
  // old build waits, or was dropped) starts over from `seed`.
  void Begin(uint32_t seed);
  // The build is over (finished, failed or given up): the others' state is back.
  void End();
  // Around every frame the build waits for (no-ops outside a build).
  void Suspend();
  void Resume();

  bool active() const { return active_; }
  // True while the global generator holds the layer's stream.
  bool inside() const { return inside_; }

  // Waits like `inner`, with the layer's stream set aside meanwhile.
  struct FrameAwaiter {
    eng::WaitAwaiter inner;
    LayerRandom* random;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
      random->Suspend();
      inner.await_suspend(h);
    }
    void await_resume() { random->Resume(); }
  };
  FrameAwaiter NextFrame() { return FrameAwaiter{eng::NextFrame(), this}; }

 private:
  bool active_ = false;
  bool inside_ = false;
  eng::RandomGenerator::State layer_{};
  eng::RandomGenerator::State others_{};
};
