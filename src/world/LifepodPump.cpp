/*
 * Runs an endless routine that visits one cell of a floor row per interval and carries liquid to a
 * fixed outlet. Awake may remove the whole object; Start turns the pump's position into grid cells
 * once, so moving it later does not move the row.
 */
#include "world/LifepodPump.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

void LifepodPump::Awake() {
  // Not every pod kept its pump.
  if (eng::Random::value() < kMissingChance) eng::Engine::Destroy(gameObject());
}

void LifepodPump::Start() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  const eng::Vector3 p = transform().position();
  // Both ends sample the same height, so the scan varies x alone and takes its row from `pumpMax`.
  pumpMin = w->WorldToBlockPos({p.x - 8.5f, p.y - 0.5f});
  pumpMax = w->WorldToBlockPos({p.x + 0.5f, p.y - 0.5f});
  pumpOut = w->WorldToBlockPos({p.x + 2.5f, p.y - 2.5f});
  StartRoutine(Pump());
}

eng::Routine LifepodPump::Pump() {
  // A random wait of some frames keeps pumps started together from stepping in unison.
  const int startFrames = eng::Random::Range(0, 60);
  for (int i = 0; i < startFrames; ++i) co_await eng::NextFrame();
  int x = pumpMin.x;
  for (;;) {
    if (FluidManager* f = FluidManager::main) {
      // Kind 0 means an empty cell, which leaves the outlet untouched.
      if (const uint8_t kind = f->GetLiquid(x, pumpMax.y)) {
        f->SetLiquid(x, pumpMax.y, 0);
        f->SetLiquid(pumpOut.x, pumpOut.y, kind);  // replaces what was there
      }
    }
    if (++x > pumpMax.x) x = pumpMin.x;
    co_await eng::WaitSeconds(kInterval);
  }
}
