/*
 * Start draws the pipe's interval and hangs it under the nearest chunk; Update then writes oil
 * into the fluid grid each time that interval has run out. The sound is played after a successful
 * leak, when the camera is close enough.
 */
#include "world/OilPipeScript.h"

#include "core/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "player/PlayerCamera.h"
#include "world/ChunkScript.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

void OilPipeScript::Start() {
  coolTime = eng::Random::Range(kMinCool, kMaxCool);
  // The pipe belongs to the chunk it leaks in, so it goes with the layer.
  const eng::Vector3 p = transform().position();
  // A pipe that already has a parent keeps it; the world position is read before any change of
  // parent.
  if (WorldGeneration* w = WorldGeneration::world)
    if (ChunkScript* chunk = w->GetClosestChunkScript({p.x, p.y}); chunk && !transform().parent())
      gameObject()->SetParent(chunk->gameObject(), true);
}

void OilPipeScript::Update() {
  const float now = eng::Time::time();
  if (now - lastOilTime <= coolTime) return;
  // The timer restarts before the checks below, so a missing grid or an off-grid pipe waits a full
  // interval instead of trying again on the next update.
  lastOilTime = now;
  FluidManager* fm = FluidManager::main;
  WorldGeneration* w = WorldGeneration::world;
  if (!fm || !w || !fm->gridExists()) return;
  const eng::Vector3 p = transform().position();
  const eng::Vector2Int c = w->WorldToBlockPos(eng::Vector2{p.x, p.y});
  // A pipe off the grid leaks nowhere rather than onto the border.
  if (c.x < 0 || c.y < 0 || c.x >= fm->width() || c.y >= fm->height()) return;
  fm->SetLiquid(c.x, c.y, liquid::kOil);
  if (PlayerCamera* cam = PlayerCamera::main) {
    const eng::Vector3 q = cam->transform().position();
    const float dx = q.x - p.x, dy = q.y - p.y;
    // Squared distances avoid a root: 20 across and 12 up give 544, under 24 x 24 = 576, so the
    // leak is heard.
    if (dx * dx + dy * dy < kHearing * kHearing) Sound::Play("oilleak", {p.x, p.y});
  }
}
