/*
 * Keeps one byte of liquid kind per world block and moves it as a cellular automaton around the
 * player. Each FixedUpdate sweeps one horizontal band, letting liquid fall first and spread
 * sideways only when it cannot; Update redraws the area through one particle system per kind.
 * Pouring, drinking and queries work on the same grid, which must match the world's size:
 * ResetGrid allocates it, and gridExists guards its users.
 */
#include "world/FluidManager.h"

#include <algorithm>

#include "core/Sound.h"
#include "body/Body.h"
#include "core/Locale.h"
#include "engine/render/Camera.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "substances/Liquids.h"
#include "world/LiquidLook.h"
#include "world/WaterPusher.h"
#include "world/WorldGeneration.h"
#include "world/WorldServices.h"

FluidManager* FluidManager::main = nullptr;
int FluidManager::floodFillCount = 0;
// Holds the cells accepted by the latest flood fill. StartFill empties it, FloodFillDown fills it
// and also uses it to clean its bitmap.
std::vector<eng::Vector2Int> FluidManager::fillPos;
std::function<eng::Vector2()> FluidManager::playerPositionSource;
std::function<std::string(Body*)> FluidManager::handItemSource;

namespace {
struct KindRow {
  const char* name;
  const char* desc;
  float buoyancy;
  float drag;
};
// Indexed by the kind byte stored in the grid, so the order of the rows matters. Row 0 stands for
// no liquid.
constexpr KindRow kKinds[liquid::kKinds] = {
    {"", "", 0, 0},
    {"water", "waterdsc", 0.6f, 0.915f},
    {"lumalgae", "lumalgaedsc", 2, 0.8f},
    {"oil", "oildsc", 0.5f, 0.75f},
    {"sap", "sapdsc", 1, 0.8f},
    {"dirtywater", "dirtywaterdsc", 0.6f, 0.915f},
    {"magma", "magmadsc", 3, 0.7f},
    {"redsludge", "redsludgedsc", 1.5f, 0.65f},
};
constexpr int kBandHalfWidth = 64;
constexpr int kBandRows = 16;
// Seven bands of 16 rows, after which the sweep starts again at the lowest.
constexpr int kBandCycle = 112;
constexpr int kMovesPerPusher = 11;
constexpr int kFallsPerSound = 17;
constexpr float kPusherRadius = 1.5f;
constexpr float kPusherLife = 0.75f;
constexpr float kDrawInterval = 0.1f;
constexpr float kDrinkMl = 200;
// Random::Range(1, 4) picks one of the first three.
const std::string kFlowClips[3] = {"waterflow1", "waterflow2", "waterflow3"};
}  // namespace

const std::map<int, std::string>& FluidManager::WorldFluidToLiquidID() {
  static const std::map<int, std::string> m = {
      {0, "water"}, {1, "groundwater"}, {2, "lumalgae"}, {3, "oil"},
      {4, "sap"},   {5, "dirtywater"},  {6, ""},         {7, "redsludge"},
  };
  return m;
}

FluidManager::FluidManager() {
  for (int k = 0; k < liquid::kKinds; ++k) liquidColors[k] = liquid_look::Colour(k);
  // The reset hook clears statics only, so one registration serves every instance.
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("FluidManager", [] {
      floodFillCount = 0;
      fillPos.clear();
      playerPositionSource = nullptr;
      handItemSource = nullptr;
    });
  }
}
FluidManager::~FluidManager() { eng::ReleaseSingleton(main, this); }

void FluidManager::Awake() { eng::ClaimSingleton(main, this, false); }

int FluidManager::width() const { return WorldGeneration::world ? static_cast<int>(WorldGeneration::world->width) : 0; }
int FluidManager::height() const { return WorldGeneration::world ? static_cast<int>(WorldGeneration::world->height) : 0; }

void FluidManager::ResetGrid() {
  fluid.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), 0);
  // Emptied so that the next flood fill allocates the bitmap at the new size.
  visited_.clear();
}

