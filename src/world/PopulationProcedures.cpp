/*
 * Carries out the steps of a layer's population program: RunProgram goes through them in order and
 * RunStep sends each one to the procedure for its kind. A scatter turns its density into a number
 * of attempts, picks random points, drops those that fail its ground tests and creates objects
 * through Layer::Make, which also records the site. Plain rows are passed to DistributeEntities
 * instead, with Accepts as their cell check. The steps draw from the shared random generator, so
 * changing the order of draws or steps changes the results that follow.
 */
#include "world/PopulationProcedures.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "items/Item.h"
#include "player/Climbable.h"
#include "world/BuildingEntity.h"
#include "world/GroundLayer.h"
#include "world/PopulationTable.h"
#include "world/TerrainIds.h"
#include "world/WorldGeneration.h"

namespace {
using K = PopulationStep::Kind;

float U(float a, float b) { return eng::Random::Range(a, b); }
// Rounds up, so a small positive density still gets one attempt; zero, negative and not-a-number
// counts give none.
int Attempts(float count) { return count > 0 ? static_cast<int>(std::ceil(count)) : 0; }

// A step without a rarity scale gets the factor 1, so callers can multiply without a test.
float Scale(const WorldGeneration& w, DensityScale s) {
  switch (s) {
    case DensityScale::Loot: return w.totalLootRarity();
    case DensityScale::Trap: return w.totalTrapRarity();
    default: return 1;
  }
}

// The procedures' shared view of the layer.
struct Layer {
  WorldGeneration& w;
  float hw, hh;
  uint32_t ground;
  float chunks;

  // Sizes, mask and chunk count are read once here. RunStep builds a new Layer for each step, so a
  // step sees the values as they are when it begins.
  explicit Layer(WorldGeneration& world)
      : w(world),
        hw(static_cast<float>(world.halfWidth())),
        hh(static_cast<float>(world.halfHeight())),
        ground(GroundMask()),
        chunks(static_cast<float>(world.chunkCount())) {}

  bool InGround(eng::Vector2 p) const { return eng::Physics2D::OverlapPoint(p, ground) != nullptr; }
  eng::RaycastHit2D Ray(eng::Vector2 p, eng::Vector2 d, float dist) const {
    return eng::Physics2D::Raycast(p, d, dist, ground);
  }
  // Creates the template when it exists (a missing one is logged once).
  eng::GameObject* Make(const char* name, eng::Vector2 at, float rotation = 0, eng::GameObject* parent = nullptr) {
    // Returns null when the template is missing, so callers have to cope with null. The site is
    // recorded either way, with a flag telling whether an object was made.
    eng::GameObject* go = PopulationTable::TemplateReady(name)
                              ? eng::Templates::Instantiate(name, eng::Vector3{at.x, at.y, 0}, rotation, parent)
                              : nullptr;
    w.RecordEntitySite(name, at, go != nullptr);
    return go;
  }
};

// Like the helpers below, this ignores null, so the result of Make can be passed straight in.
void SetScale(eng::GameObject* go, eng::Vector3 s) {
  if (go) go->transform().SetLocalScale(s);
}
// Sets the same grey on each sprite renderer found, at full opacity, replacing any earlier tint.
void Tint(eng::GameObject* go, float g) {
  if (!go) return;
  for (auto* sr : go->GetComponentsInChildren<eng::SpriteRenderer>(true)) sr->color = eng::Color{g, g, g, 1};
}
void FlipX(eng::GameObject* go, bool flip) {
  if (!go) return;
  if (auto* sr = go->GetComponentInChildren<eng::SpriteRenderer>(true)) sr->flipX = flip;
}
void SizeSprite(eng::GameObject* go, eng::Vector2 size) {
  if (!go) return;
  if (auto* sr = go->GetComponentInChildren<eng::SpriteRenderer>(true)) sr->size = size;
}
// Callers give the lower end first and the upper end second. The two points replace whatever path
// the template had.
void Climb(eng::GameObject* go, eng::Vector2 from, eng::Vector2 to, float downwards) {
  if (!go) return;
  if (auto* c = go->GetComponentInChildren<Climbable>(true)) {
    c->points = {from, to};
    c->downwardsVelocity = downwards;
  }
}

// Drops random open points to the floor and places the template one unit above it. With a density
// of 0.25, scale 1 and 40 chunks there are 10 attempts; points in rock or more than 64 units above
// the floor are lost.
void GroundScatter(Layer& l, const PopulationStep& s) {
  const int n = Attempts(U(s.lo, s.hi) * Scale(l.w, s.scale) * l.chunks);
  for (int a = 0; a < n; ++a) {
    // The height is drawn over the half width, as the scatter always did.
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hw, l.hw)};
    if (l.InGround(p)) continue;
    eng::RaycastHit2D hit = l.Ray(p, {0, -1}, 64);
    if (!hit) continue;
    const float rot = s.spin ? U(0, 360) : 0;
    eng::GameObject* go = l.Make(s.templ, hit.point + eng::Vector2{0, 1}, rot);
    if (s.thirds) {
      // Drawn even when no object was made, to keep the random sequence the same. The results 1, 2
      // and 3 give conditions of 0.33, 0.66 and 0.99.
      const int thirds = eng::Random::Range(1, 4);
      if (auto* item = go ? go->GetComponent<Item>() : nullptr) item->condition = static_cast<float>(thirds) * 0.33f;
    }
  }
}

