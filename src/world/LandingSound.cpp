/*
 * Looks up the block that was hit, picks a random step clip for its material and plays it, giving
 * up quietly when a piece is missing.
 */
#include "world/LandingSound.h"

#include <stdexcept>

#include "core/Sound.h"
#include "engine/physics/Physics2D.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

void PlayLandingSound(const eng::Collision2D& c, eng::Vector2 at) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || c.contactCount() == 0) return;
  auto cp = c.GetContact(0);
  // The contact point lies on the surface, so stepping against the normal puts the lookup inside
  // the block.
  uint16_t block = w->GetBlock(cp.point - cp.normal * 0.5f);
  auto info = WorldGeneration::GetBlockInfo(block);
  if (!info || info->stepsound.empty()) return;
  std::string clip;
  try {
    clip = w->RandomStepSound(info->stepsound);
  } catch (const std::exception&) {
    return;  // no clips of that material loaded: the landing stays silent
  }
  if (!clip.empty()) Sound::Play(clip, at);
}
