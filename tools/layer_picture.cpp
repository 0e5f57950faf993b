// Generates one layer headless and writes a picture of the whole grid, one
// pixel per cell (top row of the picture = top row of the layer), liquids
// drawn in the air cells that hold them.
//
//   layer_picture <layer 0-11 | tutorial | debug> <out.png> [seed] [chunk columns] [chunk rows] [--objects]
//
// --objects puts a player in the scene (so the place-player stage runs and
// builds the first layer's crash site), registers the world-object templates
// and marks the objects of the layer: destructible world objects yellow,
// items cyan, places of the population still waiting for their templates
// orange, the player's body a red cross. <out>-spawn.png shows the 160 x 100
// cells around the body at 8 pixels a cell (the pictures' own scale);
// <out>-startpod.png and <out>-lifepod.png show 48 x 30 cells around the start
// pod and around the first pod chest at 16 pixels a cell. These draw the sprites of
// items, world objects and the body over the unmarked grid.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "player/PlayerCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldGeneration.h"

namespace {
// Picture colours per block id (0xRRGGBB); ids without one are magenta.
uint32_t BlockColour(uint16_t id) {
  switch (id) {
    case 0: return 0x101014;   // air
    case 1: return 0x8a8580;   // light rock
    case 2: return 0x9c8a6e;   // gravel
    case 3: return 0x6f7a86;   // scrap pile
    case 4: return 0x7b6a4f;   // trash pile
    case 5: return 0xb8b8b0;   // concrete tile
    case 6: return 0x5d6f80;   // steel tile
    case 7: return 0x9fd8e8;   // glass
    case 10: return 0x4a5560;  // heat-resistant alloy
    case 11: return 0xa0622d;  // wood
    case 12: return 0xe3cf8c;  // sand
    case 13: return 0xc9a86a;  // sandstone
    case 14: return 0x2c2a33;  // border rock
    case 15: return 0xb06e4b;  // clay
    case 16: return 0x5e4028;  // soil
    case 17: return 0x6c6670;  // granite
    case 18: return 0xeeeef0;  // marble
    case 19: return 0xd4ccb0;  // limestone
    case 20: return 0x9e3d2e;  // bricks
    case 21: return 0x8c8c50;  // scaffolding
    case 22: return 0x6bbf3a;  // toxirock
    case 23: return 0x4f9a3a;  // grass
    case 24: return 0x6b4420;  // log
    case 25: return 0x3f8f2f;  // leaves
    case 26: return 0xf0f4f8;  // snow
    case 27: return 0x9ccfee;  // ice
    case 28: return 0xc8e8f8;  // thin ice
    case 29: return 0xdde6ee;  // powder snow
    case 30: return 0x4b4a52;  // heavy rock
    case 31: return 0x9a5fb0;  // fungus
    case 32: return 0xcbb8a0;  // mushroom body
    case 33: return 0xb0433a;  // mushroom cap
    case 34: return 0xd0762e;  // copper
    case 35: return 0x3a3a6a;  // ilmenite
    case 36: return 0xc0502a;  // heated rock
    case 37: return 0x2a1f3a;  // obsidian
    case 38: return 0x5a5a48;  // gabbro
    case 39: return 0xe8901c;  // mantle
    case 40: return 0xb02838;  // crimson grass
    case 41: return 0xe07ab0;  // mush
    case 42: return 0x3c4650;  // indestructible alloy
    default: return 0xff00ff;
  }
}
uint32_t LiquidColour(uint8_t kind) {
  switch (kind) {
    case 1: return 0x2f6fd0;  // water
    case 2: return 0x40e0b0;  // lumalgae
    case 3: return 0x3a2a1a;  // oil
    case 6: return 0xff6010;  // magma
    default: return 0xa02040;
  }
}
}  // namespace

