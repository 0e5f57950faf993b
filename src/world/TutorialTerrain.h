#pragma once
// The authored terrain of the tutorial facility: a tilemap of named tiles that
// is copied into the block grid through the block palette.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

struct TutorialTilemap {
  // Marks a cell that is to be air explicitly.
  static constexpr const char* kSpecialNullTile = "specialNullTile";

  eng::Vector2Int boundsPos{};
  eng::Vector2Int boundsSize{};
  std::map<std::pair<int, int>, std::string> tiles;  // cell -> tile name

  // The tile at a cell, or nullptr when the cell has none.
  const std::string* GetTile(int x, int y) const;
  // The cell bounds in the engine's text form: "Position: (x, y, 0), Size: (w, h, 1)".
  std::string BoundsText() const;

  // {"origin": [x, y], "rows": ["...", ...] (top row first), "legend": {"c": "tile"}};
  // a space is no tile, every other character must be in the legend.
  static bool FromJson(const eng::json& j, TutorialTilemap* out, std::string* error);
};

// The block palette: tile name by block id (index 0, air, has none): the
// names of the world's chunk tiles, or of the block table when it has none.
std::vector<std::string> GenerationTilePalette();
// Replaces the palette (tests); an empty list restores the default one.
void SetGenerationTilePalette(std::vector<std::string> palette);

// The tile -> block id map of a palette; throws std::invalid_argument when a
// tile stands at two indices.
std::map<std::string, uint16_t> BuildPaletteMap(const std::vector<std::string>& palette);

// The template of the tutorial facility and the name of its terrain child.
inline constexpr const char* kTutorialStructureTemplate = "Special/TutorialStructure";
inline constexpr const char* kTutorialChild = "Tutorial";