bool FluidManager::gridExists() const {
  // Also turns false when the world is gone or its size no longer fits the array, which keeps
  // Index from running past the end.
  return !fluid.empty() && fluid.size() == static_cast<size_t>(width()) * static_cast<size_t>(height());
}

uint8_t FluidManager::GetLiquid(int x, int y) const {
  if (!gridExists()) return 0;
  // Coordinates off the grid read the nearest edge cell: x = -3 reads column 0. gridExists has
  // ruled out a zero size, so the bounds are valid.
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  return fluid[Index(x, y)];
}
uint8_t FluidManager::GetLiquid(eng::Vector2 pos) const {
  if (!WorldGeneration::world) return 0;
  eng::Vector2Int c = WorldGeneration::world->WorldToBlockPos(pos);
  return GetLiquid(c.x, c.y);
}
void FluidManager::SetLiquid(int x, int y, uint8_t kind) {
  if (!gridExists()) return;
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  fluid[Index(x, y)] = kind;
}
void FluidManager::SetLiquid(eng::Vector2 pos, uint8_t kind) {
  if (!WorldGeneration::world) return;
  eng::Vector2Int c = WorldGeneration::world->WorldToBlockPos(pos);
  SetLiquid(c.x, c.y, kind);
}

bool FluidManager::Empty(int x, int y) const {
  // Unclamped liquid read: callers stay inside the grid (the band keeps one
  // cell of margin); outside it counts as not empty.
  if (x < 0 || y < 0 || x >= width() || y >= height() || !gridExists()) return false;
  return fluid[Index(x, y)] == 0 && WorldGeneration::world->GetBlock(eng::Vector2Int{x, y}) == 0;
}

void FluidManager::Swap(eng::Vector2Int a, eng::Vector2Int b) {
  if (!gridExists()) return;
  int w = width(), h = height();
  // Unlike SetLiquid, a cell off the grid is not clamped: the whole swap is dropped, so no edge
  // cell is changed by mistake.
  if (a.x < 0 || a.y < 0 || a.x >= w || a.y >= h || b.x < 0 || b.y < 0 || b.x >= w || b.y >= h) return;
  std::swap(fluid[Index(a.x, a.y)], fluid[Index(b.x, b.y)]);
}

FluidManager::Info FluidManager::WaterInfo(eng::Vector2Int c) const {
  uint8_t k = GetLiquid(c.x, c.y);
  if (k == 0 || k >= liquid::kKinds) return {};
  return {kKinds[k].buoyancy, kKinds[k].drag, k};
}

eng::Color FluidManager::LiquidColor(eng::Vector2Int c) const {
  uint8_t k = GetLiquid(c.x, c.y);
  // Kind 0 is allowed here and returns its own table colour; only unknown kinds fall back to
  // clear.
  return k < liquid::kKinds ? liquidColors[k] : eng::Color::clear();
}

std::optional<std::pair<std::string, std::string>> FluidManager::LiquidName(eng::Vector2Int c) const {
  uint8_t k = GetLiquid(c.x, c.y);
  if (k == 0 || k >= liquid::kKinds) return std::nullopt;
  return std::make_pair(Locale::GetOther(kKinds[k].name), Locale::GetOther(kKinds[k].desc));
}

