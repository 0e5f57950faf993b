/*
 * Turns a JSON tilemap into blocks of the world grid. FromJson parses rows and legend into a
 * sparse map from cell to tile name, the palette gives each name a block id by its index, and
 * PopulateNativeTutorialTerrain looks up the names and writes the ids cell by cell. The palette is
 * either one set by the caller or a default derived from the world's tiles or the block table. Bad
 * map data is reported through a return value, whereas an unusable palette or an empty result
 * throws.
 */
#include "world/TutorialTerrain.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "world/WorldGeneration.h"

namespace {
constexpr size_t kMaxRows = 4096;
constexpr size_t kMaxRowLength = 4096;

// The first call also registers a reset that clears the list, and an empty list means the default
// palette. A set palette thus lasts until the next statics reset.
std::vector<std::string>& PaletteStore() {
  static std::vector<std::string> palette;
  static bool registered = [] {
    eng::Statics::RegisterReset("GenerationTilePalette", [] { PaletteStore().clear(); });
    return true;
  }();
  (void)registered;
  return palette;
}

// The palette of the chunk tiles when the scene has one, else one tile per
// block of the block table, named by the block's key.
std::vector<std::string> DefaultPalette() {
  std::vector<std::string> out;
  if (WorldGeneration::world && !WorldGeneration::world->tiles.empty()) {
    // A null tile still takes a slot with an empty name, because the index is the block id and
    // skipping one would shift those after it.
    for (const auto& t : WorldGeneration::world->tiles) out.push_back(t ? t->name : std::string());
    return out;
  }
  for (int id = 0; id < BlockInfo::kBlockCount; ++id) out.push_back(id == 0 ? "" : BlockInfo::NameKey(static_cast<uint16_t>(id)));
  return out;
}
}  // namespace

const std::string* TutorialTilemap::GetTile(int x, int y) const {
  auto it = tiles.find({x, y});
  return it == tiles.end() ? nullptr : &it->second;
}

std::string TutorialTilemap::BoundsText() const {
  return "Position: (" + std::to_string(boundsPos.x) + ", " + std::to_string(boundsPos.y) + ", 0), Size: (" +
         std::to_string(boundsSize.x) + ", " + std::to_string(boundsSize.y) + ", 1)";
}

// Parses into a local map and moves it to out at the very end, so a failed parse leaves out
// untouched. The error text is optional.
bool TutorialTilemap::FromJson(const eng::json& j, TutorialTilemap* out, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = "tilemap: " + m;
    return false;
  };
  if (!j.is_object()) return fail("not an object");
  const auto origin = j.find("origin");
  const auto rows = j.find("rows");
  const auto legend = j.find("legend");
  if (origin == j.end() || !origin->is_array() || origin->size() != 2 || !(*origin)[0].is_number_integer() ||
      !(*origin)[1].is_number_integer())
    return fail("\"origin\" must be two integers");
  if (rows == j.end() || !rows->is_array() || rows->size() > kMaxRows) return fail("\"rows\" must be an array");
  if (legend == j.end() || !legend->is_object()) return fail("\"legend\" must be an object");
  std::map<char, std::string> key;
  for (auto it = legend->begin(); it != legend->end(); ++it) {
    // Size is counted in bytes, so a legend key outside ASCII, which takes several bytes in UTF-8,
    // is refused.
    if (it.key().size() != 1 || it.key()[0] == ' ' || !it.value().is_string())
      return fail("legend entries map one character to a tile name");
    key[it.key()[0]] = it.value().get<std::string>();
  }
  TutorialTilemap m;
  m.boundsPos = {(*origin)[0].get<int>(), (*origin)[1].get<int>()};
  size_t widest = 0;
  const int count = static_cast<int>(rows->size());
  for (int r = 0; r < count; ++r) {
    const auto& row = (*rows)[static_cast<size_t>(r)];
    if (!row.is_string() || row.get_ref<const std::string&>().size() > kMaxRowLength)
      return fail("rows must be strings");
    const auto& s = row.get_ref<const std::string&>();
    widest = std::max(widest, s.size());
    // With origin y 5 and three rows, row 0 lands at y 7 and row 2 at y 5, so the origin is the
    // bottom left cell.
    const int y = m.boundsPos.y + (count - 1 - r);  // the first row is the top
    for (size_t c = 0; c < s.size(); ++c) {
      if (s[c] == ' ') continue;
      auto k = key.find(s[c]);
      if (k == key.end()) return fail(std::string("character '") + s[c] + "' is not in the legend");
      m.tiles[{m.boundsPos.x + static_cast<int>(c), y}] = k->second;
    }
  }
  // The width is that of the longest row, trailing spaces included; shorter rows simply have no
  // tiles at their right end.
  m.boundsSize = {static_cast<int>(widest), count};
  *out = std::move(m);
  return true;
}

