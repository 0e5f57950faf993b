// The small generation stages: preprocess, background, borders and chip.
#include <algorithm>
#include <cmath>
#include <string>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "core/Utils.h"
#include "items/ItemLock.h"
#include "engine/render/Material.h"
#include "engine/sprite/SpriteLibrary.h"
#include "player/PlayerCamera.h"
#include "world/BlockPalette.h"
#include "world/FluidManager.h"
#include "world/TerrainIds.h"
#include "world/WorldGeneration.h"

namespace {
// GenerateBorderColumns thins the border by 0.125 per column, so a ninth column would practically
// never get a block.
constexpr int kBorderColumns = 8;
constexpr const char* kWallHoles = "Special/wallholes";
constexpr const char* kChipSite = "Structures/ChipSite";
}  // namespace

// Resets what the later stages build on: the player's place, the temperature curve, the chip
// height and the layer modifiers. The modifiers are left alone when a scene override is set.
eng::Routine WorldGeneration::WorldPreprocess() {
  SetLoadingText(kStagePreprocessing);
  // Yields once before the work, so the new loading text can be shown first.
  co_await GenerationFrame();
  if (Body* b = body(); b && b->gameObject()) b->transform().SetPosition(eng::Vector3{0, 0, 0});
  currentTempCurve = biomeDepth;
  chipHeight.reset();
  if (biomeOverride == OverrideSceneType::None) ResetLayerModifiers();
  if (PlayerCamera::main && PlayerCamera::main->backgroundSnow) PlayerCamera::main->backgroundSnow->SetActive(biomeDepth == 5);
  BuildRainMap();
  UpdateBiomePostProcess();
}

// Each pair is a picture path and a sorting offset. The offset does double duty:
// WorldCreateBackground treats 1 as the sign of a glowing picture, so a plain layer must not use
// it.
std::vector<std::pair<std::string, int>> WorldGeneration::BackgroundSprites() const {
  if (biomeOverride == OverrideSceneType::Tutorial) return {{"steelBackground", 0}};
  switch (biomeDepth) {
    case 0: return {{"rockBackground", 0}};
    case 1: return {{"soilBackground", 0}};
    case 2: return {{"sandBackground", 0}};
    case 3: return {{"wastelandBackground", 0}};
    case 4: return {{"grassBackground", 0}};
    case 5: return {{"iceBackground", 0}};
    case 6: return {{"fungalBackground", 0}};
    case 7: return {{"rockBackground", 0}};
    case 8: return {{"ventsBackground", 0}, {"ventsBackgroundGlow", 1}};
    case 9: return {{"wwmrBackground", 0}};
    case 10: return {{"crimsonback", 0}};
    case 11: return {{"steelBackground", 0}};
    default: return {};
  }
}

// The first match wins: the darker setting beats the graphics mode, and the platform limits only
// count with the new graphics.
eng::Color WorldGeneration::GetBackgroundColor() const {
  const auto& in = backgroundColorInputs;
  if (in.darkerBackground) return {0.2f, 0.2f, 0.2f, 1};
  if (!in.newGraphics) return {0.2f, 0.2f, 0.23f, 1};
  if (in.mobilePlatform || in.maliSafeLighting) return {0.28f, 0.28f, 0.3f, 1};
  return {0.5f, 0.5f, 0.5f, 1};
}

void WorldGeneration::CreateBackground(const std::string& path, eng::Vector2Int chunk, int sortOffset, bool glow) {
  eng::GameObject* parent = nullptr;
  // The second test is needed because the chunk may lie in the grid while its object has not been
  // created; the backdrop then gets no parent and is placed in world space.
  if (ChunkInGrid(chunk.x, chunk.y) && ChunkIndex(chunk.x, chunk.y) < chunkObjects.size())
    parent = chunkObjects[ChunkIndex(chunk.x, chunk.y)];
  eng::GameObject* go = eng::GameObject::Create("ChunkBack", parent);
  // The backdrop covers its chunk exactly: at the chunk's centre.
  if (parent) go->transform().SetLocalPosition(eng::Vector3{0, 0, 0});
  else go->transform().SetPosition(ChunkPosition(chunk.x, chunk.y));
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->drawMode = eng::SpriteDrawMode::Tiled;
  sr->size = eng::Vector2{static_cast<float>(CHUNKSIZE), static_cast<float>(CHUNKSIZE)};
  // Plain backdrops end up at -9999 and the glow at -9998, just above them and far behind the
  // rest.
  sr->sortingOrder = sortOffset - 9999;
  sr->color = GetBackgroundColor();
  // A sprite shipped under the path wins; else our procedural backdrop.
  sr->sprite = eng::SpriteLibrary::Exists(path) ? eng::SpriteLibrary::Load(path) : BlockPalette::Backdrop(path);
  // Both materials are made on first use and then shared by all the backdrops.
  if (!defaultMat) defaultMat = eng::Material::DefaultSprite();
  if (!glowMat) glowMat = std::make_shared<eng::Material>(kGlowShader);
  sr->SetSharedMaterial(glow ? glowMat : defaultMat);
  backgroundPaths.push_back(path + (glow ? " (glow)" : ""));
  backgrounds.push_back(go);
}

void WorldGeneration::UpdateAllBackgroundColors() {
  eng::Color c = GetBackgroundColor();
  for (eng::GameObject* go : backgrounds)
    if (go)
      if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->color = c;
}