// Oil and magma leave the cell as it is, while the other liquids are used up. An empty or unknown
// cell does nothing.
void FluidManager::DrinkLiquid(eng::Vector2Int c, Body* body) {
  if (!body) return;
  // Without a source for the held item, the drinker counts as unprotected.
  bool isProtected = handItemSource && handItemSource(body) == "filterstraw";
  auto drink = [&](const char* id) { Liquids::Drink(id, kDrinkMl, body); };
  switch (GetLiquid(c.x, c.y)) {
    case liquid::kWater:
      SetLiquid(c.x, c.y, 0);
      drink("groundwater");
      break;
    case liquid::kLumalgae:
      SetLiquid(c.x, c.y, 0);
      drink("lumalgae");
      break;
    case liquid::kSap:
      SetLiquid(c.x, c.y, 0);
      drink("sap");
      break;
    case liquid::kRedSludge:
      SetLiquid(c.x, c.y, 0);
      drink("redsludge");
      break;
    case liquid::kOil:
      if (!isProtected) drink("oil");
      break;
    case liquid::kDirtyWater: {
      SetLiquid(c.x, c.y, 0);
      // Dirty water is applied directly instead of through Liquids::Drink. The straw prevents the
      // sickness, the remark and the loss of happiness, but thirst, temperature and sound change
      // regardless.
      body->thirst += 12;
      body->temperature -= 0.2f;
      eng::Vector3 p = body->transform().position();
      world_services::PlaySound("drink", {p.x, p.y});
      if (!isProtected) {
        body->sicknessAmount += eng::Random::Range(12.0f, 16.0f);
        world_services::BodyRemark(body, "eatMediocre");
        body->happiness -= 1;
      }
      break;
    }
    case liquid::kMagma:
      world_services::BodyRemark(body, "scream");
      break;
    default:
      break;
  }
}

void FluidManager::IncrMove(eng::Vector2 direction, eng::Vector2Int c) {
  if (!liquidPushing) return;
  // Ten moves only count and the eleventh makes a pusher. The counter is shared by all cells and
  // directions, so the pusher appears wherever that eleventh move happens.
  if (++waterMoveCount < kMovesPerPusher) return;
  // Sweep reads a zero after this call as the sign that a pusher was made, so the reset must stay
  // tied to its creation.
  waterMoveCount = 0;
  eng::Vector2 at = WorldGeneration::world ? WorldGeneration::world->BlockToWorldPos(c) : eng::Vector2{};
  eng::GameObject* go = eng::GameObject::Create("WaterPush");
  go->transform().SetPosition({at.x, at.y, 0});
  auto* col = go->AddComponent<eng::CircleCollider2D>();
  col->SetRadius(kPusherRadius);
  col->SetTrigger(true);
  go->AddComponent<WaterPusher>()->direction = direction;
  eng::Engine::Destroy(go, kPusherLife);
}

// Pours all or nothing: the fill is only collected first, then written if it fits. With max 5, a
// basin of 5 cells is filled, while one of 6 stops the search at a count of 6 and stays untouched.
void FluidManager::StartFill(eng::Vector2Int pos, uint8_t fill, int max) {
  floodFillCount = 0;
  fillPos.clear();
  FloodFillDown(pos.x, pos.y, max);
  if (floodFillCount <= max)
    for (eng::Vector2Int c : fillPos) SetLiquid(c.x, c.y, fill);
}

// Collects open cells sideways and downwards, never above the start. fillPos must be empty on
// entry, because the cleanup unmarks everything in it.
void FluidManager::FloodFillDown(int x0, int y0, int maxCount) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !gridExists()) return;
  const int W = width(), H = height();
  // An explicit stack and a visited bitmap instead of recursion and a list
  // search: basins reach hundreds of cells. The set of accepted cells is the
  // same as the recursive right, left, then down search finds.
  if (visited_.size() != static_cast<size_t>(W) * H) visited_.assign(static_cast<size_t>(W) * H, 0);
  // Only accepted cells are marked, and they are all in fillPos: unmark them
  // when done so the bitmap is clean for the next pour without a full clear.
  struct Unmark {
    FluidManager* self;
    ~Unmark() {
      // Runs on each way out, including the early return for a pour that is too large.
      for (eng::Vector2Int c : fillPos) self->visited_[self->Index(c.x, c.y)] = 0;
    }
  } unmark{this};
  std::vector<eng::Vector2Int> stack{{x0, y0}};
  while (!stack.empty()) {
    eng::Vector2Int c = stack.back();
    stack.pop_back();
    // Walk down from c, branching sideways at each accepted cell.
    for (int x = c.x, y = c.y;; --y) {
      // Neighbours are pushed unchecked, so this test must come before Index. It also keeps liquid
      // out of column 0 and row 0.
      if (x <= 0 || y <= 0 || x >= W || y >= H) break;
      size_t i = Index(x, y);
      if (visited_[i] || fluid[i] != 0 || w->GetBlock(eng::Vector2Int{x, y}) != 0) break;
      ++floodFillCount;
      // Returns before the cell is marked or listed, so the bitmap and fillPos still agree.
      if (floodFillCount > maxCount) return;  // the pour is too large: nothing will be placed
      visited_[i] = 1;
      fillPos.push_back({x, y});
      stack.push_back({x - 1, y});
      stack.push_back({x + 1, y});
    }
  }
}

