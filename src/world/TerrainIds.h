/*
 * Names the 16-bit values that terrain passes store in grid cells, as compile-time constants. The
 * numbering has gaps, and some code relies on the numbers themselves, so renumbering needs a look
 * at the users.
 */
#pragma once
// Block ids the generation passes write (the block table gives their names
// and properties).
#include <cstdint>

namespace block {
// Template stamping writes a literal 0 for air and relies on this value.
constexpr uint16_t kAir = 0;
constexpr uint16_t kLightRock = 1;
constexpr uint16_t kGravel = 2;
// Must stay next to kTrashPile: the ice and fungal layers choose between the two with Range(3, 5).
constexpr uint16_t kScrapPile = 3;
constexpr uint16_t kTrashPile = 4;
constexpr uint16_t kConcreteTile = 5;
constexpr uint16_t kSteelTile = 6;
constexpr uint16_t kHeatResistantAlloy = 10;
constexpr uint16_t kWood = 11;
constexpr uint16_t kSand = 12;
constexpr uint16_t kSandstone = 13;
constexpr uint16_t kInfinirock = 14;
constexpr uint16_t kClay = 15;
constexpr uint16_t kSoil = 16;
constexpr uint16_t kGranite = 17;
constexpr uint16_t kMarble = 18;
constexpr uint16_t kLimestone = 19;
constexpr uint16_t kBricks = 20;
constexpr uint16_t kScaffolding = 21;
constexpr uint16_t kToxirock = 22;
constexpr uint16_t kGrass = 23;
constexpr uint16_t kSnow = 26;
constexpr uint16_t kIce = 27;
constexpr uint16_t kThinIce = 28;
constexpr uint16_t kPowderSnow = 29;
// Doubles as the crystal mine's mark for undecided rock.
constexpr uint16_t kHeavyRock = 30;
constexpr uint16_t kFungus = 31;
constexpr uint16_t kMushroomBody = 32;
constexpr uint16_t kMushroomCap = 33;
constexpr uint16_t kCopper = 34;
constexpr uint16_t kIlmenite = 35;
constexpr uint16_t kHeatedRock = 36;
constexpr uint16_t kObsidian = 37;
constexpr uint16_t kGabbro = 38;
constexpr uint16_t kMantle = 39;
constexpr uint16_t kCrimsonGrass = 40;
constexpr uint16_t kMush = 41;
}  // namespace block
