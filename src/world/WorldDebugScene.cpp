#include "world/WorldDebugScene.h"

#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace world_debug {

namespace {

// Debug palette: one flat colour per block id with a darker rim (our own
// look for this scene only; the game's palette is content).
eng::Color BlockColor(int id) {
  switch (id) {
    case 1: return {0.45f, 0.42f, 0.40f};
    case 2: return {0.55f, 0.50f, 0.42f};
    case 14: return {0.18f, 0.16f, 0.16f};
    case 16: return {0.42f, 0.30f, 0.20f};
    case 23: return {0.30f, 0.62f, 0.25f};
    case 7: return {0.70f, 0.85f, 0.95f, 0.6f};
    default: {
      float h = static_cast<float>((id * 37) % 100) / 100.0f;
      return {0.35f + 0.4f * h, 0.35f + 0.3f * (1 - h), 0.4f, 1};
    }
  }
}

eng::SpritePtr TileSprite(eng::Color c) {
  auto tex = eng::Texture::Create(8, 8, c);
  tex->filterMode = eng::FilterMode::Point;
  eng::Color rim = c * 0.7f;
  rim.a = c.a;
  for (int i = 0; i < 8; ++i) {
    tex->SetPixel(i, 7, rim);
    tex->SetPixel(7, i, rim);
  }
  return eng::Sprite::FromTexture(tex, 8);
}

void Build(eng::Scene&) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0, -14, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->orthographicSize = 40;
  cam->backgroundColor = eng::Color(0.08f, 0.08f, 0.1f, 1);

  auto* worldGo = eng::GameObject::Create("WorldGeneration");
  auto* w = worldGo->AddComponent<WorldGeneration>();
  w->SetEnabled(false);  // no generation pipeline: the grid is drawn below
  w->chunkWidth = 2;
  w->chunkHeight = 2;
  w->mainCam = cam;
  w->tiles.assign(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    auto t = std::make_shared<eng::Tile>();
    t->name = BlockInfo::NameKey(static_cast<uint16_t>(id));
    t->sprite = TileSprite(BlockColor(id));
    w->tiles[static_cast<size_t>(id)] = t;
  }
  w->InstantiateChunks();
  const int W = static_cast<int>(w->width), H = static_cast<int>(w->height);
  // Rolling ground with soil and grass, rock below, a border of infinirock.
  for (int x = 0; x < W; ++x) {
    int ground = 60 + static_cast<int>(6 * std::sin(x * 0.09f) + 3 * std::sin(x * 0.23f));
    for (int y = 0; y < H; ++y) {
      uint16_t id = 0;
      if (y < ground - 4) id = 1;
      else if (y < ground) id = 16;
      else if (y == ground) id = 23;
      if (x == 0 || y == 0 || x == W - 1 || y == H - 1) id = BlockInfo::kInfinirock;
      w->Cell(x, y) = id;
    }
  }
  // Two basins dug into the rock and a glass window.
  for (int x = 30; x < 52; ++x)
    for (int y = 28; y < 40; ++y) w->Cell(x, y) = 0;
  for (int x = 74; x < 96; ++x)
    for (int y = 20; y < 34; ++y) w->Cell(x, y) = 0;
  for (int y = 20; y < 34; ++y) w->Cell(85, y) = BlockInfo::kGlass;
  w->UpdateWorld();
  w->UpdateChunkVisibility();

  auto* fluidGo = eng::GameObject::Create("FluidManager");
  auto* fm = fluidGo->AddComponent<FluidManager>();
  FluidManager::playerPositionSource = [] { return eng::Vector2{0, 0}; };
  const eng::Color colors[liquid::kKinds] = {
      eng::Color::clear(),          {0.25f, 0.5f, 0.95f, 0.8f}, {0.3f, 0.95f, 0.6f, 0.85f},
      {0.12f, 0.1f, 0.08f, 0.9f},   {0.8f, 0.55f, 0.2f, 0.85f}, {0.45f, 0.45f, 0.3f, 0.85f},
      {1.0f, 0.4f, 0.1f, 1},        {0.6f, 0.1f, 0.1f, 0.9f}};
  for (int k = 0; k < liquid::kKinds; ++k) fm->liquidColors[k] = colors[k];
  for (int k = 1; k < liquid::kKinds; ++k) {
    auto* go = eng::GameObject::Create("LiquidParticles" + std::to_string(k), fluidGo);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->emissionEnabled = false;
    ps->playOnAwake = false;
    ps->simulationSpace = eng::ParticleSimulationSpace::World;
    ps->maxParticles = 20000;
    ps->particleSprite = eng::Sprite::Solid(4, 4, colors[k], 4);
    ps->sortingOrder = 1001;
    fm->liquidSystems.push_back(ps);
  }
  fm->ResetGrid();
  fm->StartFill({40, 39}, liquid::kWater, 600);
  fm->StartFill({80, 33}, liquid::kLumalgae, 600);
  fm->StartFill({90, 33}, liquid::kOil, 600);
  fm->RenderFluids();
}

}  // namespace

void RegisterScene() {
  if (!eng::Engine::HasScene(kSceneName)) eng::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace world_debug