// Empties the cells but keeps the array's size, so the grid still exists afterwards.
void FluidManager::Clear() { std::fill(fluid.begin(), fluid.end(), 0); }

eng::Vector2Int FluidManager::PlayerCell() const {
  eng::Vector2 p{};
  // The injected source comes first, then the player camera, then the engine's main camera.
  // Without a world the result is cell (0, 0).
  if (playerPositionSource) {
    p = playerPositionSource();
  } else if (PlayerCamera::main) {
    p = PlayerCamera::main->transform().position();
  } else if (eng::Camera* cam = eng::Camera::main()) {
    eng::Vector3 q = cam->transform().position();
    p = {q.x, q.y};
  }
  return WorldGeneration::world ? WorldGeneration::world->WorldToBlockPos(p) : eng::Vector2Int{};
}

FluidManager::Range FluidManager::SimulationRange() const {
  eng::Vector2Int c = PlayerCell();
  int W = width(), H = height();
  // The upper ends are exclusive for the callers' loops. In a world 500 wide, a player at x 100
  // gives 36 to 164, and one at x 10 gives 1 to 74.
  return {std::clamp(c.x - kBandHalfWidth, 1, W - 2), std::clamp(c.x + kBandHalfWidth, 1, W - 2),
          std::clamp(c.y - kBandHalfWidth, 1, H - 2), std::clamp(c.y + kBandHalfWidth, 1, H - 2)};
}

// Returns the next band and advances simIndex, so each call is one step of the cycle. With the
// player at row 200, and away from the edges, the first band is 136 to 152 and the seventh 232 to
// 248.
FluidManager::Range FluidManager::SimulationRangeIndex() {
  eng::Vector2Int c = PlayerCell();
  int W = width(), H = height();
  Range r{std::clamp(c.x - kBandHalfWidth, 1, W - 2), std::clamp(c.x + kBandHalfWidth, 1, W - 2),
          std::clamp(c.y + simIndex - kBandHalfWidth, 1, H - 2),
          std::clamp(c.y + simIndex - kBandHalfWidth + kBandRows, 1, H - 2)};
  simIndex += kBandRows;
  if (simIndex >= kBandCycle) simIndex = 0;
  return r;
}

void FluidManager::SimulationStep() {
  // With fewer than 3 cells either way, the clamps for the band would get a lower bound of 1 above
  // their upper bound, which std::clamp does not allow.
  if (!gridExists() || width() < 3 || height() < 3) return;
  Sweep(SimulationRangeIndex());
}

