// Stamping tile-map templates into the grid and copying their objects.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/DestroyWithChance.h"
#include "world/WorldGeneration.h"

// Takes the first palette entry whose name matches exactly, case included. The block table is
// consulted only when the palette is empty, and from id 1 on, so that fallback never yields air.
std::optional<uint16_t> WorldGeneration::PaletteIndex(const std::string& tileName) const {
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i] && tiles[i]->name == tileName) return static_cast<uint16_t>(i);
  // A layer without tile assets (headless generation) names its blocks by the block table.
  if (tiles.empty() && !tileName.empty())
    for (uint16_t id = 1; id < BlockInfo::kBlockCount; ++id)
      if (tileName == BlockInfo::NameKey(id)) return id;
  return std::nullopt;
}

// Stamps the template cell by cell, each surviving with blockChance. Positions without a tile
// leave the terrain as it was, unlike in GenerateObjectAtPosFast.
void WorldGeneration::GenerateObjectAtPos(eng::Vector2Int pos, const StructureTemplate& t, float blockChance,
                                          bool genMode) {
  // Remembers failed lookups as well, so an unknown name is warned about once per stamp, not once
  // per cell.
  std::map<std::string, std::optional<uint16_t>> ids;
  for (int x = t.xMin(); x < t.xMax(); ++x) {
    for (int y = t.yMin(); y < t.yMax(); ++y) {
      const StructureTemplate::Cell* cell = t.CellAt(x, y);
      if (!cell) continue;  // no tile: no draw
      // Drawn before the name lookup and the clipping, so neither changes how many random numbers
      // this loop takes.
      if (!(eng::Random::value() < blockChance)) continue;
      uint16_t id = 0;
      if (!cell->tile.empty()) {
        auto it = ids.find(cell->tile);
        if (it == ids.end()) {
          it = ids.emplace(cell->tile, PaletteIndex(cell->tile)).first;
          if (!it->second) eng::Log::Warning("[ZQ Tiles] Unknown structure tile '" + cell->tile + "', cell skipped");
        }
        if (!it->second) continue;
        id = *it->second;
      }
      eng::Vector2Int c{pos.x + x, pos.y + y};
      if (genMode) {
        // The direct write needs its own clipping: pos.x 2 with local x -3 gives -1, and the cell
        // is dropped.
        if (c.x < 0 || c.y < 0 || c.x >= static_cast<int>(width) || c.y >= static_cast<int>(height)) continue;
        Cell(c.x, c.y) = id;
      } else {
        SetBlock(c, id);
      }
    }
  }
}

// The caller owns byTile and passes the same map for a whole stamp. An unknown name is stored as
// 0, so it clears its cell and warns only once.
uint16_t WorldGeneration::ZQTileToBlock(std::map<std::string, uint16_t>& byTile, const std::string& tile) {
  if (tile.empty()) return 0;
  if (auto it = byTile.find(tile); it != byTile.end()) return it->second;
  if (auto idx = PaletteIndex(tile)) {
    byTile[tile] = *idx;
    return *idx;
  }
  eng::Log::Warning("[ZQ Tiles] Unknown structure tile '" + tile + "', placed as air");
  byTile[tile] = 0;
  return 0;
}

// Overwrites the full bounding box without random draws: a position with no tile becomes air, so
// the terrain under the box is gone afterwards.
void WorldGeneration::GenerateObjectAtPosFast(eng::Vector2Int pos, const StructureTemplate& t) {
  std::map<std::string, uint16_t> byTile;
  for (int x = t.xMin(); x < t.xMax(); ++x)
    for (int y = t.yMin(); y < t.yMax(); ++y) {
      const StructureTemplate::Cell* cell = t.CellAt(x, y);
      uint16_t id = cell ? ZQTileToBlock(byTile, cell->tile) : 0;
      int cx = pos.x + x, cy = pos.y + y;
      // Callers keep the template inside; a cell outside is never written.
      if (cx < 0 || cy < 0 || cx >= static_cast<int>(width) || cy >= static_cast<int>(height)) continue;
      Cell(cx, cy) = id;
    }
}

// Copies the marked objects in list order. Skipped and failed ones leave no gap in the result, so
// its indices need not match t.objects.
std::vector<eng::GameObject*> WorldGeneration::GenerateEntityAtPos(eng::Vector2 pos, const StructureTemplate& t) {
  std::vector<eng::GameObject*> made;
  for (const auto& o : t.objects) {
    if (!StructureTemplate::Copied(o)) continue;
    // With pos (10, 20) and local (0.5, 1) the copy lands at (10, 20.5).
    eng::Vector3 at{pos.x - 0.5f + o.local.x, pos.y - 0.5f + o.local.y, 0};
    eng::GameObject* copy = eng::Templates::Instantiate(o.path, at, o.rotation);
    if (!copy) continue;
    if (copy->GetComponent<eng::Tilemap>() && worldGrid) copy->SetParent(worldGrid, true);
    if (o.chanceToLive < 1) copy->AddComponent<DestroyWithChance>()->chanceToLive = o.chanceToLive;
    made.push_back(copy);
  }
  return made;
}
