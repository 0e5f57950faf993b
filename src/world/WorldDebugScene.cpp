/*
 * Sets up a scene with a camera, a hand-drawn 2 by 2 chunk world and three pools of liquid.
 * RegisterScene hands Build to the engine, which calls it when the scene is loaded. The order
 * matters: the palette and chunks come before the cells, and the finished terrain before the fluid
 * grid and its fills.
 */
#include "world/WorldDebugScene.h"

#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/BlockPalette.h"
#include "world/FluidManager.h"
#include "world/LiquidLook.h"
#include "world/WorldGeneration.h"

namespace world_debug {

namespace {


void Build(eng::Scene&) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({0, -14, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->orthographicSize = 40;
  cam->backgroundColor = eng::Color(0.08f, 0.08f, 0.1f, 1);
  camGo->AddComponent<eng::AudioListener>();

  auto* worldGo = eng::GameObject::Create("WorldGeneration");
  auto* w = worldGo->AddComponent<WorldGeneration>();
  w->SetEnabled(false);  // no generation pipeline: the grid is drawn below
  w->chunkWidth = 2;
  w->chunkHeight = 2;
  w->mainCam = cam;
  w->tiles = BlockPalette::Build();
  w->InstantiateChunks();
  const int W = static_cast<int>(w->width), H = static_cast<int>(w->height);
  // Rolling ground with soil and grass, rock below, a border of infinirock.
  for (int x = 0; x < W; ++x) {
    // The two waves add at most 9 either way, so the surface stays between rows 51 and 69.
    int ground = 60 + static_cast<int>(6 * std::sin(x * 0.09f) + 3 * std::sin(x * 0.23f));
    for (int y = 0; y < H; ++y) {
      uint16_t id = 0;
      // For a ground of 60, rows up to 55 are rock, 56 to 59 soil and 60 grass; everything above
      // stays empty.
      if (y < ground - 4) id = 1;
      else if (y < ground) id = 16;
      else if (y == ground) id = 23;
      // Tested last so that the border overrides whatever the terrain put there.
      if (x == 0 || y == 0 || x == W - 1 || y == H - 1) id = BlockInfo::kInfinirock;
      w->Cell(x, y) = id;
    }
  }
  // Two basins dug into the rock and a glass window.
  for (int x = 30; x < 52; ++x)
    for (int y = 28; y < 40; ++y) w->Cell(x, y) = 0;
  for (int x = 74; x < 96; ++x)
    for (int y = 20; y < 34; ++y) w->Cell(x, y) = 0;
  // The pane splits the second basin into columns 74 to 84 and 86 to 95, which keeps the two
  // liquids poured below apart.
  for (int y = 20; y < 34; ++y) w->Cell(85, y) = BlockInfo::kGlass;
  w->UpdateWorld();
  w->UpdateChunkVisibility();

  auto* fluidGo = eng::GameObject::Create("FluidManager");
  auto* fm = fluidGo->AddComponent<FluidManager>();
  FluidManager::playerPositionSource = [] { return eng::Vector2{0, 0}; };
  // Starts at 1 because kind 0 stands for no liquid and needs no system.
  for (int k = 1; k < liquid::kKinds; ++k) fm->liquidSystems.push_back(liquid_look::MakeSystem(fluidGo, k));
  fm->ResetGrid();
  // Each fill starts in the top open row of its basin.
  fm->StartFill({40, 39}, liquid::kWater, 600);
  fm->StartFill({80, 33}, liquid::kLumalgae, 600);
  fm->StartFill({90, 33}, liquid::kOil, 600);
  fm->RenderFluids();
}

}  // namespace

void RegisterScene() {
  // The check makes repeated calls harmless.
  if (!eng::Engine::HasScene(kSceneName)) eng::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace world_debug
