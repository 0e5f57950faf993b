// Block damage, cracks and breaking.
#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/WorldServices.h"

namespace {
// Once more cells than this are damaged, the record added first is dropped, and that cell counts
// as unhurt again.
constexpr size_t kMaxDamagedCells = 128;
constexpr const char* kBreakParticle = "BlockBreakParticle";
constexpr const char* kDust = "DustBig";
constexpr int kCrackSortingOrder = 4000;

// Decides by block id and chance what a broken block leaves behind. Ids without a case leave
// nothing, and case 27 pours liquid into the cell instead of creating an item.
void Drop(uint16_t id, eng::Vector2Int cell, eng::Vector2 at) {
  auto chance = [](float p) { return eng::Random::value() < p; };
  switch (id) {
    case 3:
      if (chance(0.5f)) world_services::CreateItem("scrapmetal", at, eng::Random::Range(0.05f, 0.2f));
      break;
    case 6:
    case 10:
      if (chance(0.75f)) world_services::CreateItem("scrapmetal", at, eng::Random::Range(0.5f, 1.0f));
      break;
    case 7:
      if (chance(0.4f)) world_services::CreateItem("glassshards", at);
      break;
    case 8:
    case 9:
      if (chance(0.5f)) world_services::CreateItem("plasticchunk", at);
      break;
    case 11:
    case 24:
      world_services::CreateItem("woodscraps", at);
      break;
    case 25:
      if (chance(0.075f)) world_services::CreateItem("foliage", at, eng::Random::Range(0.5f, 1.0f));
      break;
    case 27:
      if (chance(0.5f) && FluidManager::main) FluidManager::main->SetLiquid(cell.x, cell.y, 1);
      break;
    case 34:
      world_services::CreateItem("rawcopper", at);
      break;
    case 35:
      world_services::CreateItem("ilmenitechunk", at);
      break;
    default:
      break;
  }
}
}  // namespace

// Resetting the stage along with the pointer lets a later UpdateSprite build the overlay afresh; a
// second call finds null and does nothing.
void BlockDamage::DestroySprite() {
  if (spr) eng::Engine::Destroy(spr);
  spr = nullptr;
  lastVisualStage = -1;
}

void BlockDamage::UpdateSprite() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  auto info = WorldGeneration::GetBlockInfo(w->GetBlock(pos));
  // Written as a negation so that zero, negative and NaN health all stop here, before the division
  // below.
  if (!info || !(info->health > 0)) return;
  float r = damage / info->health;
  // Each fifth of the health is one crack stage: 50 damage on 120 health is about 0.42, stage 2.
  // Stage 5 means broken and has no overlay.
  int stage = r < 0.2f ? 0 : r < 0.4f ? 1 : r < 0.6f ? 2 : r < 0.8f ? 3 : r < 1.0f ? 4 : 5;
  if (stage == 5) {
    if (lastVisualStage == 5) return;
    lastVisualStage = 5;
    if (spr) eng::Engine::Destroy(spr);
    spr = nullptr;
    return;
  }
  // The sprite is only touched when the stage changes, so repeated small hits stay cheap.
  if (stage == lastVisualStage && spr) return;
  lastVisualStage = stage;
  if (!spr) {
    spr = eng::GameObject::Create("blockbreak");
    eng::Vector2 c = w->BlockToWorldPos(pos);
    spr->transform().SetPosition({c.x, c.y, 0});
    auto* sr = spr->AddComponent<eng::SpriteRenderer>();
    sr->sortingOrder = kCrackSortingOrder;
  }
  if (auto* sr = spr->GetComponent<eng::SpriteRenderer>()) {
    const auto& sprites = w->blockDamageSprites;
    // With fewer sprites than stages, the last one stands in for the higher stages.
    sr->sprite = sprites.empty() ? nullptr
                                 : sprites[std::min<size_t>(static_cast<size_t>(stage), sprites.size() - 1)];
  }
}

// The pointer leads into the vector itself and is only good until a record is added or erased.
BlockDamage* WorldGeneration::GetBlockDamage(eng::Vector2Int cell) {
  for (auto& d : blockDamages)
    if (d.pos == cell) return &d;
  return nullptr;
}

void WorldGeneration::ClearBlockDamages() {
  // The overlays are objects of their own, so they are destroyed while the records still hold
  // their pointers.
  for (auto& d : blockDamages) d.DestroySprite();
  blockDamages.clear();
}

