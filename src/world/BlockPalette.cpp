/*
 * Draws block tiles and layer backdrops in code instead of loading images. Build makes one tile
 * for each id above 0, coloured by ColorOf and named from the block table, and creates new
 * textures on each call. Backdrop derives its pattern from the path alone and keeps the finished
 * sprite in a cache that lasts as long as the program.
 */
#include "world/BlockPalette.h"

#include <map>
#include <memory>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "world/BlockInfo.h"

eng::Color BlockPalette::ColorOf(int id) {
  switch (id) {
    case 1: return {0.45f, 0.42f, 0.40f};   // light rock
    case 2: return {0.55f, 0.50f, 0.42f};   // gravel
    case 3: return {0.50f, 0.45f, 0.38f};   // scrap pile
    case 4: return {0.40f, 0.36f, 0.30f};   // trash pile
    case 5: return {0.62f, 0.62f, 0.60f};   // concrete
    case 6: return {0.55f, 0.58f, 0.62f};   // steel
    case 7: return {0.70f, 0.85f, 0.95f, 0.6f};  // glass
    case 11: return {0.55f, 0.38f, 0.22f};  // wood
    case 12: return {0.85f, 0.78f, 0.52f};  // sand
    case 14: return {0.18f, 0.16f, 0.16f};  // border rock
    case 16: return {0.42f, 0.30f, 0.20f};  // soil
    case 20: return {0.60f, 0.30f, 0.24f};  // bricks
    case 23: return {0.30f, 0.62f, 0.25f};  // grass
    case 24: return {0.45f, 0.30f, 0.16f};  // log
    case 25: return {0.25f, 0.55f, 0.22f};  // leaves
    case 26: return {0.92f, 0.94f, 0.97f};  // snow
    case 27: return {0.70f, 0.86f, 0.95f};  // ice
    case 32: return {0.80f, 0.75f, 0.68f};  // mushroom body
    case 33: return {0.72f, 0.30f, 0.28f};  // mushroom cap
    default: {
      // Ids without a colour of their own get a repeatable one. For id 8, 296 % 100 gives h =
      // 0.96, so red is 0.734 and green 0.362; multiplying by 37 sets neighbouring ids apart.
      float h = static_cast<float>((id * 37) % 100) / 100.0f;
      return {0.35f + 0.4f * h, 0.35f + 0.3f * (1 - h), 0.4f, 1};
    }
  }
}

std::vector<eng::TilePtr> BlockPalette::Build() {
  // Slot 0 stays null, so an id can index the list directly and air has no tile.
  std::vector<eng::TilePtr> tiles(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    eng::Color c = ColorOf(id);
    auto tex = eng::Texture::Create(8, 8, c);
    tex->filterMode = eng::FilterMode::Point;
    eng::Color rim = c * 0.7f;
    // Sets the rim's alpha to that of the fill, so a glass edge is as see-through as its middle.
    rim.a = c.a;
    // Darkens one row and one column rather than the whole border, so adjoining blocks are parted
    // by a single line, not a double one.
    for (int i = 0; i < 8; ++i) {
      tex->SetPixel(i, 7, rim);
      tex->SetPixel(7, i, rim);
    }
    auto t = std::make_shared<eng::Tile>();
    t->name = BlockInfo::NameKey(static_cast<uint16_t>(id));
    // Eight pixels per unit make the 8 x 8 texture one unit wide.
    t->sprite = eng::Sprite::FromTexture(tex, 8);
    t->castsShadows = c.a >= 0.95f;  // light goes through glass
    tiles[static_cast<size_t>(id)] = t;
  }
  return tiles;
}

namespace {

// Matches the whole path; an unknown one gets a neutral grey.
eng::Color BackdropTone(const std::string& path) {
  if (path == "rockBackground") return {0.42f, 0.40f, 0.38f};
  if (path == "soilBackground") return {0.40f, 0.29f, 0.19f};
  if (path == "sandBackground") return {0.78f, 0.70f, 0.48f};
  if (path == "wastelandBackground") return {0.46f, 0.40f, 0.30f};
  if (path == "grassBackground") return {0.30f, 0.45f, 0.26f};
  if (path == "iceBackground") return {0.66f, 0.80f, 0.90f};
  if (path == "fungalBackground") return {0.45f, 0.32f, 0.50f};
  if (path == "ventsBackground") return {0.32f, 0.24f, 0.22f};
  if (path == "wwmrBackground") return {0.30f, 0.34f, 0.40f};
  if (path == "crimsonback") return {0.50f, 0.14f, 0.16f};
  if (path == "steelBackground") return {0.50f, 0.53f, 0.57f};
  return {0.40f, 0.40f, 0.40f};
}

}  // namespace

eng::SpritePtr BlockPalette::Backdrop(const std::string& path) {
  // The map is never deleted, so cached sprites aren't torn down at program exit. Callers share
  // one sprite per path, and a change to it shows everywhere.
  static std::map<std::string, eng::SpritePtr>* cache = new std::map<std::string, eng::SpritePtr>();
  if (auto it = cache->find(path); it != cache->end()) return it->second;
  constexpr int N = 16;
  const bool glow = path.find("Glow") != std::string::npos;
  const eng::Color tone = BackdropTone(glow ? path.substr(0, path.find("Glow")) : path);
  auto tex = eng::Texture::Create(N, N, eng::Color::clear());
  tex->filterMode = eng::FilterMode::Point;
  // A fixed hash per pixel: stones of four shades with darker joints; the same
  // picture on every run.
  uint32_t seed = 2166136261u;
  for (char c : path) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y) {
      // With N at 16 the signed products fit an int; x * 73856093 would overflow from x = 30 on.
      uint32_t h = (seed ^ static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663)) * 2654435761u;
      // Two hash bits choose 0.85, 0.95, 1.05 or 1.15.
      float shade = 0.85f + 0.1f * static_cast<float>((h >> 28) & 3);
      // Rows 0 and 8 are joints. Upright joints lie at x 0 and 8 in the first course and at 4 and
      // 12 in the second, as in a brick wall.
      bool joint = (y % 8 == 0) || ((x + (y / 8) * 4) % 8 == 0);
      // Four hash bits must all be zero, which lights about one cell in 16.
      if (glow) {
        // Embers: a few bright cells, the rest transparent.
        if (((h >> 24) & 15) == 0) tex->SetPixel(x, y, {1.0f, 0.55f + 0.1f * shade, 0.2f, 0.9f});
        continue;
      }
      float k = joint ? 0.7f : shade;
      tex->SetPixel(x, y, {tone.r * k, tone.g * k, tone.b * k, 1});
    }
  auto sprite = eng::Sprite::FromTexture(tex, N);
  sprite->name = path;
  (*cache)[path] = sprite;
  return sprite;
}
