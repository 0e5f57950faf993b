/*
 * Builds the layer by marking, cutting and then painting. Column fills the grid with a
 * placeholder, DigTunnel chains Segment calls that carve through it and hang crystals, and
 * PostPass paints what is left before adding ores. That order matters, since painting first would
 * leave the tunnels no placeholder to cut. Segment also collects the crystal objects that
 * FinishCrystals notifies and lets go.
 */
#include "world/TerrainCrystalMine.h"

#include <algorithm>
#include <cmath>

#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "world/PopulationTable.h"
#include "world/TerrainIds.h"
#include "world/TerrainNoise.h"
#include "world/WorldGeneration.h"

using terrain::CDF;
using terrain::CRT;
using terrain::MakeField;
using terrain::NT;
using terrain::Sample;

namespace {
// Truncates toward zero, so -0.5 lands in cell 0, not -1.
eng::Vector2Int CellOf(eng::Vector2 p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }
int Nearest(float v) { return static_cast<int>(eng::RoundHalfEvenF(v)); }

// Signed angle in degrees from (0, 1) to v, counter-clockwise positive.
float AngleFromUp(eng::Vector2 v) {
  if (v.sqrMagnitude() < 1e-15f) return 0;
  // The clamp keeps a rounding error from pushing the cosine past 1, where acos gives NaN.
  float a = std::acos(std::clamp(v.normalized().y, -1.0f, 1.0f)) * 57.29578f;
  // acos only covers 0 to 180, so x supplies the sign: (1, 0) gives -90 and (-1, 0) gives 90.
  return v.x > 0 ? -a : a;
}
}  // namespace

TerrainCrystalMine::TerrainCrystalMine(WorldGeneration& world) : w_(world) {
  marbleMap = MakeField(NT::Cellular, 0.007f);
  marbleMap->SetCellularDistanceFunction(CDF::Hybrid);
  marbleMap->SetCellularReturnType(CRT::CellValue);
}

void TerrainCrystalMine::Column(int x) {
  const int height = static_cast<int>(w_.height);
  for (int y = 0; y < height; ++y) w_.Cell(x, y) = kUndecidedRock;
}

void TerrainCrystalMine::FillRock() {
  const int width = static_cast<int>(w_.width), height = static_cast<int>(w_.height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      uint16_t& cell = w_.Cell(x, y);
      // The mark shares its id with heavy rock, so heavy rock placed by another pass before this
      // one is repainted too.
      if (cell != kUndecidedRock) continue;  // the tunnels drew it
      const float m = Sample(*marbleMap, x, y);
      // The comparisons are strict: 0.6 gives sandstone, exactly 0.5 gives granite.
      cell = m > 0.75f    ? block::kLightRock
             : m > 0.5f   ? block::kSandstone
             : m > 0.25f  ? block::kGranite
             : m > 0      ? block::kMarble
             : m > -0.25f ? block::kLimestone
                          : block::kHeavyRock;
    }
}

void TerrainCrystalMine::PostPass() {
  FillRock();
  w_.GenerateOres(false);
}

void TerrainCrystalMine::DigTunnel() {
  eng::Vector2 p{eng::Random::value() * static_cast<float>(w_.width), static_cast<float>(w_.height)};
  // The random part is shorter than the downward unit vector, so the first direction always points
  // down.
  eng::Vector2 d = (eng::Vector2{0, -1} + eng::Random::insideUnitCircle() * 0.9f).normalized();
  float r = eng::Random::Range(4.0f, 18.0f);
  w_.SimpleBlockCircle(CellOf(p), Nearest(r), block::kAir);
  while (p.y > 0) Segment(p, d, r);
}

// Advances p, d and r in place, so the next segment starts where this one ended, with a similar
// heading and width.
void TerrainCrystalMine::Segment(eng::Vector2& p, eng::Vector2& d, float& r) {
  d = d + eng::Random::insideUnitCircle() * 0.75f;
  d.y = std::min(d.y, 0.0f);  // a tunnel never climbs
  d = d.normalized();
  r = std::clamp(r + eng::Random::Range(-2.0f, 2.0f), 4.0f, 18.0f);
  const float len = eng::Random::Range(20.0f, 80.0f);
  const eng::Vector2 q = p + d * len;
  // Unit normal of the segment; for one going straight down it is (1, 0).
  const eng::Vector2 n = eng::Vector2{p.y - q.y, q.x - p.x}.normalized();
  // Clearing comes before the ribs, whose inner ends reach into the tunnel and would be erased
  // otherwise.
  w_.DrawEmptyLine(CellOf(p), CellOf(q), Nearest(2 * r));
  w_.SimpleBlockCircle(CellOf(q), Nearest(r), block::kAir);
  // Alloy ribs across both walls at the segment's end.
  w_.DrawLine(CellOf(q + n * (r - 1)), CellOf(q + n * (r + 3)), 3, block::kHeatResistantAlloy);
  // With r 10 this rib covers offsets 9 to 13 from the axis, one unit of it inside the tunnel.
  w_.DrawLine(CellOf(q - n * (r - 1)), CellOf(q - n * (r + 3)), 3, block::kHeatResistantAlloy);
  if (eng::Random::value() < 0.5f) w_.DrawLine(CellOf(q + n * (r - 1)), CellOf(q - n * (r - 1)), 2, block::kWood);
  // Truncated: a length of 50 gives 7 crystals.
  const int count = static_cast<int>((p - q).magnitude() * 0.15f);
  const eng::Vector2 a = w_.BlockToWorldPos(CellOf(p)), b = w_.BlockToWorldPos(CellOf(q));
  for (int i = 0; i < count; ++i) {
    const float s = eng::Random::value();
    const float t = std::clamp(eng::Random::value(), 0.0f, 1.0f);
    // The 16 is the array's length; change both together.
    const char* id = kPossibleCrystals[eng::Random::Range(0, 16)];
    const float side = s < 0.5f ? -1.0f : 1.0f;
    // Going straight down with side 1, the crystal sits on the right wall and turns by -90 + 180 =
    // 90, so its up points left.
    const eng::Vector2 at = eng::Vector2::Lerp(a, b, t) + n * r * side;
    // The crystal's up points from the wall into the tunnel.
    const float rot = AngleFromUp(n * side) + 180;
    // Recorded before the template check, so sites_ can be longer than crystals_.
    sites_.push_back({id, at, rot});
    if (!PopulationTable::TemplateReady(id)) continue;
    if (eng::GameObject* go = Utils::Create(id, at.x, at.y, rot)) crystals_.emplace_back(go);
  }
  p = q;
}

// Handles whose object is gone are passed over. Clearing the list makes a second call do nothing,
// while sites_ stays.
void TerrainCrystalMine::FinishCrystals() {
  for (auto& h : crystals_)
    if (eng::GameObject* go = h.get()) go->SendMessage("GenerationFinished");
  crystals_.clear();
}
