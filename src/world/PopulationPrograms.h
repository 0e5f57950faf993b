#pragma once
// The population programs of the entity placement stage: for each layer a
// fixed sequence of scatter steps, each a row of DistributeEntities or one of
// the stage's scatter procedures. Densities are per chunk; a Loot or Trap
// scale multiplies them by the run's loot or trap density of the layer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

enum class DensityScale : uint8_t { None, Loot, Trap };

// The placement checks on the cell half a unit below a ray's contact.
enum class PlaceCheck : uint8_t {
  None,
  LowOrSoil,      // air, light rock or soil
  Soil,           // gravel, clay, soil, grass, fungus, mushroom body or cap
  SandOrSoil,     // sand, sandstone or soil
  Stone,          // granite, marble or limestone
  FlatSupport,    // the cell and both its horizontal neighbours are not air
  HeatedRock,
  NotHeatedRock,
  Mush,
  CrimsonOrSoil,  // crimson grass or soil
};

namespace popflag {
constexpr uint8_t kFlip = 1;      // mirror half of the objects
constexpr uint8_t kInGround = 2;  // cast from points inside ground too
constexpr uint8_t kBelow = 4;     // sample only 5 units below the player and lower
constexpr uint8_t kMirrored = 8;  // mirror every object
}  // namespace popflag

struct PopulationStep {
  enum class Kind : uint8_t {
    Row,            // one DistributeEntities call
    Crystals,       // PlaceCrystals, `rounds` times
    GroundScatter,  // template on the ground below random points
    ClimbingRopes,
    FreeScatter,    // template anywhere, any angle, rock or not
    WallTurrets,
    Stalactites,    // template under ceilings within `reach`
    SandVines,
    MushroomRopes,
    Veins,
    WallHoles,
    DeepCreatures,  // three thornback elders far below the player
    DrawOnly,       // the density draw of a step another layer runs
  };
  Kind kind = Kind::Row;
  const char* templ = "";
  DensityScale scale = DensityScale::None;
  float lo = 0, hi = 0;  // density bounds; a procedure draws U(lo, hi)
  float factor = 1;      // a further factor after the draw
  float offset = 0, deviation = 0, tilt = 0;
  uint8_t flags = 0;
  eng::Vector2 dir{};  // zero: down
  PlaceCheck check = PlaceCheck::None;
  float reach = 0;          // stalactites: the upward ray
  float minWidth = 0;       // sand vines: the narrowest vine
  int rounds = 1;           // crystals
  bool spin = false;        // ground scatter: rotated U(0, 360)
  bool thirds = false;      // ground scatter: item condition 0.33, 0.66 or 0.99
  bool noDraw = false;      // the density is taken as lo without a draw
};

class PopulationPrograms {
 public:
  // The program of a layer (empty for layer 11 and above).
  static std::vector<PopulationStep> Program(int depth);
  // Every template the programs and the crystal mine name, each once.
  static std::vector<std::string> AllTemplateNames();
};
