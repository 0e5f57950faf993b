/*
 * Holds the constant properties of each block id and answers lookups by id. The table is indexed
 * directly by id, and each lookup checks the range first, so unknown ids give an empty result
 * instead of a read past the end. GetBlockInfo builds a full row with the name from the locale
 * store, while the small lookups read a single column.
 */
#include "world/BlockInfo.h"

#include <cstddef>

#include "core/Locale.h"
#include "world/WorldGeneration.h"

namespace {
// Plain pointers and numbers only, so the whole table can be constexpr. The initializers are
// positional, so the field order must match the table columns.
struct Row {
  const char* key;
  float health;
  const char* hit;
  const char* step;
  int sleep;
  // Four neighbouring flags of the same type: swapping two here or in a row still compiles but
  // changes what the block does.
  bool noVariation, metallic, slippery, hot;
  // Zero for most blocks; toxirock has 2.5 and mantle 0.4.
  float toxicity;
};
// id: name key, health, hit sound, footstep, sleep, noVariation, metallic, slippery, hot, toxicity
constexpr Row kRows[BlockInfo::kBlockCount] = {
    {"air", 0, "", "Rock", 2, false, false, false, false, 0},
    {"lightrock", 100, "rock", "Rock", 0, false, false, false, false, 0},
    {"gravel", 25, "dirt", "Gravel", 2, false, false, false, false, 0},
    {"scrappile", 60, "scrapmetal", "Scrap", 1, false, false, false, false, 0},
    {"trashpile", 20, "trash", "Scrap", 1, false, false, false, false, 0},
    {"concretetile", 800, "concrete", "Concrete", 1, false, false, false, false, 0},
    {"steeltile", 5000, "steel", "Steel", 1, false, true, false, false, 0},
    {"glass", 30, "glass", "Glass", 1, true, false, false, false, 0},
    {"rubber", 60, "rubber", "Rubber", 3, false, false, false, false, 0},
    {"plastic", 150, "rubber", "Plastic", 2, false, false, false, false, 0},
    {"heatresistantalloy", 15000, "steel", "Steel", 1, false, true, false, false, 0},
    {"wood", 150, "wood", "Wood", 2, true, false, false, false, 0},
    {"sand", 15, "sand", "Sand", 3, false, false, false, false, 0},
    {"sandstone", 90, "rock", "Rock", 0, false, false, false, false, 0},
    {"infinirock", 420133760.0f, "rock", "Rock", 0, false, false, false, false, 0},
    {"clay", 25, "sand", "Sand", 2, false, false, false, false, 0},
    {"soil", 32, "dirt", "Gravel", 2, false, false, false, false, 0},
    {"granite", 200, "rock", "Concrete", 0, false, false, false, false, 0},
    {"marble", 150, "rock", "Concrete", 0, false, false, false, false, 0},
    {"limestone", 135, "rock", "Concrete", 0, false, false, false, false, 0},
    {"bricks", 650, "concrete", "Concrete", 0, true, false, false, false, 0},
    {"scaffolding", 200, "steel", "Steel", 1, true, true, false, false, 0},
    {"toxirock", 250, "rock", "Concrete", 0, false, false, false, false, 2.5f},
    {"grass", 35, "rustle", "Grass", 3, false, false, false, false, 0},
    {"log", 150, "wood", "Wood", 1, true, false, false, false, 0},
    {"leaves", 20, "rustle", "Grass", 2, false, false, false, false, 0},
    {"snow", 15, "sand", "Snow", 3, false, false, false, false, 0},
    {"ice", 50, "glass", "Ice", 1, false, false, true, false, 0},
    {"thinice", 1, "glass", "Ice", 1, false, false, true, false, 0},
    {"powdersnow", 1, "sand", "Snow", 3, false, false, false, false, 0},
    {"heavyrock", 200, "rock", "Rock", 0, false, false, false, false, 0},
    {"fungus", 50, "gore2", "Grass", 2, false, false, false, false, 0},
    {"mushroombody", 80, "gore2", "Plastic", 2, false, false, false, false, 0},
    {"mushroomcap", 60, "gore2", "Plastic", 2, false, false, false, false, 0},
    {"copper", 2000, "crystal", "Rock", 0, false, false, false, false, 0},
    {"ilmenite", 4000, "rock", "Rock", 0, false, false, false, false, 0},
    {"heatedrock", 80, "rock", "Rock", 0, false, false, false, true, 0},
    {"obsidian", 50, "rock", "Rock", 1, false, false, false, false, 0},
    {"gabbro", 125, "rock", "Rock", 0, false, false, false, false, 0},
    {"mantle", 50000, "rock", "Rock", 0, true, false, false, true, 0.4f},
    {"crimsongrass", 35, "rustle", "Grass", 3, false, false, false, false, 0},
    {"mush", 15, "rustle", "Rubber", 3, false, false, false, false, 0},
    {"indestructiblealloy", 420133760.0f, "steel", "Steel", 1, true, false, false, false, 0},
};
}  // namespace

// The id is unsigned, so the upper bound is the only check needed. The returned text is a constant
// of the table and needs no freeing.
const char* BlockInfo::NameKey(uint16_t id) { return id < kBlockCount ? kRows[id].key : ""; }
float BlockInfo::Health(uint16_t id) { return id < kBlockCount ? kRows[id].health : 0; }
// The range test comes first and short-circuits, so the table isn't read for an unknown id.
bool BlockInfo::NoVariation(uint16_t id) { return id < kBlockCount && kRows[id].noVariation; }

// Builds a new row on each call, with string copies and a locale lookup. Code that needs just
// health or noVariation for many blocks is cheaper with the static lookups. Air is a valid id and
// gives a row with health 0, so a missing result means an id of 43 or more, not an empty block.
std::optional<BlockInfo> WorldGeneration::GetBlockInfo(uint16_t id) {
  if (id >= BlockInfo::kBlockCount) return std::nullopt;
  const Row& r = kRows[id];
  BlockInfo b;
  b.health = r.health;
  // The table stores a locale key; the caller gets the text the locale store returns for it at
  // this moment.
  b.name = Locale::GetOther(r.key);
  b.hitsound = r.hit;
  b.stepsound = r.step;
  b.noVariation = r.noVariation;
  b.metallic = r.metallic;
  b.toxicity = r.toxicity;
  b.slippery = r.slippery;
  b.hot = r.hot;
  b.sleep = r.sleep;
  return b;
}

// Takes an int so a value can be checked before it is narrowed to 16 bits: -1 is refused here, but
// as uint16_t it would be 65535, and 65543 would turn into 7, a valid id.
bool WorldGeneration::IsValidBlockId(int id) { return id >= 0 && id < BlockInfo::kBlockCount; }
