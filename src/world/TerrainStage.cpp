// The terrain stage: fills the grid of the current layer, then runs the
// structure stage and places the liquids.
#include <memory>
#include <vector>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "world/LayerTerrain.h"
#include "world/TerrainCrystalMine.h"
#include "world/TerrainIds.h"
#include "world/TutorialTerrain.h"
#include "world/WorldGeneration.h"

namespace {
// Columns generated per frame, so the loading screen keeps drawing.
constexpr int kColumnsPerFrame = 101;
}  // namespace

// Debug, tutorial and layer 11 fill the grid in their own way and return early, before the
// structure and liquid calls at the end. The other layers build a LayerTerrain, run its columns
// from left to right, and then finish in an order that depends on the layer.
eng::Routine WorldGeneration::WorldGenerateTerrain() {
  SetLoadingText(kStageTerrain);
  ZQSetLoadingProgress(0.28f, kStageTerrain, false);
  co_await GenerationFrame();
  int tileCounter = 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  if (biomeOverride == OverrideSceneType::Debug) {
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h && y < static_cast<int>(halfHeight()); ++y) Cell(x, y) = block::kLightRock;
      if (++tileCounter >= kColumnsPerFrame) {
        tileCounter = 0;
        co_await GenerationFrame();
      }
    }
    co_return;
  }

  if (biomeOverride == OverrideSceneType::Tutorial) {
    const eng::json& data = eng::Templates::Data(kTutorialStructureTemplate);
    // The throw needs both sources to fail: no such template, and data that is empty or not an
    // object.
    if (!eng::Templates::Exists(kTutorialStructureTemplate) && (!data.is_object() || data.empty()))
      throw std::logic_error("Special/TutorialStructure could not be loaded.");
    const eng::json* tm = nullptr;
    if (data.contains("children") && data["children"].contains(kTutorialChild) &&
        data["children"][kTutorialChild].contains("tilemap"))
      tm = &data["children"][kTutorialChild]["tilemap"];
    TutorialTilemap map;
    std::string err;
    // When a level of the JSON path is absent, tm stays null and the parse is skipped; err is then
    // empty, so the exception comes without a logged warning.
    if (!tm || !TutorialTilemap::FromJson(*tm, &map, &err)) {
      if (!err.empty()) eng::Log::Warning("[Tutorial] " + err);
      throw std::logic_error("TutorialStructure/Tutorial is missing its Tilemap.");
    }
    TraceTutorialGeneration("terrain bounds " + map.BoundsText() + ", world " + std::to_string(width) + "x" +
                            std::to_string(height));
    // The map lives in this coroutine's frame, which outlasts the awaited routine, so passing its
    // address is valid across the frames in between. The offset puts tile (0, 0) at the middle of
    // the grid.
    co_await PopulateNativeTutorialTerrain(eng::Vector2Int{static_cast<int>(halfWidth()), static_cast<int>(halfHeight())},
                                           &map);
    TraceTutorialGeneration("placing tutorial structure entities");
    // The facility's objects (controller, claw, speaker, turrets, door) come with the template.
    if (eng::Templates::Exists(kTutorialStructureTemplate)) eng::Templates::Instantiate(kTutorialStructureTemplate);
    TraceTutorialGeneration("tutorial structure entities placed");
    co_return;
  }

  if (biomeDepth == 11) {
    if (!GenerateEndLabTerrain(true)) throw std::logic_error("Special/EndLab could not be loaded.");
    co_return;
  }
  std::unique_ptr<LayerTerrain> terrain = LayerTerrain::Make(*this, biomeDepth);
  if (!terrain) co_return;  // beyond the last layer the grid stays air
  for (int x = 0; x < w; ++x) {
    // Columns may draw from the global random stream as they go, so changing their order changes
    // the terrain a seed gives.
    terrain->Column(x);
    if (++tileCounter >= kColumnsPerFrame) {
      tileCounter = 0;
      co_await GenerationFrame();
    }
  }
  switch (biomeDepth) {
    case 7: {
      // The cast is unchecked: it relies on LayerTerrain::Make returning a TerrainCrystalMine for
      // depth 7.
      auto& mine = static_cast<TerrainCrystalMine&>(*terrain);
      for (int i = 0; i < TerrainCrystalMine::kTunnels; ++i) {
        mine.DigTunnel();
        co_await GenerationFrame();
      }
      mine.PostPass();
      UpdateWorld();
      co_await WorldGenerateStructures();
      co_await GenerationFrame();
      UpdateWorld();
      // Crystals are finished after the structures and a second UpdateWorld, so this step works on
      // the grid as the structures left it.
      mine.FinishCrystals();
      break;  // no liquids
    }
    case 9:
      // The water goes in before the redraw and the structures.
      terrain->PostPass();
      co_await PlaceLayerLiquids();
      UpdateWorld();
      co_await WorldGenerateStructures();
      break;
    case 10:
      // Here the liquids go in before the post-pass, which therefore runs on a grid that has
      // already been poured; the default order pours last, after the structures.
      co_await PlaceLayerLiquids();
      terrain->PostPass();
      UpdateWorld();
      co_await WorldGenerateStructures();
      break;
    default:
      terrain->PostPass();
      UpdateWorld();
      co_await WorldGenerateStructures();
      co_await GenerationFrame();
      co_await PlaceLayerLiquids();
      break;
  }
}

// Looks up the layer's pours and hands them to PlaceLiquids one by one in table order, so on layer
// 10 the red sludge goes in before the water. With a scene override, or at a depth the table
// lacks, nothing is poured. The body has no suspension point of its own, so the whole placement
// runs within one frame.
eng::Routine WorldGeneration::PlaceLayerLiquids() {
  if (biomeOverride != OverrideSceneType::None) co_return;
  struct Pour {
    uint8_t kind;
    float perChunk;
    int maxFill;
  };
  // Kinds: 1 water, 2 lumalgae, 3 oil, 6 magma, 7 red sludge.
  std::vector<Pour> pours;
  switch (biomeDepth) {
    case 0: pours = {{1, 128, 32}}; break;
    case 1: pours = {{1, 10, 400}, {2, 18, 128}}; break;
    case 2: case 3: pours = {{1, 50, 26}, {3, 15, 128}}; break;
    case 4: pours = {{1, 30, 128}, {2, 10, 50}}; break;
    case 5: pours = {{1, 128, 32}}; break;
    case 6: pours = {{1, 25, 600}, {2, 20, 150}}; break;
    case 8: pours = {{6, 128, 50}}; break;
    case 9: pours = {{1, 100, 32}}; break;
    case 10: pours = {{7, 100, 48}, {1, 64, 32}}; break;
    default: break;
  }
  for (const Pour& p : pours) PlaceLiquids(p.perChunk, p.kind, p.maxFill);
  co_return;
}
