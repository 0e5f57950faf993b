// Writes a contact sheet of every catalogue item's picture, enlarged, in build
// order; liquid containers are shown empty, half full and full of their
// default contents (or water), so the fill can be checked at a glance.
//   item_sheet <out.png> [scale]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Image.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "substances/LiquidStack.h"

namespace {
// Draws the sprite's whole texture with its top-left corner at (ox, oy), turning each texel into a
// scale by scale block. The sheet's own alpha is left alone, so the background must already be
// opaque.
void Blit(eng::Image& sheet, const eng::Sprite& s, int ox, int oy, int scale) {
  const auto& px = s.texture->pixels();
  const int w = s.texture->width(), h = s.texture->height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[3] == 0) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          int sx = ox + x * scale + dx, sy = oy + y * scale + dy;
          // Clipping is per output pixel and only against the sheet, so an oversized picture
          // spills into neighbouring cells instead of being cut at its own.
          if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
          uint8_t* d = &sheet.rgba[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
          const float a = p[3] / 255.0f;
          // Source-over blend: a texel of 200 with alpha 128 over a background of 58 gives 100.4 +
          // 28.9, stored as 129.
          for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(p[k] * a + d[k] * (1 - a));
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <out.png> [scale]\n", argv[0]);
    return 2;
  }
  // atoi yields 0 for text that is not a number, so the lower bound turns that and negative values
  // into scale 1.
  const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  auto dataDir = std::filesystem::temp_directory_path() / "vessrin-item-sheet";
  std::filesystem::create_directories(dataDir);
  eng::EngineConfig cfg;
  cfg.dataDir = dataDir;
  cfg.headless = true;
  eng::Engine engine(cfg);
  Item::SetupItems();

  struct Tile {
    eng::SpritePtr sprite;
  };
  // One entry per item: a single tile for ordinary items, three for liquid containers. The drawing
  // loop picks its layout from that count.
  std::vector<std::vector<Tile>> cells;
  for (auto& [id, info] : Item::GlobalItems) {
    std::vector<Tile> t{{ItemPictures::Get(id)}};
    if (const auto* li = dynamic_cast<const LiquidItemInfo*>(info.get())) {
      const int n = ItemPictures::WindowRows(id);
      std::string liquid = li->defaultContents.empty() ? "water" : li->defaultContents.front().liquidId;
      eng::Color c = ItemPictures::LiquidColor(liquid);
      // The half-full tile asks for the row count matching a 0.5 fill; the full one passes the
      // whole window height n.
      t.push_back({ItemPictures::Get(id, ItemPictures::RowsFor(id, 0.5f), c)});
      t.push_back({ItemPictures::Get(id, n, c)});
    }
    cells.push_back(std::move(t));
  }
  const int cellW = 40 * scale, cell = 16 * scale, perRow = 12;
  // Rounds up so a partly filled last row still gets space: 25 items give (25 + 11) / 12 = 3 rows.
  const int rows = (static_cast<int>(cells.size()) + perRow - 1) / perRow;
  eng::Image sheet;
  sheet.width = perRow * cellW;
  sheet.height = rows * cell;
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
  for (int i = 0; i < sheet.width * sheet.height; ++i) {
    // Column plus row parity gives a checkerboard of cells, which keeps neighbouring items apart
    // without grid lines.
    bool dark = ((i % sheet.width) / cellW + (i / sheet.width) / cell) % 2 == 0;
    uint8_t v = dark ? 58 : 70;
    sheet.rgba[static_cast<size_t>(i) * 4 + 0] = v;
    sheet.rgba[static_cast<size_t>(i) * 4 + 1] = v;
    sheet.rgba[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(v + 8);
    sheet.rgba[static_cast<size_t>(i) * 4 + 3] = 255;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const int cx = static_cast<int>(i % perRow) * cellW, cy = static_cast<int>(i / perRow) * cell;
    const auto& t = cells[i];
    if (t.size() == 1) {
      const auto& s = *t[0].sprite;
      // Centres the enlarged picture: at scale 4 a 16-texel width leaves (160 - 64) / 2 = 48
      // pixels on each side.
      Blit(sheet, s, cx + (cellW - s.texture->width() * scale) / 2, cy + (cell - s.texture->height() * scale) / 2, scale);
    } else {
      // Empty, half and full side by side.
      for (size_t k = 0; k < t.size(); ++k) {
        const auto& s = *t[k].sprite;
        // Each state is centred in its own third of the cell; at scale 4 a third is 160 / 3 = 53
        // pixels, the remainder staying empty at the right.
        Blit(sheet, s, cx + static_cast<int>(k) * (cellW / 3) + (cellW / 3 - s.texture->width() * scale) / 2,
             cy + (cell - s.texture->height() * scale) / 2, scale);
      }
    }
  }
  if (!sheet.WritePng(argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu items\n", argv[1], cells.size());
  return 0;
}
