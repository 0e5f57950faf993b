#pragma once
// One row of the block table: what a block id is made of.
#include <cstdint>
#include <string>

struct BlockInfo {
  float health = 0;
  std::string name;       // localized display name
  std::string hitsound;   // sound played when hit or broken; empty for air
  std::string stepsound;  // footstep material
  bool noVariation = false;
  bool metallic = false;
  float toxicity = 0;
  bool slippery = false;
  bool hot = false;
  int32_t sleep = 0;  // Bad 0, Mediocre 1, Okay 2, Good 3

  static constexpr int kBlockCount = 43;  // ids 0..42
  static constexpr uint16_t kAir = 0;
  static constexpr uint16_t kGlass = 7;
  static constexpr uint16_t kInfinirock = 14;
  // The locale key of a block's name ("" for an unknown id).
  static const char* NameKey(uint16_t id);
  // Table lookups without building a row (no text lookup): 0 / false for unknown ids.
  static float Health(uint16_t id);
  static bool NoVariation(uint16_t id);
};
