// Crash sites: collapsed pods, life pods and drop capsules.
#include <cmath>

#include "core/Utils.h"
#include "creatures/TraderScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "items/AmmoScript.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "items/ItemLock.h"
#include "world/WorldGeneration.h"
#include "world/GroundLayer.h"

namespace {
constexpr float kGroundRay = 400.0f;
float U(float lo, float hi) { return eng::Random::Range(lo, hi); }
// Turns a density per chunk into a number of sites, rounded up: 0.02 on 8 x 10 chunks at rarity 1
// is 1.6, so 2 sites. Zero, negative and not-a-number results give none.
int Sites(const WorldGeneration& w, float amt) {
  float n = amt * static_cast<float>(w.chunkWidth * w.chunkHeight) * w.totalLootRarity();
  return n > 0 ? static_cast<int>(std::ceil(n)) : 0;
}
eng::GameObject* CreateAt(const std::string& id, eng::Vector2 p, float rot = 0) {
  return Utils::Create(id, p.x, p.y, rot);
}
}  // namespace

// Draws a random point and drops it to the ground below. Pods are drawn at least 32 units from the
// borders (a half width of 200 gives x from -168 to 168), while capsules use the full area. The
// drop can carry a pod below the lower margin, and where no ground is hit the drawn point is
// returned as it is.
eng::Vector2 WorldGeneration::PodPoint(bool capsule) {
  float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  // y from the half height so that every site lies inside the grid.
  eng::Vector2 p = capsule ? eng::Vector2{U(-hw, hw), U(-hh, hh)}
                           : eng::Vector2{U(32 - hw, hw - 32), U(32 - hh, hh - 32)};
  auto hit = eng::Physics2D::Raycast(p, {0, -1}, kGroundRay, GroundMask());
  return hit ? hit.point : p;
}

// Breaks up rock in a ragged disc by testing each cell of a 90 x 90 window on its own. The window
// is shifted by 45 across but 43 up, so the disc's centre lies two cells above c.
void WorldGeneration::RubbleCrater(eng::Vector2Int c) {
  int W = static_cast<int>(width), H = static_cast<int>(height);
  for (int j = 0; j < 90; ++j)
    for (int k = 0; k < 90; ++k) {
      // The chance falls with distance: at d = 15, 225 is below 675 x U(0, 1) two times in three,
      // and from d = 26 on it never is. The 0.7 test then thins what remains.
      float d = eng::Vector2(static_cast<float>(j - 45), static_cast<float>(k - 45)).magnitude();
      // d < U(0, 12 / (0.8 d)) x 45 is d^2 < 675 x U(0, 1), without the
      // division by zero at the centre.
      if (!(d * d < 675.0f * U(0, 1))) continue;
      if (!(U(0, 1) < 0.7f)) continue;
      // Near the border, window cells outside the grid fold onto its edge cells, so one edge cell
      // may be tried several times.
      int x = std::clamp(c.x + j - 45, 0, W - 1);
      int y = std::clamp(c.y + k - 43, 0, H - 1);
      // Air stays air. Solid cells get an id from 0 to 4, and since 0 is air about one in five
      // becomes a hole.
      if (Cell(x, y) != 0) Cell(x, y) = static_cast<uint16_t>(eng::Random::Range(0, 5));
    }
}

// Each site is cratered first and then stamped with the template, so that the rubble doesn't eat
// into the finished pod; the loot is created last, around the ground point p.
void WorldGeneration::GenerateCollapsedPods(float amt) {
  const StructureTemplate* t = StructureTemplates::Get("LifepodCollapsed");
  int n = Sites(*this, amt);
  // Counts the planned sites up front, even if the template is missing; the map entry starts at
  // zero when it is new.
  structurePlacements["LifepodCollapsed"] += n;
  for (int i = 0; i < n; ++i) {
    eng::Vector2 p = PodPoint(false);
    eng::Vector2Int c = WorldToBlockPos(p);
    RubbleCrater(c);
    if (t) GenerateObjectAtPos(c, *t, 0.88f, true);
    // The chance is drawn before the list is tested, and an empty list would leave no valid index
    // for the pick below.
    if (U(0, 1) < 0.9f && !spawnableMagazines.empty()) {
      const std::string& id = spawnableMagazines[eng::Random::Range(0, static_cast<int>(spawnableMagazines.size()))];
      if (eng::GameObject* mag = CreateAt(id, p, U(0, 1) * 360))
        if (auto* ammo = mag->GetComponent<AmmoScript>())
          ammo->rounds = static_cast<int>(eng::RoundHalfEvenF(U(0, 1) * static_cast<float>(ammo->maxRounds)));
    }
    // Three independent draws, so a site has from none to three pieces, 0.9 on average.
    for (int r = 0; r < 3; ++r)
      if (U(0, 1) < 0.3f) CreateAt("experimentflesh", p + eng::Vector2{U(-3, 3), 0});
    if (U(0, 1) < 0.8f) CreateAt("internalorgans", p + eng::Vector2{U(-3, 3), 0});
  }
}