eng::Routine WorldGeneration::WorldCreateBackground() {
  SetLoadingText(kStageBackground);
  co_await GenerationFrame();
  for (const auto& [path, sortOffset] : BackgroundSprites())
    for (uint32_t x = 0; x < chunkWidth; ++x)
      for (uint32_t y = 0; y < chunkHeight; ++y)
        CreateBackground(path, eng::Vector2Int{static_cast<int>(x), static_cast<int>(y)}, sortOffset, sortOffset == 1);

  if (biomeDepth == 0 && biomeOverride != OverrideSceneType::Tutorial) {
    // The loop rounds the share up: 16 chunks give 6.4 and therefore 7 holes.
    const float holes = 0.4f * static_cast<float>(chunkWidth * chunkHeight);
    const bool haveTemplate = eng::Templates::Exists(kWallHoles);
    if (!haveTemplate && holes > 0) eng::Log::Warning("[World] No template \"Special/wallholes\"; no wall holes placed");
    for (int k = 0; static_cast<float>(k) < holes; ++k) {
      // The four draws are made before the template check, so a missing template does not change
      // how many random numbers this loop itself takes.
      float x = eng::Random::Range(-static_cast<float>(halfWidth()), static_cast<float>(halfWidth()));
      float y = eng::Random::Range(-static_cast<float>(halfHeight()), static_cast<float>(halfHeight()));
      float angle = eng::Random::Range(0.0f, 1.0f) * 360.0f;
      float pitch = eng::Random::Range(0.8f, 1.2f);
      // Counts each planned hole, even when there is no template to place.
      ++wallHolesPlaced;
      if (!haveTemplate) continue;
      eng::Vector2Int cell = WorldToBlockPos(eng::Vector2{x, y});
      // The clamp covers positions on the far edge, where the division could give a chunk just
      // past the last one.
      int cx = std::clamp(cell.x / CHUNKSIZE, 0, std::max(static_cast<int>(chunkWidth) - 1, 0));
      int cy = std::clamp(cell.y / CHUNKSIZE, 0, std::max(static_cast<int>(chunkHeight) - 1, 0));
      eng::GameObject* parent =
          ChunkIndex(cx, cy) < chunkObjects.size() ? chunkObjects[ChunkIndex(cx, cy)] : nullptr;
      if (eng::GameObject* hole = eng::Templates::Instantiate(kWallHoles, eng::Vector3{x, y, 0}, angle)) {
        if (parent) hole->SetParent(parent, true);
        hole->SendMessage("SetPitch", pitch);
      }
    }
  }
}

// Frays the border inward from both sides. Needs a filled grid and returns on an empty one;
// without a fluid grid only the blocks are set.
void WorldGeneration::GenerateBorderColumns() {
  if (worldBlocks.empty()) return;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // The liquids are poured before the borders: a border cell keeps none.
  FluidManager* fluids = FluidManager::main && FluidManager::main->gridExists() ? FluidManager::main : nullptr;
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kBorderColumns && k < w; ++k) {
      // The right side mirrors the left: k = 0 is the outermost column on both.
      const int x = side == 0 ? k : w - 1 - k;
      for (int y = 0; y < h; ++y)
        if (eng::Random::Range(0.0f, 1.0f) > static_cast<float>(k) * 0.125f) {
          Cell(x, y) = block::kInfinirock;
          if (fluids && fluids->GetLiquid(x, y) != 0) fluids->SetLiquid(x, y, 0);
        }
    }
}

eng::Routine WorldGeneration::WorldGenerateWorldBorders() {
  SetLoadingText(kStageBorders);
  co_await GenerationFrame();
  GenerateBorderColumns();
}

// Picks the layer's chip, builds its site and lays the chip at the same spot. Layers without a
// case end early and leave the chip fields as they were.
eng::Routine WorldGeneration::WorldPlaceChip() {
  // A merc run goes on without drawing a number; otherwise about three runs in four stop here.
  if (!isMercRun && eng::Random::Range(0.0f, 1.0f) > 0.25f) co_return;
  const char* item = nullptr;
  switch (biomeDepth) {
    case 1: item = "regenerationchip"; break;
    case 2: item = "capacitorchip"; break;
    case 3: item = "swapchip"; break;
    case 4: item = "rejuvenationchip"; break;
    case 6: item = "aichip"; break;
    case 8: item = "kineticchip"; break;
    default: co_return;
  }
  // Keeps the chip away from the borders: a half width of 100 allows x from -66 to 66.
  const float hw = static_cast<float>(halfWidth()) * 0.66f, hh = static_cast<float>(halfHeight()) * 0.66f;
  float x = eng::Random::Range(-hw, hw);
  float y = eng::Random::Range(-hh, hh);
  // The cell and the item id are recorded before anything is created, so they are set even if the
  // item itself fails.
  chipSiteCell = WorldToBlockPos(eng::Vector2{x, y});
  chipItemId = item;
  // The site comes first, so that its blocks are in place before the chip is laid down. Without
  // the template the chip still appears, only without its surroundings.
  if (const StructureTemplate* site = StructureTemplates::Get(kChipSite))
    GenerateObjectAtPos(*chipSiteCell, *site, 0.75f, true);
  // The chip stays where it lies until the player takes it.
  if (eng::GameObject* go = Utils::Create(item, x, y, 0)) {
    go->AddComponent<ItemLock>();
    chip = go;
  } else {
    eng::Log::Warning(std::string("[World] The chip item \"") + item + "\" could not be created");
  }
  // Holds the whole position, not just a height, and stays empty outside merc runs because
  // WorldPreprocess cleared it.
  if (isMercRun) chipHeight = eng::Vector2{x, y};
  co_return;
}