void WorldGeneration::LoadFootsteps() {
  footstepDict.clear();
  for (const auto& name : possibleFootSteps) {
    // This creates an entry even when no clip is found, which is why RandomStepSound tests for an
    // empty list as well as a missing key.
    auto& clips = footstepDict[name];
    // The table lists "sounds/footstep/…"; sounds are played by the path under "Sounds/".
    for (const auto& path : eng::AudioClip::List("Sounds/footstep/" + name))
      clips.push_back(path.substr(path.find('/') + 1));
    if (clips.empty()) eng::Log::Warning("no footstep clips for \"" + name + "\"");
  }
}

// Throws when the material has no clips; DamageBlock catches that, so a missing sound cannot stop
// a block from breaking.
std::string WorldGeneration::RandomStepSound(const std::string& material) const {
  auto it = footstepDict.find(material);
  if (it == footstepDict.end() || it->second.empty())
    throw std::runtime_error("no footstep clips for \"" + material + "\"");
  return it->second[static_cast<size_t>(Sound::Picks().Range(0, static_cast<int>(it->second.size())))];
}

// Adds damage to the cell's record, or starts one, and breaks the block once the sum reaches its
// health. With bonusMetal a hit of 5 counts as 50 on a metallic block. Empty loot is possible:
// ignoreLoot skips the drop but not the effects.
void WorldGeneration::DamageBlock(eng::Vector2Int cell, float dmg, bool hitSound, bool bonusMetal, bool ignoreLoot) {
  if (IsWorldFloor(cell)) return;
  uint16_t id = GetBlock(cell);
  auto info = GetBlockInfo(id);
  if (!info) return;
  float amount = bonusMetal && info->metallic ? dmg * 10 : dmg;
  BlockDamage* rec = blockDamages.empty() ? nullptr : GetBlockDamage(cell);
  if (rec) {
    rec->damage += amount;
  } else {
    BlockDamage d;
    d.pos = cell;
    d.damage = amount;
    blockDamages.push_back(d);
    if (blockDamages.size() > kMaxDamagedCells) {
      BlockDamage& oldest = blockDamages.front();
      // A damage far above any usual health sends UpdateSprite to its last stage, which already
      // removes the overlay.
      oldest.damage = 1e10f;
      oldest.UpdateSprite();
      oldest.DestroySprite();  // the record goes; its overlay must not linger
      blockDamages.erase(blockDamages.begin());
    }
    // Taken only now, because both push_back and erase can move the records; the new one is still
    // at the back.
    rec = &blockDamages.back();
  }
  rec->UpdateSprite();
  eng::Vector2 centre = BlockToWorldPos(cell);
  if (rec->damage >= info->health) {
    // Sound and particles are extras: an exception here is logged, and the drop and the removal of
    // the block still follow.
    try {
      world_services::PlaySound(info->hitsound, centre);
      world_services::PlaySound(RandomStepSound(info->stepsound), centre);
      // The tile's sprite has to be fetched before SetBlock empties the cell, or the burst would
      // have no picture.
      eng::Tilemap* chunk = GetClosestChunk(cell);
      eng::SpritePtr sprite = chunk ? chunk->GetSprite(ChunkLocalTile(cell)) : nullptr;
      if (sprite && eng::Templates::Exists(kBreakParticle)) {
        // The burst is made of the block's own texture.
        if (eng::GameObject* burst = eng::Templates::Instantiate(kBreakParticle, {centre.x, centre.y, 0}))
          if (auto* ps = burst->GetComponentInChildren<eng::ParticleSystem>(true)) {
            ps->shapeSprite = sprite;
            ps->Play();
          }
      }
    } catch (const std::exception& ex) {
      eng::Log::Warning(std::string("[ZQ] block break effect failed: ") + ex.what());
    }
    // Also before SetBlock, since the drop depends on the id still stored in the grid.
    if (!ignoreLoot) Drop(GetBlock(cell), cell, centre);
    size_t idx = static_cast<size_t>(rec - blockDamages.data());
    // The copy keeps the overlay pointer past the erase, after which rec no longer points at this
    // record.
    BlockDamage gone = *rec;
    blockDamages.erase(blockDamages.begin() + static_cast<long>(idx));
    gone.DestroySprite();
    SetBlock(cell, 0);
    if (eng::Templates::Exists(kDust)) eng::Templates::Instantiate(kDust, {centre.x, centre.y, 0});
  } else if (hitSound) {
    world_services::PlaySound(info->hitsound, centre);
  }
}
