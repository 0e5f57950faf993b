// Scattering objects over a generated layer: the entity distributor and the
// crystal placement that uses it.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "body/Body.h"
#include "world/BuildingEntity.h"
#include "world/GroundLayer.h"
#include "world/PopulationTable.h"
#include "world/WorldGeneration.h"

// Makes a number of random tries, each casting a ray to find a surface. A rejected try is not
// repeated, so the count is an upper limit on placements.
void WorldGeneration::DistributeEntities(const std::string& basObj, float minPerChunk, float maxPerChunk,
                                         float spawnYOffset, float randomRotation, float spawnYOffsetDeviation,
                                         bool spawnInGround, bool randomFlip, const PlaceCheckDelegate& checkFunc,
                                         bool isTrap, eng::Vector2 dir, bool forceFlip) {
  // A zero direction means straight down; PlaceCrystals relies on this.
  if (dir.x * dir.x + dir.y * dir.y < 1e-10f) dir = eng::Vector2{0, -1};
  const float count = eng::Random::Range(minPerChunk, maxPerChunk) * static_cast<float>(chunkCount());
  if (!(count > 0)) return;
  // Rounded up, so any positive count gives at least one try: 0.015 per chunk over 100 chunks is
  // 1.5, hence 2 tries.
  const int attempts = static_cast<int>(std::ceil(count));
  const float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  const uint32_t ground = GroundMask();
  const bool haveTemplate = PopulationTable::TemplateReady(basObj);
  for (int a = 0; a < attempts; ++a) {
    float x = eng::Random::Range(-hw, hw);
    float y;
    if (isTrap) {
      // Trap rays start at least 5 units below the player: with the body at y 40, none starts
      // above 35.
      y = eng::Random::Range(-hh, PlacementBodyY() - 5);
    } else {
      y = eng::Random::Range(-hh, hh);
    }
    eng::Vector2 p{x, y};
    if (!spawnInGround && eng::Physics2D::OverlapPoint(p, ground)) continue;
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, dir, static_cast<float>(CHUNKSIZE), ground);
    if (!hit) continue;
    const eng::Vector2 h = hit.point;
    // Besides keeping clear of the border, this makes the cell coordinates below positive, so the
    // integer casts round down.
    if (!(std::fabs(h.x) < hw - 1 && std::fabs(h.y) < hh - 1)) continue;
    if (checkFunc) {
      // World to block coordinates, half a unit below the hit. With half sizes of 100, a hit at
      // (-20.3, 5) checks cell (79, 104).
      eng::Vector2Int under{static_cast<int>(h.x + hw), static_cast<int>(h.y - 0.5f + hh)};
      if (!checkFunc(under)) continue;
    }
    float offset = eng::Random::Range(spawnYOffset - spawnYOffsetDeviation, spawnYOffset + spawnYOffsetDeviation);
    float tilt = eng::Random::Range(-randomRotation, randomRotation);
    // Backs away from the surface against the ray: casting down with offset 2 puts the object 2
    // units above the hit.
    eng::Vector3 at{h.x - dir.x * offset, h.y - dir.y * offset, 0};
    eng::GameObject* go = haveTemplate ? eng::Templates::Instantiate(basObj, at, 0) : nullptr;
    if (go) {
      // The template's own tilt plus the random one.
      go->transform().SetRotation(go->transform().rotation() + tilt);
      if (auto* be = go->GetComponent<BuildingEntity>()) {
        // Half a unit along the ray reaches into the block that was hit, so a ray cast upwards
        // stores the ceiling block.
        be->blockPlacedOn = eng::Vector2Int{static_cast<int>(h.x + 0.5f * dir.x + hw),
                                            static_cast<int>(h.y + 0.5f * dir.y + hh)};
        if (be->requireGround) be->ListenToGround();
      }
    }
    // Recorded even when the template is not ready, so the chosen sites can still be counted.
    RecordEntitySite(basObj, eng::Vector2{at.x, at.y}, go != nullptr);
    if (randomFlip) {
      // Rolled even without an object, so this step uses the same number of random draws either
      // way.
      float r = eng::Random::Range(0.0f, 1.0f);
      if (go) go->transform().SetLocalScale(r > 0.5f ? eng::Vector3{-1, 1, 1} : eng::Vector3{1, 1, 1});
    }
    if (forceFlip && go) go->transform().SetLocalScale(eng::Vector3{-1, 1, 1});
  }
}

void WorldGeneration::PlaceCrystals() {
  for (int i = 0; i < 5; ++i) {
    // Picked anew each round, so the same crystal may come up more than once.
    const char* pick = kCrystalTemplates[eng::Random::Range(0, 7)];
    DistributeEntities(pick, 0.015f, 0.015f, 2, 0, 0, false, true, {}, false, eng::Vector2{0, 0}, false);
  }
}

float WorldGeneration::PlacementBodyY() const {
  // An explicitly set height wins over the body's; with neither, 0 is used.
  if (placementBodyY) return *placementBodyY;
  Body* b = body();
  return b && b->gameObject() ? b->transform().position().y : 0.0f;
}

void WorldGeneration::RecordEntitySite(const std::string& templ, eng::Vector2 position, bool made) {
  ++entitySites[templ];
  if (made) ++entityPlacements[templ];
  entitySiteList.push_back({templ, position, made});
}
