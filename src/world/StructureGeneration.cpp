// The structures stage: ruins, containers, crash sites, vegetation and
// concrete scattered over a freshly shaped layer.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "world/WorldGeneration.h"
#include "world/GroundLayer.h"

namespace {
constexpr float kGroundRay = 400.0f;
constexpr float kEdgeMargin = 32.0f;
constexpr uint16_t kScrapPile = 3, kTrashPile = 4, kConcreteTile = 5;


float U(float lo, float hi) { return eng::Random::Range(lo, hi); }
}  // namespace

// Rounds up, so any positive amount gives at least one placement: 0.2 becomes 1 and 3.1 becomes 4.
// The negated test also sends NaN to zero, before the cast to int could see it.
int WorldGeneration::PlacementsFor(float amount) {
  if (!(amount > 0)) return 0;
  return static_cast<int>(std::ceil(amount));
}

eng::Vector2 WorldGeneration::FreePoint() {
  // The vertical range comes from the half height: drawn from the half width,
  // as wide layers would, points land above or below the grid and their loot is lost.
  float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  // Keeps 32 units clear of each border: a half width of 200 gives x from -168 to 168. The braces
  // fix the order of the draws, x before y.
  return {U(kEdgeMargin - hw, hw - kEdgeMargin), U(kEdgeMargin - hh, hh - kEdgeMargin)};
}

// Drops a free point to the first ground below it. If the ray meets nothing within its length, the
// free point itself is returned, so a caller may get a place in mid-air.
eng::Vector2 WorldGeneration::GroundPoint() {
  eng::Vector2 p = FreePoint();
  auto hit = eng::Physics2D::Raycast(p, {0, -1}, kGroundRay, GroundMask());
  return hit ? hit.point : p;
}

// Unlike FreePoint this samples right up to the borders, and the ray is only one chunk long. A
// point with no ground that close below gives no cell, so fewer plants come out than probes go in.
std::optional<eng::Vector2Int> WorldGeneration::VegetationProbe() {
  float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  eng::Vector2 p{U(-hw, hw), U(-hh, hh)};
  auto hit = eng::Physics2D::Raycast(p, {0, -1}, static_cast<float>(CHUNKSIZE), GroundMask());
  if (!hit) return std::nullopt;
  return WorldToBlockPos(hit.point);
}

// Turns an amount into whole placements and makes each in turn: pick a point, lay the debris
// discs, stamp the template, then copy its objects if asked. Returns the number attempted, or 0
// when the amount is not positive or the template is missing; neither case draws a point.
int WorldGeneration::PlaceStructures(const std::string& path, float amount, float keepChance, PointKind point,
                                     DiscKind discs, bool copyObjects) {
  int n = PlacementsFor(amount);
  if (n == 0) return 0;
  const StructureTemplate* t = StructureTemplates::Get(path);
  if (!t) return 0;  // a content error, logged by the loader
  // Counted up front, and nothing the calls below do is fed back, so this records attempts rather
  // than structures that ended up whole.
  structurePlacements[path] += n;
  for (int i = 0; i < n; ++i) {
    eng::Vector2 p = point == PointKind::Ground ? GroundPoint() : FreePoint();
    if (discs == DiscKind::Pod) {
      GenerateBlockCircle(p, 16, kScrapPile, 0.5f, 0, true, false, false);
      GenerateBlockCircle(p, 20, kTrashPile, 0.2f, 0, true, false, false);
    } else if (discs == DiscKind::Bio) {
      GenerateBlockCircle(p, 16, kScrapPile, 0.8f, 0, true, false, false);
      GenerateBlockCircle(p, 20, kTrashPile, 0.3f, 0, true, false, false);
      GenerateBlockCircle(p, 16, 0, 0.15f, 0, true, false, false);
    }
    // The discs use the raw point, while tiles and objects both start from this one cell, which
    // keeps them aligned with each other. Stamping after the discs lets the structure have the
    // last word where they overlap.
    eng::Vector2Int cell = WorldToBlockPos(p);
    GenerateObjectAtPos(cell, *t, keepChance, true);
    if (copyObjects) GenerateEntityAtPos(BlockToWorldPos(cell), *t);
  }
  return n;
}