std::vector<std::string> GenerationTilePalette() {
  // The default is rebuilt on each call and not stored, so it follows the tiles of the current
  // world.
  const auto& p = PaletteStore();
  return p.empty() ? DefaultPalette() : p;
}

void SetGenerationTilePalette(std::vector<std::string> palette) { PaletteStore() = std::move(palette); }

// Index 0 is skipped because it means air, unnamed slots are passed over, and the scan stops at
// 0xFFFF, the largest id that fits. A repeated name throws, since its block id would be ambiguous.
std::map<std::string, uint16_t> BuildPaletteMap(const std::vector<std::string>& palette) {
  std::map<std::string, uint16_t> map;
  for (size_t k = 1; k < palette.size() && k <= 0xFFFF; ++k) {
    if (palette[k].empty()) continue;
    if (!map.emplace(palette[k], static_cast<uint16_t>(k)).second)
      throw std::invalid_argument("Tile \"" + palette[k] + "\" stands at two palette indices");
  }
  return map;
}

// The routine keeps the tilemap pointer across suspensions, so the caller must hold the map until
// it completes. Map cells that fall outside the grid are skipped.
eng::Routine WorldGeneration::PopulateNativeTutorialTerrain(eng::Vector2Int offset, const TutorialTilemap* tilemap) {
  if (!tilemap) throw std::runtime_error("TutorialStructure is missing its terrain tilemap.");
  const auto palette = BuildPaletteMap(GenerationTilePalette());
  const TutorialTilemap& map = *tilemap;
  const int bx = map.boundsPos.x, by = map.boundsPos.y, sx = map.boundsSize.x, sy = map.boundsSize.y;
  // Taking min and max gives an ascending range even when a size is negative.
  const int x0 = std::min(bx, bx + sx), x1 = std::max(bx, bx + sx);
  const int y0 = std::min(by, by + sy), y1 = std::max(by, by + sy);
  long long placed = 0;
  for (int x = x0; x < x1; ++x) {
    const int gx = offset.x + x;
    if (gx < 0 || gx >= static_cast<int>(width)) continue;
    for (int y = y0; y < y1; ++y) {
      const int gy = offset.y + y;
      if (gy < 0 || gy >= static_cast<int>(height)) continue;
      uint16_t id = 0;
      const std::string* tile = map.GetTile(x, y);
      if (tile && *tile != TutorialTilemap::kSpecialNullTile) {
        auto it = palette.find(*tile);
        if (it == palette.end()) throw std::runtime_error("Tutorial tile missing from the world palette: " + *tile);
        id = it->second;
      }
      // Cells without a tile and cells with the special null tile both write 0, so the map's whole
      // rectangle replaces what the grid held there.
      Cell(gx, gy) = id;
      if (id != 0) ++placed;
    }
    // Progress runs from 0.28 towards 0.6: at column 32 of 64 it shows 0.44. Columns outside the
    // grid were skipped above and do not yield.
    if ((x - x0) % 16 == 0) {
      ZQSetLoadingProgress(0.28f + static_cast<float>(x - x0) * 0.32f / static_cast<float>(std::max(sx, 1)),
                           kStageTerrain, false);
      co_await GenerationFrame();
    }
  }
  // Air does not count as placed, so a map that lies wholly outside the grid or holds nothing but
  // air ends here.
  if (placed == 0) throw std::runtime_error("Tutorial terrain is empty within the world bounds: " + map.BoundsText());
  eng::Log::Info("[Tutorial] Placed " + std::to_string(placed) + " terrain cells.");
  ZQSetLoadingProgress(0.6f, kStageTerrain, false);
}