// Hangs a rope down from a random open point, which needs no ceiling above it. The floor has to be
// beyond 12 units, and the rope ends there or after 25 units, whichever comes first.
void ClimbingRopes(Layer& l, const PopulationStep& s) {
  const int n = Attempts(U(s.lo, s.hi) * l.chunks);
  for (int a = 0; a < n; ++a) {
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hw, l.hw)};
    if (l.InGround(p)) continue;
    if (l.Ray(p, {0, -1}, 12)) continue;  // the floor is too near for a rope
    const eng::Vector2 low = p + eng::Vector2{0, -25};
    eng::RaycastHit2D hit = eng::Physics2D::Linecast(p, low, l.ground);
    const eng::Vector2 e = hit ? hit.point : low;
    eng::GameObject* go = l.Make(PopulationProcedures::kClimbingRope, p);
    if (!go) continue;
    Climb(go, e, p, 0);
    // The first child is scaled by the rope's share of the full 25 units: a floor 15 units down
    // gives 0.6.
    if (go->transform().childCount() > 0)
      go->transform().GetChild(0)->SetLocalScale(eng::Vector3{1, (p - e).magnitude() / 25, 0});
  }
}

// There is no ground test, so these objects may end up inside rock as well as in the open.
void FreeScatter(Layer& l, const PopulationStep& s) {
  const int n = Attempts(U(s.lo, s.hi) * l.chunks);
  for (int a = 0; a < n; ++a) {
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hh, l.hh)};
    l.Make(s.templ, p, eng::Random::value() * 360);
  }
}

void WallTurrets(Layer& l, const PopulationStep& s) {
  const int n = Attempts(Scale(l.w, s.scale) * U(s.lo, s.hi) * s.factor * l.chunks);
  for (int a = 0; a < n; ++a) {
    // The upper bound stays 5 below the body's placement height, which keeps turrets out of the
    // top of the layer.
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hh, l.w.PlacementBodyY() - 5)};
    if (l.InGround(p)) continue;
    // One side is picked and only that wall is tried. With side = 1 and a wall at x = 50, the
    // turret stands at 49 with an x scale of -1, facing away from the wall.
    const float side = eng::Random::value() > 0.5f ? 1.0f : -1.0f;
    eng::RaycastHit2D hit = l.Ray(p, {side, 0}, 64);
    if (!hit) continue;
    // Mirrored when it faces left, off a wall to the right.
    SetScale(l.Make(PopulationProcedures::kWallTurret, hit.point - eng::Vector2{side, 0}), {-side, 1, 0});
  }
}