// Moves the liquid in the given range by one pass, working directly on the arrays for speed. The
// range is limited again here, so callers may pass a larger one.
void FluidManager::Sweep(const Range& range) {
  if (!gridExists() || width() < 3 || height() < 3) return;
  WorldGeneration* w = WorldGeneration::world;
  const int W = width(), H = height();
  // Neighbours are read without checks, so the range keeps one cell inside the grid.
  const int x0 = std::max(range.xMin, 1), x1 = std::min(range.xMax, W - 1);
  const int y0 = std::max(range.yMin, 1), y1 = std::min(range.yMax, H - 1);
  // Cells are stored column by column: i - 1 is the cell below, and i plus or minus this stride is
  // the cell to the right or left.
  const size_t up = static_cast<size_t>(H);
  uint8_t* fl = fluid.data();
  // A layer without blocks yet reads as open space, as GetBlock does.
  const uint16_t* blocks = w->worldBlocks.size() == fluid.size() ? w->worldBlocks.data() : nullptr;
  auto empty = [&](size_t i) { return fl[i] == 0 && (!blocks || blocks[i] == 0); };
  uint8_t cooldown = tileCooldown;  // kept in a register between falls
  // Writes the local count back on every return, including the early ones. It is declared after
  // cooldown and so destroyed before it, which keeps the reference valid.
  struct Store {
    uint8_t& to;
    const uint8_t& from;
    ~Store() { to = from; }
  } store{tileCooldown, cooldown};
  // Pushers and sounds run outside code: pick the arrays up again after them.
  auto reload = [&] {
    // If the grid was resized or dropped, the sweep's indices no longer fit, and the caller must
    // stop.
    if (!gridExists() || static_cast<size_t>(W) * H != fluid.size()) return false;
    fl = fluid.data();
    blocks = w->worldBlocks.size() == fluid.size() ? w->worldBlocks.data() : nullptr;
    return true;
  };
  // IncrMove resets the count when it makes a pusher.
  auto pusherMade = [this] { return liquidPushing && waterMoveCount == 0; };
  for (int x = x0; x < x1; ++x) {
    size_t i = static_cast<size_t>(x) * up + static_cast<size_t>(y0);
    // Rows go upwards so that a cell emptied by a fall can take the one above it in the same pass:
    // a whole column drops together, each cell by one row.
    for (int y = y0; y < y1; ++y, ++i) {
      uint8_t k = fl[i];
      if (k == 0) continue;
      if (empty(i - 1)) {
        // Cleared before the swap, so two empty cells trade places and the liquid disappears.
        if (y <= 2) fl[i] = 0;  // the bottom rows drain away
        std::swap(fl[i], fl[i - 1]);
        ++cooldown;
        if (liquidPushing) IncrMove({0, -1}, {x, y});
        bool ranOutside = pusherMade();
        // Counts falls across all cells and sweeps, since tileCooldown carries the rest over to
        // the next pass.
        if (cooldown >= kFallsPerSound) {
          cooldown = 0;
          // In sped-up time the count still restarts, but no sound is played.
          if (eng::Time::timeScale() <= 1) {
            world_services::PlaySound(kFlowClips[Sound::Picks().Range(1, 4) - 1], w->BlockToWorldPos({x, y}));
            ranOutside = true;
          }
        }
        if (ranOutside && !reload()) return;
        // A cell that fell is done for this pass; mixing and spreading are for liquid resting on
        // something.
        continue;
      }
      uint8_t& below = fl[i - 1];
      // Lumalgae spreads vertically: when it touches water above or below, both cells become
      // lumalgae.
      if ((k == liquid::kWater && below == liquid::kLumalgae) || (k == liquid::kLumalgae && below == liquid::kWater)) {
        fl[i] = liquid::kLumalgae;
        below = liquid::kLumalgae;
      }
      bool right = empty(i + up), left = empty(i - up);
      if (right && left) {
        // Open on both sides, a coin toss picks the way. These moves do not count towards a
        // pusher; only moves with a single way out do.
        if (eng::Random::value() > 0.5f) std::swap(fl[i], fl[i + up]);
        else std::swap(fl[i], fl[i - up]);
      } else if (right) {
        std::swap(fl[i], fl[i + up]);
        if (liquidPushing) IncrMove({1, 0}, {x, y});
        if (pusherMade() && !reload()) return;
      } else if (left) {
        std::swap(fl[i], fl[i - up]);
        if (liquidPushing) IncrMove({-1, 0}, {x, y});
        if (pusherMade() && !reload()) return;
      }
    }
  }
}