int main(int argc, char** argv) {
  bool objects = false;
  if (argc > 3 && std::string(argv[argc - 1]) == "--objects") {
    objects = true;
    --argc;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <layer 0-11 | tutorial | debug> <out.png> [seed] [chunk columns] [chunk rows] [--objects]\n", argv[0]);
    return 2;
  }
  const std::string which = argv[1];
  const std::filesystem::path out = argv[2];
  const unsigned long seed = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1;
  const int cw = argc > 4 ? std::atoi(argv[4]) : 16;
  const int ch = argc > 5 ? std::atoi(argv[5]) : 8;
  if (cw < 1 || ch < 1 || cw > 64 || ch > 64) {
    std::fprintf(stderr, "chunk counts must be 1 to 64\n");
    return 2;
  }

  auto dataDir = std::filesystem::temp_directory_path() / "vessrin-layer-picture";
  std::filesystem::create_directories(dataDir);
  eng::EngineConfig cfg;
  cfg.dataDir = dataDir;
  cfg.headless = true;
  cfg.seed = static_cast<uint32_t>(seed);
  cfg.seedSet = true;
  eng::Engine engine(cfg);
  eng::Templates::LoadDataFolder();
  eng::Random::InitState(static_cast<uint32_t>(seed));

  Body* body = nullptr;
  if (objects) {
    WorldObjectTemplates::RegisterAll();
    ItemTemplates::RegisterAll();
    auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0, {0, 0});
    cam->body = body;
  }
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  w->chunkWidth = static_cast<uint32_t>(cw);
  w->chunkHeight = static_cast<uint32_t>(ch);
  if (which == "tutorial") w->biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
  else if (which == "debug") w->biomeOverride = WorldGeneration::OverrideSceneType::Debug;
  else w->debugStartDepth = std::atoi(which.c_str());

  for (int frame = 0; frame < 100000; ++frame) {
    engine.Step(1.0f / 60.0f);
    if (frame > 2 && !w->generatingWorld && !w->instantiatingWorld &&
        (w->zqLoadingProgress >= 1 || !w->generationError.empty()))
      break;
  }
  if (!w->generationError.empty()) {
    std::fprintf(stderr, "generation failed: %s\n", w->generationError.c_str());
    return 1;
  }

  eng::Image img;
  img.width = static_cast<int>(w->width);
  img.height = static_cast<int>(w->height);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t c = BlockColour(w->Cell(x, y));
      if (FluidManager::main && w->Cell(x, y) == 0)
        if (uint8_t liquid = FluidManager::main->GetLiquid(x, y)) c = LiquidColour(liquid);
      uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = 255;
    }
  const eng::Image plain = img;
  if (objects) {
    auto mark = [&](eng::Vector2 pos, uint32_t c, int r, bool cross) {
      eng::Vector2Int cell = w->WorldToBlockPos(pos);
      for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
          if (cross && dx != 0 && dy != 0) continue;
          int x = cell.x + dx, y = cell.y + dy;
          if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
          uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
          p[0] = static_cast<uint8_t>(c >> 16);
          p[1] = static_cast<uint8_t>(c >> 8);
          p[2] = static_cast<uint8_t>(c);
        }
    };
    // Places of the population whose templates do not exist yet: orange.
    size_t waiting = 0;
    for (const auto& site : w->entitySiteList)
      if (!site.placed) {
        mark(site.position, 0xff8a00, 1, false);
        ++waiting;
      }
    std::printf("%zu population places still waiting for their templates\n", waiting);
    size_t buildings = 0, items = 0;
    for (auto* b : eng::Engine::FindObjectsOfType<BuildingEntity>()) {
      mark(b->transform().position(), 0xffd020, 1, false);
      ++buildings;
    }
    for (auto* it : eng::Engine::FindObjectsOfType<Item>()) {
      mark(it->transform().position(), 0x20e0ff, 1, false);
      ++items;
    }
    if (body) {
      eng::Vector2 bp = body->transform().position();
      mark(bp, 0xff2020, 6, true);
      std::printf("body at (%.1f, %.1f), cell (%d, %d)\n", bp.x, bp.y, w->WorldToBlockPos(bp).x,
                  w->WorldToBlockPos(bp).y);
    }
    std::printf("%zu world objects, %zu items\n", buildings, items);
    for (auto& [path, n] : w->structurePlacements) std::printf("  %s: %d\n", path.c_str(), n);
    // The population: where each template's rows found a place, and how many were made.
    for (auto& [path, n] : w->entitySites) {
      auto it = w->entityPlacements.find(path);
      std::printf("  population %s: %d (%d placed)\n", path.c_str(), n, it == w->entityPlacements.end() ? 0 : it->second);
    }
  }
  if (!img.WritePng(out)) {
    std::fprintf(stderr, "could not write %s\n", out.string().c_str());
    return 1;
  }
  std::printf("%s: %ux%u, grid hash %016llx\n", out.string().c_str(), w->width, w->height,
              static_cast<unsigned long long>(w->GridHash()));
  if (objects && body) {
    // Enlarged views at the pictures' own scale (8 pixels a cell), drawn from
    // the unmarked grid with every sprite of the scene on top: items, world
    // objects and the body's limbs.
    std::vector<eng::SpriteRenderer*> sprites = eng::Engine::FindObjectsOfType<eng::SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const eng::SpriteRenderer* x, const eng::SpriteRenderer* y) { return x->sortingOrder < y->sortingOrder; });
    auto writeCrop = [&](eng::Vector2Int centre, int kW, int kH, int kScale, const std::string& suffix, const char* what) {
      int x0 = centre.x - kW / 2, top = centre.y + kH / 2;  // grid row shown in the picture's first row
      eng::Image crop;
      crop.width = kW * kScale;
      crop.height = kH * kScale;
      crop.rgba.assign(static_cast<size_t>(crop.width) * crop.height * 4, 0);
      for (int py = 0; py < crop.height; ++py)
        for (int px = 0; px < crop.width; ++px) {
          int gx = x0 + px / kScale, gy = top - py / kScale;
          uint8_t* d = &crop.rgba[(static_cast<size_t>(py) * crop.width + px) * 4];
          d[3] = 255;
          if (gx < 0 || gy < 0 || gx >= plain.width || gy >= plain.height) continue;  // outside the grid: black
          const uint8_t* src = &plain.rgba[(static_cast<size_t>(plain.height - 1 - gy) * plain.width + gx) * 4];
          d[0] = src[0];
          d[1] = src[1];
          d[2] = src[2];
        }
      const float left = static_cast<float>(x0) - static_cast<float>(w->halfWidth());
      const float topY = static_cast<float>(top + 1) - static_cast<float>(w->halfHeight());
      for (const eng::SpriteRenderer* sr : sprites) {
        if (!sr->enabled() || !sr->gameObject()->activeInHierarchy() || !sr->sprite || !sr->sprite->texture) continue;
        const eng::Sprite& sp = *sr->sprite;
        const auto& px = sp.texture->pixels();
        const int tw = sp.texture->width();
        const eng::Vector3 pos = sr->transform().position();
        const eng::Vector2 size = sp.size();
        const float sl = pos.x - sp.pivot.x * size.x, st = pos.y + (1 - sp.pivot.y) * size.y;
        const int px0 = static_cast<int>((sl - left) * kScale), py0 = static_cast<int>((topY - st) * kScale);
        const int pw = static_cast<int>(size.x * kScale + 0.5f), ph = static_cast<int>(size.y * kScale + 0.5f);
        for (int y = 0; y < ph; ++y)
          for (int x = 0; x < pw; ++x) {
            int cx = px0 + x, cy = py0 + y;
            if (cx < 0 || cy < 0 || cx >= crop.width || cy >= crop.height) continue;
            int tx = static_cast<int>(sp.rect.x) + x * static_cast<int>(sp.rect.width) / std::max(pw, 1);
            int ty = static_cast<int>(sp.rect.y) + y * static_cast<int>(sp.rect.height) / std::max(ph, 1);
            if (sr->flipX) tx = static_cast<int>(sp.rect.x + sp.rect.width) - 1 - (tx - static_cast<int>(sp.rect.x));
            const uint8_t* t = &px[(static_cast<size_t>(ty) * tw + tx) * 4];
            const float a = t[3] / 255.0f * sr->color.a;
            if (a <= 0) continue;
            uint8_t* d = &crop.rgba[(static_cast<size_t>(cy) * crop.width + cx) * 4];
            const float tint[3] = {sr->color.r, sr->color.g, sr->color.b};
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(t[k] * tint[k] * a + d[k] * (1 - a));
          }
      }
      std::filesystem::path file = out;
      file.replace_filename(out.stem().string() + suffix + out.extension().string());
      if (!crop.WritePng(file)) {
        std::fprintf(stderr, "could not write %s\n", file.string().c_str());
        return false;
      }
      std::printf("%s: the cells around %s\n", file.string().c_str(), what);
      return true;
    };
    const eng::Vector2Int bodyCell = w->WorldToBlockPos(body->transform().position());
    if (!writeCrop(bodyCell, 160, 100, 8, "-spawn", "the body")) return 1;
    if (!writeCrop({bodyCell.x, bodyCell.y + 4}, 48, 30, 16, "-startpod", "the start pod, twice enlarged")) return 1;
    for (auto* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (b->gameObject()->name().rfind("lifepodchest", 0) == 0) {
        const eng::Vector2Int chest = w->WorldToBlockPos(b->transform().position());
        if (!writeCrop({chest.x, chest.y + 6}, 48, 30, 16, "-lifepod",
                       "a pod's chest, twice enlarged"))
          return 1;
        break;
      }
  }
  // A one-shot tool: the process ends here without tearing the scene down.
  std::fflush(stdout);
  std::_Exit(0);
}