// Looks up from an open point for a ceiling within the step's reach and hangs the template below
// it. It also ties the object to the block that holds it, so that later changes in the chunk can
// be noticed.
void Stalactites(Layer& l, const PopulationStep& s) {
  const int n = Attempts(Scale(l.w, s.scale) * U(s.lo, s.hi) * l.chunks);
  for (int a = 0; a < n; ++a) {
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hh, l.w.PlacementBodyY() - 5)};
    if (l.InGround(p)) continue;
    eng::RaycastHit2D hit = l.Ray(p, {0, 1}, s.reach);
    // Ceilings in the top 5 units of the layer are refused.
    if (!hit || !(hit.point.y < l.hh - 5)) continue;
    eng::GameObject* go = l.Make(s.templ, hit.point + eng::Vector2{0, -1.5f});
    // Drawn before the null test, so a missing template uses as many random numbers as a present
    // one.
    const bool mirror = eng::Random::value() > 0.5f;
    if (!go) continue;
    if (auto* be = go->GetComponent<BuildingEntity>()) {
      // The hit lies on the block's lower face; half a unit further up falls inside the block
      // itself.
      be->blockPlacedOn = l.w.WorldToBlockPos(hit.point + eng::Vector2{0, 0.5f});
      // The stalactite's dropper falls once its ceiling block is gone.
      const eng::Vector2Int c = be->blockPlacedOn;
      if (l.w.ChunkInGrid(c.x / WorldGeneration::CHUNKSIZE, c.y / WorldGeneration::CHUNKSIZE)) {
        // The listener can outlive the stalactite, so it holds a handle and not a pointer; once
        // the object is gone, get gives null and the message is skipped.
        eng::Handle<eng::GameObject> self(go);
        l.w.ChunkUpdatedAt(c.x / WorldGeneration::CHUNKSIZE, c.y / WorldGeneration::CHUNKSIZE).AddListener([self] {
          if (eng::GameObject* g = self.get()) g->SendMessage("CheckSeating");
        });
      }
    }
    SetScale(go, mirror ? eng::Vector3{-1, 1, 1} : eng::Vector3{1, 1, 1});
  }
}