// Sorts the visible cells into one list per kind, then hands each list to its particle system.
void FluidManager::RenderFluids() {
  for (auto& list : liquidParticles) list.clear();
  if (!gridExists()) return;
  WorldGeneration* w = WorldGeneration::world;
  Range r = SimulationRange();
  for (int x = r.xMin; x < r.xMax; ++x) {
    for (int y = r.yMin; y < r.yMax; ++y) {
      uint8_t k = fluid[Index(x, y)];
      if (k == 0 || k >= liquid::kKinds) continue;
      // A slab needs open space above and on at least one side, so the middle of a pool is drawn
      // full height. The range's one-cell margin makes these neighbour reads valid.
      bool surface = fluid[Index(x, y + 1)] == 0 && (fluid[Index(x - 1, y)] == 0 || fluid[Index(x + 1, y)] == 0);
      FluidParticle p;
      p.position = w->BlockToWorldPos({x, y});
      // Aligns the bottoms: a full square reaches 0.625 below its centre, and a slab of half
      // height 0.3125 lowered by 0.3125 reaches the same line.
      if (surface) p.position.y -= 0.3125f;
      p.size = surface ? eng::Vector3{1.25f, 0.625f, 0} : eng::Vector3{1.25f, 1.25f, 0};
      // Kind 0 has no list, so kind k goes to slot k - 1, the same slot its system has in
      // liquidSystems.
      liquidParticles[k - 1].push_back(p);
    }
  }
  std::vector<eng::Particle> out;
  // Bounded by both sizes, because systems wired by hand may be fewer than the kinds.
  for (size_t i = 0; i < liquidSystems.size() && i < liquid::kKinds - 1; ++i) {
    eng::ParticleSystem* ps = liquidSystems[i];
    if (!ps) continue;
    out.clear();
    for (const FluidParticle& fp : liquidParticles[i]) {
      eng::Particle p;
      p.position = {fp.position.x, fp.position.y, 0};
      // The systems draw square particles: a slab shows as a smaller square on the cell's floor.
      p.startSize = fp.size.y < fp.size.x ? fp.size.y : fp.size.x;
      p.startColor = eng::Color::white();
      p.startLifetime = p.remainingLifetime = fp.lifetime;
      out.push_back(p);
    }
    // Called for empty lists too, so a liquid that has left the area stops being drawn.
    ps->SetParticles(out);
  }
}

void FluidManager::Start() {
  // Systems wired by hand (tools, tests) are kept; otherwise one per kind from its template.
  if (!liquidSystems.empty()) return;
  for (int k = 1; k < liquid::kKinds; ++k) {
    std::string path = kParticleTemplatePrefix + std::to_string(k);
    eng::ParticleSystem* ps = nullptr;
    if (eng::Templates::Exists(path))
      if (eng::GameObject* go = eng::Templates::Instantiate(path, {}, 0, gameObject()))
        ps = go->GetComponentInChildren<eng::ParticleSystem>(true);
    // A null is stored when the template is missing, so the later systems keep the slot of their
    // kind; RenderFluids skips it.
    liquidSystems.push_back(ps);
  }
}

// One band per physics step, so a full cycle takes seven steps.
void FluidManager::FixedUpdate() { SimulationStep(); }

void FluidManager::Update() {
  // The reflection line: where the camera sees the point 2.5 units below the player.
  if (waterMat)
    if (eng::Camera* cam = eng::Camera::main()) {
      eng::Vector2 p = cam->transform().position();
      if (playerPositionSource) p = playerPositionSource();
      else if (PlayerCamera::main && PlayerCamera::main->body) p = PlayerCamera::main->body->transform().position();
      waterMat->SetFloat(kReflecHeight, cam->WorldToViewportPoint({p.x, p.y - 2.5f, 0}).y);
    }
  if (!gridExists() || fluid.size() < 64) return;
  // Unscaled time keeps the redraw rate the same when game time is slowed or paused.
  float now = eng::Time::unscaledTime();
  // A negative checkTime forces a draw at once; otherwise the grid is redrawn about ten times a
  // second at most.
  if (checkTime < 0 || now - checkTime > kDrawInterval) {
    checkTime = now;
    RenderFluids();
  }
}
