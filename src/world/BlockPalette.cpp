#include "world/BlockPalette.h"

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
      float h = static_cast<float>((id * 37) % 100) / 100.0f;
      return {0.35f + 0.4f * h, 0.35f + 0.3f * (1 - h), 0.4f, 1};
    }
  }
}

std::vector<eng::TilePtr> BlockPalette::Build() {
  std::vector<eng::TilePtr> tiles(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    eng::Color c = ColorOf(id);
    auto tex = eng::Texture::Create(8, 8, c);
    tex->filterMode = eng::FilterMode::Point;
    eng::Color rim = c * 0.7f;
    rim.a = c.a;
    for (int i = 0; i < 8; ++i) {
      tex->SetPixel(i, 7, rim);
      tex->SetPixel(7, i, rim);
    }
    auto t = std::make_shared<eng::Tile>();
    t->name = BlockInfo::NameKey(static_cast<uint16_t>(id));
    t->sprite = eng::Sprite::FromTexture(tex, 8);
    tiles[static_cast<size_t>(id)] = t;
  }
  return tiles;
}
