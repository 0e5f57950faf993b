#pragma once
// The fluid grid: one byte of liquid kind per cell over the block grid, moved
// by a cellular step in a band around the player, drawn as particles.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"

class Body;
namespace eng { class ParticleSystem; }

namespace liquid {
constexpr uint8_t kNone = 0, kWater = 1, kLumalgae = 2, kOil = 3, kSap = 4, kDirtyWater = 5, kMagma = 6,
                  kRedSludge = 7;
constexpr int kKinds = 8;
}  // namespace liquid

// One drawn liquid cell.
struct FluidParticle {
  eng::Vector2 position{};
  eng::Vector3 size{};
  float lifetime = 999;
};

class FluidManager : public eng::Component {
 public:
  static FluidManager* main;
  static int floodFillCount;
  static std::vector<eng::Vector2Int> fillPos;
  static const std::map<int, std::string>& WorldFluidToLiquidID();
  // Where the player is (the band's centre); defaults to the player controller,
  // else the main camera.
  static std::function<eng::Vector2()> playerPositionSource;
  // The id of the item in a body's hand slot ("" when none).
  static std::function<std::string(Body*)> handItemSource;

  std::vector<uint8_t> fluid;  // [x * height + y], same size as the block grid
  float checkTime = -1;
  int simIndex = 0;
  uint8_t tileCooldown = 0;
  int waterMoveCount = 0;
  eng::Color liquidColors[liquid::kKinds] = {};
  bool liquidPushing = true;
  eng::MaterialPtr waterMat;  // the liquids' material; "_ReflecHeight" is kept current
  static constexpr const char* kReflecHeight = "_ReflecHeight";
  // The particles of each kind 1..7 (index kind − 1), rebuilt by RenderFluids.
  std::vector<FluidParticle> liquidParticles[liquid::kKinds - 1];
  // The particle systems that draw them, one per kind 1..7 (entries may be null).
  std::vector<eng::ParticleSystem*> liquidSystems;

  FluidManager();
  ~FluidManager() override;

  // A new all-empty grid the size of the current world's block grid.
  void ResetGrid();
  bool gridExists() const;
  uint8_t GetLiquid(int x, int y) const;
  uint8_t GetLiquid(eng::Vector2 pos) const;
  void SetLiquid(int x, int y, uint8_t kind);
  void SetLiquid(eng::Vector2 pos, uint8_t kind);
  bool HasLiquid(eng::Vector2Int c) const { return GetLiquid(c.x, c.y) != 0; }
  bool HasWetLiquid(eng::Vector2Int c) const {
    uint8_t k = GetLiquid(c.x, c.y);
    return k != 0 && k != liquid::kMagma;
  }
  bool Empty(int x, int y) const;
  bool Empty(eng::Vector2Int c) const { return Empty(c.x, c.y); }
  void Swap(eng::Vector2Int a, eng::Vector2Int b);
  struct Info {
    float buoyancy = 0, drag = 0;
    int kind = 0;
  };
  Info WaterInfo(eng::Vector2Int c) const;
  eng::Color LiquidColor(eng::Vector2Int c) const;
  // Localized (name, description); nothing for an empty cell.
  std::optional<std::pair<std::string, std::string>> LiquidName(eng::Vector2Int c) const;
  void DrinkLiquid(eng::Vector2Int c, Body* body);
  void IncrMove(eng::Vector2 direction, eng::Vector2Int c);
  // Pours `fill` into the basin below `pos` when it holds at most `max` cells.
  void StartFill(eng::Vector2Int pos, uint8_t fill, int max);
  void FloodFillDown(int x, int y, int maxCount);
  void Clear();

  struct Range {
    int xMin, xMax, yMin, yMax;  // max exclusive
  };
  Range SimulationRange() const;
  Range SimulationRangeIndex();
  void SimulationStep();
  // One pass of the cellular step over `r` (clipped to one cell inside the grid).
  void Sweep(const Range& r);
  void RenderFluids();

  // Particle templates of kinds 1..7: "Liquids/LiquidParticle1" .. "Liquids/LiquidParticle7".
  static constexpr const char* kParticleTemplatePrefix = "Liquids/LiquidParticle";
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  int width() const;
  int height() const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(height()) + y; }
  eng::Vector2Int PlayerCell() const;
  std::vector<uint8_t> visited_;  // fill bitmap, reused between pours
};
