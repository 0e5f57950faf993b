/*
 * Turns dying particles into stains. Start picks the stain templates and the rate from the vomit
 * and isHuman flags, so these must be set before it runs. Update then copies the live particles
 * into a reused buffer each frame and passes the position of every first or third dying one to
 * LeaveStain, which chooses between wall and ground.
 */
#include "world/BleedParticle.h"

#include <algorithm>

#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "world/ChunkScript.h"
#include "world/GroundBlood.h"
#include "world/WorldGeneration.h"

namespace {
bool Solid(WorldGeneration& w, eng::Vector2 pos) { return w.GetBlock(pos) != 0; }

// Stains belong to the chunk they lie in, so they go with the layer.
eng::GameObject* ChunkAt(WorldGeneration& w, eng::Vector2 pos) {
  ChunkScript* chunk = w.GetClosestChunkScript(pos);
  return chunk ? chunk->gameObject() : nullptr;
}
}  // namespace

void BleedParticle::Start() {
  every = vomit ? 1 : 3;
  part = GetComponent<eng::ParticleSystem>();
  if (vomit) wallBleed = "wallvomit", groundBleed = "Special/blockvomit";
  else if (isHuman) wallBleed = "wallbloodhuman", groundBleed = "Special/blockbloodhuman";
  else wallBleed = "wallblood", groundBleed = "Special/blockblood";
  // The buffer is sized once here; Update doesn't read past its end even if the particle count is
  // higher.
  if (part) particles.resize(static_cast<size_t>(std::max(part->maxParticles, 0)));
}

void BleedParticle::Update() {
  if (!part || part->GetParticles(particles) == 0) return;
  const bool local = part->simulationSpace == eng::ParticleSimulationSpace::Local;
  const eng::Vector3 origin = transform().position();
  for (int i = 0, n = part->particleCount(); i < n && i < static_cast<int>(particles.size()); ++i) {
    const eng::Particle& p = particles[static_cast<size_t>(i)];
    // A particle counts as dying in its last 0.02 seconds.
    if (p.remainingLifetime > 0.02f) continue;
    // The counter carries over between frames: with every at 3, two dying particles are skipped
    // and the third leaves a stain.
    if (++spawned < every) continue;
    spawned = 0;
    LeaveStain(local ? origin + p.position : p.position);
  }
}

void BleedParticle::LeaveStain(eng::Vector3 at) {
  WorldGeneration* w = WorldGeneration::world;
  // The cast drops the fraction, so 24.999 as upper bound gives drip numbers 1 to 24. The sound
  // plays even when there is no world to stain.
  Sound::Play("drip" + std::to_string(static_cast<int>(Sound::Picks().Range(1.0f, 24.999f))), {at.x, at.y}, false, true,
              nullptr, 0.3f, 1);
  if (!w || w->worldBlocks.empty()) return;
  const eng::Vector2 probe{at.x, at.y - 0.8f};
  // A ground stain needs a solid block below with an empty one above it. At y 10 the probe at 9.2
  // must be solid and 10.2 empty; otherwise the stain goes on the wall.
  if (!Solid(*w, probe) || Solid(*w, {probe.x, probe.y + 1})) {
    eng::GameObject* s = eng::Templates::Instantiate(wallBleed, at, eng::Random::Range(0.0f, 360.0f), ChunkAt(*w, {at.x, at.y}));
    if (!s) return;
    s->transform().SetLocalScale({eng::Random::Range(0.3f, 1.2f), eng::Random::Range(0.3f, 1.2f), 0});
    if (auto* sr = s->GetComponent<eng::SpriteRenderer>()) sr->color = {1, 1, 1, eng::Random::Range(0.4f, 1.0f)};
    eng::Engine::Destroy(s, kStainLife);
    return;
  }
  // Converting to block coordinates and back aligns the stain with its block instead of the
  // particle.
  const eng::Vector2 centre = w->BlockToWorldPos(w->WorldToBlockPos(probe));
  eng::GameObject* s = eng::Templates::Instantiate(groundBleed, {centre.x, centre.y, 0}, 0, ChunkAt(*w, centre));
  if (!s) return;
  s->AddComponent<GroundBlood>();
  const float flip = eng::Random::value() > 0.5f ? -1.0f : 1.0f;
  s->transform().SetLocalScale({eng::Random::Range(0.7f, 1.3f) * flip, eng::Random::Range(0.94f, 1.06f), 0});
  if (auto* sr = s->GetComponent<eng::SpriteRenderer>()) sr->color.a = eng::Random::Range(0.2f, 0.8f);
  eng::Engine::Destroy(s, kStainLife);
}