// Runs as a coroutine: the counts are cleared, the loading text is set, and a frame is given up
// before the heavy work so that it can show. The layer then picks its case, and the order of calls
// within it decides both which random draws each gets and what is written over what.
eng::Routine WorldGeneration::WorldGenerateStructures() {
  structurePlacements.clear();
  SetLoadingText("gencreatingstructures");
  co_await GenerationFrame();
  const int d = biomeDepth;
  const float chunksN = static_cast<float>(chunkWidth * chunkHeight);
  const float L = totalLootRarity();
  // Turns a density per chunk into an amount for the layer, one draw per call. With 100 chunks and
  // a loot factor of 1.5, 0.06 to 0.08 becomes 9 to 12.
  auto amt = [&](float lo, float hi, bool loot) { return U(lo, hi) * chunksN * (loot ? L : 1.0f); };
  const auto G = PointKind::Ground, F = PointKind::Free;
  const auto NoD = DiscKind::None, Pod = DiscKind::Pod, Bio = DiscKind::Bio;
  auto crateAndMini = [&] {
    // One draw serves both calls, so the two templates get equal numbers; a second amt call would
    // let them differ.
    float a = amt(0.06f, 0.08f, true);
    PlaceStructures("Structures/CratePod", a, 0.82f, G, Pod, true);
    PlaceStructures("Structures/MiniPod", a, 0.88f, G, Pod, true);
  };
  auto woods = [&](float keep) {
    PlaceStructures("Structures/WoodCross", amt(0.03f, 0.05f, true), keep, G, NoD, false);
    PlaceStructures("Structures/WoodHorizontal", amt(0.03f, 0.05f, true), keep, G, NoD, false);
  };
  auto bridgesAndMini = [&](float keep) {
    float a = amt(0.09f, 0.12f, true);
    PlaceStructures("Structures/SteelBridge", a, keep, F, NoD, true);
    PlaceStructures("Structures/MiniPod", a, 0.88f, G, Pod, true);
  };

  switch (d) {
    case 0:
    case 1:
      // With a scene override, layers 0 and 1 end here with no structures and empty counts.
      if (biomeOverride != OverrideSceneType::None) co_return;
      GenerateDropCapsules(U(0.12f, 0.13f));
      GenerateCollapsedPods(U(0.055f, 0.066f));
      co_await GenerationFrame();
      if (d == 1) {
        PlaceStructures("BioContainer", amt(0.05f, 0.07f, true), 1.0f, G, Bio, true);
        PlaceStructures("Structures/SteelBridge", amt(0.09f, 0.12f, true), 0.85f, F, NoD, true);
      }
      crateAndMini();
      PlaceStructures("Structures/SteelThing", amt(0.045f, 0.05f, true), 0.9f, G, Pod, false);
      woods(0.94f);
      GenerateLifePods(U(0.088f, 0.1f));
      break;
    case 2:
    case 3:
      GenerateDropCapsules(U(0.12f, 0.13f));
      // Layer 3 gets two and a half times the pods: 0.165 to 0.1925 instead of 0.066 to 0.077.
      GenerateCollapsedPods(U(0.066f, 0.077f) * (d == 3 ? 2.5f : 1.0f));
      co_await GenerationFrame();
      PlaceStructures("BioContainer", amt(0.05f, 0.07f, true), 1.0f, G, Bio, true);
      PlaceStructures("Structures/MedicalBuilding", amt(0.04f, 0.05f, true), 0.98f, G, NoD, true);
      bridgesAndMini(0.95f);
      woods(0.94f);
      GenerateLifePods(U(0.088f, 0.1f));
      break;
    case 4: {
      GenerateDropCapsules(U(0.12f, 0.13f));
      GenerateCollapsedPods(U(0.066f, 0.077f));
      co_await GenerationFrame();
      // About one probe per chunk: 100 chunks give 90 to 110, and a tree is tried only where a
      // probe finds ground.
      int probes = PlacementsFor(U(0.9f, 1.1f) * chunksN);
      for (int i = 0; i < probes; ++i)
        if (auto c = VegetationProbe()) GenerateTree(*c);
      crateAndMini();
      woods(0.95f);
      PlaceStructures("Structures/BrickLoot", amt(0.04f, 0.05f, true), 0.925f, G, NoD, true);
      PlaceStructures("BioContainer", amt(0.03f, 0.04f, true), 0.975f, G, Bio, true);
      // Concrete dashes straight into the grid.
      int W = static_cast<int>(width), H = static_cast<int>(height);
      // Horizontal dashes, one cell high. A dash starting near the right border is cut off there;
      // y needs no test, as it stays on its drawn row.
      int dashes = PlacementsFor(U(0.35f, 0.5f) * chunksN);
      for (int i = 0; i < dashes; ++i) {
        int x = eng::Random::Range(0, W), y = eng::Random::Range(0, H), len = eng::Random::Range(1, 5);
        for (int k = 0; k < len; ++k)
          if (x + k < W) Cell(x + k, y) = kConcreteTile;
      }
      // Vertical dashes, two columns wide. Both directions can now leave the grid, so each cell is
      // tested: at x = W - 1 only the left column is written.
      dashes = PlacementsFor(U(0.35f, 0.5f) * chunksN);
      for (int i = 0; i < dashes; ++i) {
        int x = eng::Random::Range(0, W), y = eng::Random::Range(0, H), len = eng::Random::Range(1, 5);
        for (int k = 0; k < len; ++k)
          for (int cx = x; cx <= x + 1; ++cx)
            if (cx < W && y + k < H) Cell(cx, y + k) = kConcreteTile;
      }
      GenerateLifePods(U(0.088f, 0.1f));
      break;
    }
    case 5:
      GenerateDropCapsules(U(0.12f, 0.13f));
      GenerateCollapsedPods(U(0.055f, 0.066f));
      co_await GenerationFrame();
      crateAndMini();
      PlaceStructures("Structures/SteelThing", amt(0.045f, 0.05f, true), 0.9f, G, Pod, false);
      woods(0.94f);
      GenerateLifePods(U(0.088f, 0.1f));
      break;
    case 6: {
      int probes = PlacementsFor(U(0.9f, 1.1f) * chunksN);
      for (int i = 0; i < probes; ++i)
        if (auto c = VegetationProbe()) GenerateBigMushroom(*c);
      GenerateDropCapsules(U(0.12f, 0.13f));
      GenerateCollapsedPods(U(0.055f, 0.066f));
      co_await GenerationFrame();
      PlaceStructures("BioContainer", amt(0.05f, 0.07f, true), 1.0f, G, Bio, true);
      bridgesAndMini(0.85f);
      woods(0.94f);
      GenerateLifePods(U(0.088f, 0.1f));
      break;
    }
    case 7: {
      GenerateDropCapsules(U(0.12f, 0.13f));
      GenerateCollapsedPods(U(0.15f, 0.2f));
      GenerateLifePods(U(0.088f, 0.1f));
      co_await GenerationFrame();
      crateAndMini();
      PlaceStructures("Structures/SteelThing", amt(0.045f, 0.05f, true), 0.9f, G, Pod, false);
      woods(0.94f);
      PlaceStructures("BioContainer", amt(0.05f, 0.07f, true), 1.0f, G, Bio, true);
      PlaceStructures("Structures/SteelBridge", amt(0.09f, 0.12f, true), 0.85f, F, NoD, true);
      PlaceStructures("Structures/LongCorridor", amt(0.07f, 0.1f, false), 0.95f, F, NoD, true);
      // A single platform at a fixed place, the middle column and row height - 30, with no random
      // point. It bypasses PlaceStructures, so it has to add its own count.
      if (const StructureTemplate* t = StructureTemplates::Get("Structures/CrystalSpawnPlatform")) {
        eng::Vector2Int c{static_cast<int>(halfWidth()), static_cast<int>(height) - 30};
        GenerateObjectAtPos(c, *t, 1.0f, true);
        GenerateEntityAtPos(BlockToWorldPos(c), *t);
        ++structurePlacements["Structures/CrystalSpawnPlatform"];
      }
      break;
    }
    case 8:
      GenerateDropCapsules(U(0.12f, 0.13f));
      PlaceStructures("Structures/WoodCross", amt(0.07f, 0.08f, false), 0.94f, G, NoD, false);
      PlaceStructures("Structures/WoodHorizontal", amt(0.07f, 0.08f, false), 0.94f, G, NoD, false);
      PlaceStructures("Structures/SteelBridge", amt(0.09f, 0.12f, true), 0.85f, F, NoD, true);
      PlaceStructures("Structures/LongCorridor", amt(0.07f, 0.1f, false), 0.95f, F, NoD, true);
      PlaceStructures("Structures/RestSpot", amt(0.2f, 0.25f, false), 0.95f, F, NoD, true);
      PlaceStructures("BioContainer", amt(0.05f, 0.07f, true), 1.0f, G, Bio, true);
      GenerateCollapsedPods(U(0.07f, 0.08f));
      break;
    case 9:
      // One container at a random point within 128 units of the centre line and up to 100 below
      // the origin. The keep chance of 1 and the hand-kept count match the platform of layer 7.
      if (const StructureTemplate* t = StructureTemplates::Get("Structures/BlueHeartCont")) {
        eng::Vector2Int c = WorldToBlockPos(eng::Vector2{U(-128, 128), U(-100, 0)});
        GenerateObjectAtPos(c, *t, 1.0f, true);
        GenerateEntityAtPos(BlockToWorldPos(c), *t);
        ++structurePlacements["Structures/BlueHeartCont"];
      }
      break;
    // Other depths place nothing, leaving the counts empty.
    default:
      break;
  }
}