void WorldGeneration::GenerateLifePods(float amt) {
  const StructureTemplate* t = StructureTemplates::Get("Lifepod");
  int n = Sites(*this, amt);
  structurePlacements["Lifepod"] += n;
  float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  // Turns a cell into the world position of its corner: column 210 with a half width of 200 is x =
  // 10. Adding 0.5, as the trader's range does, gives the middle of the cell.
  auto corner = [&](int x, int y) { return eng::Vector2{static_cast<float>(x) - hw, static_cast<float>(y) - hh}; };
  for (int i = 0; i < n; ++i) {
    eng::Vector2 p = PodPoint(false);
    eng::Vector2Int c = WorldToBlockPos(p);
    RubbleCrater(c);
    if (t) {
      GenerateObjectAtPos(c, *t, 0.95f, true);
      GenerateEntityAtPos(BlockToWorldPos(c), *t);
    }
    // The setting is a percentage, so 25 means a chance of 0.25. A pod gets either a trader or a
    // chest, and a trader that can't be created isn't replaced by a chest.
    if (U(0, 1) < GetRunSettingFloat("traderchance") * 0.01f) {
      // Integer ranges leave out their upper end, so the offset runs from -4 to 3 and the kind
      // from 1 to 3.
      int B = eng::Random::Range(-4, 4);
      int kind = eng::Random::Range(1, 4);
      if (eng::GameObject* tr = CreateAt("trader" + std::to_string(kind), corner(c.x + B, c.y - 7))) {
        if (auto* ts = tr->GetComponent<TraderScript>()) {
          ts->farEnoughToMove = std::abs(B) >= 2;
          // The range is centred on the pod and not on the trader: column 210 with a half width of
          // 200 gives 5.5 to 15.5.
          ts->MoveRange = {static_cast<float>(c.x - 5) - hw + 0.5f, static_cast<float>(c.x + 5) - hw + 0.5f};
        }
      }
    } else {
      CreateAt("lifepodchest", corner(c.x, c.y - 6));
    }
    for (int r = 0; r < 3; ++r)
      if (U(0, 1) < 0.05f) CreateAt("experimentflesh", p + eng::Vector2{U(-3, 3), 0});
    if (U(0, 1) < 0.05f) CreateAt("internalorgans", p + eng::Vector2{U(-3, 3), 0});
    if (U(0, 1) < 0.5f) CreateAt("LoreNote", p + eng::Vector2{U(-3, 3), U(-6, -1)});
    if (U(0, 1) < 0.285f) CreateAt("epda", p + eng::Vector2{U(-3, 3), 0}, U(0, 1) * 360);
    if (U(0, 1) < 0.2f) {
      eng::Vector2 q = p + eng::Vector2{U(-1.5f, 1.5f), 0};
      CreateAt("Special/defibrack", q);
      // Both values are drawn before the device is created, so a missing device doesn't shift the
      // later random draws. The first chooses between wear and an empty battery; the second is the
      // condition and goes unused in the battery case.
      float first = U(0, 1), second = U(0, 1);
      std::string device = U(0, 1) < 0.75f ? "manualdefibrillator" : "aed";
      if (eng::GameObject* dev = CreateAt(device, q)) {
        dev->AddComponent<ItemLock>();
        if (first < 0.5f) {
          // A device that lands in the battery half but has no BatteryItem is left as it was
          // created.
          if (auto* it = dev->GetComponent<Item>()) it->condition = second;
        } else if (auto* bat = dev->GetComponent<BatteryItem>()) {
          bat->UnloadBattery(true);
        }
      }
    }
  }
}

// Capsules may land anywhere in the layer's width and height. The object is created before the
// circles change the blocks around it, and it needs no structure template.
void WorldGeneration::GenerateDropCapsules(float amt) {
  int n = Sites(*this, amt);
  structurePlacements["dropcapsule"] += n;
  for (int i = 0; i < n; ++i) {
    eng::Vector2 p = PodPoint(true);
    if (eng::GameObject* cap = CreateAt("dropcapsule", p, U(0, 360)))
      if (auto* src = cap->GetComponent<eng::AudioSource>()) src->pitch = U(0.9f, 1.1f);
    GenerateBlockCircle(p, 32, 3, 0.7f, 0, false, false, false);
    GenerateBlockCircle(p, 30, 6, 0.04f, 0.04f, false, false, false);
    GenerateBlockCircle(p, 4, 0, 1.0f, 0.9f, false, false, false);
  }
}