// Serves three kinds that share the search for a column with a ceiling and a floor, each within
// 256 units of an open point, and differ in the pieces they build. Sand vines and veins span the
// whole gap, while mushroom ropes stop part of the way down.
void Vines(Layer& l, const PopulationStep& s) {
  const int n = Attempts(U(s.lo, s.hi) * s.factor * l.chunks);
  for (int a = 0; a < n; ++a) {
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hh, l.hh)};
    if (l.InGround(p)) continue;
    eng::RaycastHit2D up = l.Ray(p, {0, 1}, 256), down = l.Ray(p, {0, -1}, 256);
    // The rope's end is drawn before the test, so every open point consumes it.
    const float t = s.kind == K::MushroomRopes ? std::clamp(U(0.2f, 0.9f), 0.0f, 1.0f) : 0;
    // The floor has to lie more than 5 units below the top of the layer, so gaps higher than that
    // are refused.
    if (!up || !down || !(down.point.y < l.hh - 5)) continue;
    const eng::Vector2 top = up.point, bottom = down.point;
    // One grey between 0.5 and 1 is drawn for the whole strand, so its pieces match.
    const float g = 0.5f + 0.5f * eng::Random::value();
    if (s.kind == K::SandVines) {
      // The point is moved half a unit below the ceiling, into the open cell there, and snapped to
      // the grid, so hook and rope share one column position.
      const eng::Vector2 c = l.w.BlockToWorldPos(l.w.WorldToBlockPos(top + eng::Vector2{0, -0.5f}));
      eng::GameObject* hook = l.Make(PopulationProcedures::kSandVineHook, c);
      // The rope is placed at the midpoint and sized to the full distance: from y = 20 down to 4
      // its centre is 12 and its height 16.
      eng::GameObject* rope = l.Make(PopulationProcedures::kSandVineRope, (c + bottom) * 0.5f);
      SizeSprite(rope, {2.5f, std::fabs(c.y - bottom.y)});
      FlipX(hook, eng::Random::value() > 0.5f);
      FlipX(rope, eng::Random::value() > 0.5f);
      const float wd = U(s.minWidth, 1);
      SetScale(hook, {wd, 1, 0});
      SetScale(rope, {wd, 1, 0});
      // Thinner ropes get a higher downward speed: width 0.75 gives 4, full width gives 0.
      Climb(rope, bottom, top, (1 - wd) * 16);
      Tint(hook, g);
      Tint(rope, g);
    } else if (s.kind == K::MushroomRopes) {
      // The free end lies at the fraction t of the way down: a top at 20, a bottom at 4 and t =
      // 0.25 put it at 16.
      const eng::Vector2 e = top + (bottom - top) * t;
      eng::GameObject* end = l.Make(PopulationProcedures::kMushroomRopeEnd, e + eng::Vector2{0, -0.5f});
      eng::GameObject* rope = l.Make(PopulationProcedures::kMushroomRope, (e + top) * 0.5f);
      SizeSprite(rope, {2.5f, std::fabs(top.y - e.y)});
      FlipX(end, eng::Random::value() > 0.5f);
      FlipX(rope, eng::Random::value() > 0.5f);
      const float wd = U(0.5f, 1);
      SetScale(end, {wd, 1, 0});
      SetScale(rope, {wd, 1, 0});
      Climb(rope, e, top, (1 - wd) * 16);
      Tint(end, g);
      Tint(rope, g);
    } else {
      eng::GameObject* vt = l.Make(PopulationProcedures::kVeinTop, top + eng::Vector2{0, -0.5f});
      eng::GameObject* loop = l.Make(PopulationProcedures::kVeinLoop, (top + bottom) * 0.5f);
      eng::GameObject* vb = l.Make(PopulationProcedures::kVeinBottom, bottom + eng::Vector2{0, 0.5f});
      // The top and bottom pieces sit half a unit inside the gap, so the loop is one unit shorter:
      // a gap of 16 gives 15.
      SizeSprite(loop, {2, std::fabs(top.y - bottom.y) - 1});
      const float wd = U(0.5f, 1);
      for (eng::GameObject* go : {vt, loop, vb}) {
        SetScale(go, {wd, 1, 0});
        Tint(go, g);
      }
      // Veins use the factor 10 where the other two kinds use 16, so equal widths slide more
      // slowly here.
      Climb(loop, bottom, top, (1 - wd) * 10);
    }
  }
}

// The density is taken from lo alone, with no random draw for the count. Points lie in the upper
// half of the layer and aren't tested against the ground.
void WallHoles(Layer& l, const PopulationStep& s) {
  const int n = Attempts(s.lo * l.chunks);
  for (int a = 0; a < n; ++a) {
    eng::Vector2 p{U(-l.hw, l.hw), U(0, l.hh)};
    const float rot = eng::Random::value() * 360;
    eng::Tilemap* chunk = l.w.GetClosestChunk(l.w.WorldToBlockPos(p));
    // The hole is parented to the nearest chunk, or to nothing if there is none.
    eng::GameObject* go = l.Make(PopulationProcedures::kWallHoles, p, rot, chunk ? chunk->gameObject() : nullptr);
    const float pitch = U(0.8f, 1.2f);
    if (auto* src = go ? go->GetComponent<eng::AudioSource>() : nullptr) src->pitch = pitch;
  }
}

// Places three however large the layer is, ignoring the step's densities. They stay at least 100
// units below the body's placement height, with no ground test.
void DeepCreatures(Layer& l, const PopulationStep& s) {
  for (int i = 0; i < 3; ++i) {
    eng::Vector2 p{U(-l.hw, l.hw), U(-l.hh, l.w.PlacementBodyY() - 100)};
    l.Make(s.templ, p);
  }
}

// Translates a step into one DistributeEntities call. The scale multiplies both ends of the
// density, so 0.2 to 0.4 at rarity 1.5 becomes 0.3 to 0.6.
void Row(WorldGeneration& w, const PopulationStep& s) {
  const float k = Scale(w, s.scale);
  // Left empty when the step has no check. Otherwise the lambda copies the check's kind and holds
  // the world by reference.
  WorldGeneration::PlaceCheckDelegate check;
  if (s.check != PlaceCheck::None) {
    const PlaceCheck c = s.check;
    check = [&w, c](eng::Vector2Int cell) { return PopulationProcedures::Accepts(w, c, cell); };
  }
  w.DistributeEntities(s.templ, k * s.lo, k * s.hi, s.offset, s.tilt, s.deviation, (s.flags & popflag::kInGround) != 0,
                       (s.flags & popflag::kFlip) != 0, check, (s.flags & popflag::kBelow) != 0, s.dir,
                       (s.flags & popflag::kMirrored) != 0);
}
}  // namespace

// Has to agree with the names the procedures pass to Make, since AllTemplateNames learns of them
// here. Wall holes aren't listed because their step carries the template name itself.
std::vector<const char*> PopulationProcedures::TemplatesOf(PopulationStep::Kind kind) {
  switch (kind) {
    case K::ClimbingRopes: return {kClimbingRope};
    case K::WallTurrets: return {kWallTurret};
    case K::SandVines: return {kSandVineHook, kSandVineRope};
    case K::MushroomRopes: return {kMushroomRopeEnd, kMushroomRope};
    case K::Veins: return {kVeinTop, kVeinLoop, kVeinBottom};
    default: return {};
  }
}

bool PopulationProcedures::Accepts(const WorldGeneration& w, PlaceCheck check, eng::Vector2Int cell) {
  const uint16_t b = w.GetBlock(cell);
  switch (check) {
    case PlaceCheck::None: return true;
    // Air passes this check too, unlike the plain soil check next to it.
    case PlaceCheck::LowOrSoil: return b == block::kAir || b == block::kLightRock || w.isSoil(cell);
    case PlaceCheck::Soil: return w.isSoil(cell);
    case PlaceCheck::SandOrSoil: return b == block::kSand || b == block::kSandstone || w.isSoil(cell);
    case PlaceCheck::Stone: return b == block::kGranite || b == block::kMarble || b == block::kLimestone;
    // The cell and both of its side neighbours have to be solid, which keeps wide objects such as
    // corpses off ledges one cell wide.
    case PlaceCheck::FlatSupport:
      return b != block::kAir && w.GetBlock(eng::Vector2Int{cell.x - 1, cell.y}) != block::kAir &&
             w.GetBlock(eng::Vector2Int{cell.x + 1, cell.y}) != block::kAir;
    case PlaceCheck::HeatedRock: return b == block::kHeatedRock;
    case PlaceCheck::NotHeatedRock: return b != block::kHeatedRock;
    case PlaceCheck::Mush: return b == block::kMush;
    case PlaceCheck::CrimsonOrSoil: return b == block::kCrimsonGrass || w.isSoil(cell);
  }
  // Reached only by a value outside the listed checks, which is accepted.
  return true;
}

void PopulationProcedures::RunStep(WorldGeneration& w, const PopulationStep& s) {
  Layer l(w);
  switch (s.kind) {
    case K::Row: Row(w, s); break;
    case K::Crystals:
      for (int i = 0; i < s.rounds; ++i) w.PlaceCrystals();
      break;
    case K::GroundScatter: GroundScatter(l, s); break;
    case K::ClimbingRopes: ClimbingRopes(l, s); break;
    case K::FreeScatter: FreeScatter(l, s); break;
    case K::WallTurrets: WallTurrets(l, s); break;
    case K::Stalactites: Stalactites(l, s); break;
    case K::SandVines:
    case K::MushroomRopes:
    case K::Veins: Vines(l, s); break;
    case K::WallHoles: WallHoles(l, s); break;
    case K::DeepCreatures: DeepCreatures(l, s); break;
    // Uses up the density draw and places nothing, so a layer can leave out a scatter and still
    // make that draw.
    case K::DrawOnly: U(s.lo, s.hi); break;
  }
}

void PopulationProcedures::RunProgram(WorldGeneration& w, const std::vector<PopulationStep>& steps) {
  for (const PopulationStep& s : steps) RunStep(w, s);
}
