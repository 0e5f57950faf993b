// One seed, one layer: the first layer of a run is built in the game scene, as
// the game boots it, once at an even 60 Hz and once at uneven real frame times
// (so bodies, physics steps, sounds and the rest of the scene draw from the
// global generator a different number of times meanwhile); both builds must
// give the same grid and the same population.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/gui/GuiSystem.h"
#include "engine/ui/UiSystem.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "player/PlayerScreensInstaller.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/touch/TouchInstallers.h"
#include "support/EngineFixture.h"
#include "world/LayerRandom.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace {

class LayerDeterminismTest : public test::EngineTest {
 protected:
  struct Layer {
    uint64_t grid = 0;
    std::optional<eng::Vector2Int> chip;
    std::map<std::string, int> structures;
    std::vector<std::pair<std::string, eng::Vector2>> population;  // every place, in order
    int frames = 0;
  };

  // Boots the game scene with the game's installers and steps it with the
  // given frame times until the layer is built.
  // `drawnBefore` numbers are drawn after seeding, as a menu shown for a
  // while would draw them.
  Layer Build(uint32_t seed, const std::vector<float>& frameTimes, int drawnBefore = 0) {
    restartEngine();
    engine().AddOwnedSystem<eng::GuiSystem>();
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    RegisterRuntimeInstallers();
    RegisterMinigameInstallers();
    RegisterPlayerScreens();
    RegisterTouchInstallers();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
    });
    eng::Random::InitState(seed);
    for (int i = 0; i < drawnBefore; ++i) eng::Random::value();
    engine().Boot(WorldGeneration::kGameScene);
    Layer out;
    for (; out.frames < 3000; ++out.frames) {
      WorldGeneration* w = WorldGeneration::world;
      if (w && w->worldExists() && !w->generatingWorld && w->zqLoadingProgress >= 1) break;
      step(1, frameTimes[static_cast<size_t>(out.frames) % frameTimes.size()]);
    }
    WorldGeneration* w = WorldGeneration::world;
    EXPECT_TRUE(w && w->worldExists() && !w->generatingWorld) << "the layer was not built";
    EXPECT_TRUE(PlayerCamera::main && PlayerCamera::main->body) << "the scene has no player";
    if (!w) return out;
    EXPECT_TRUE(w->generationError.empty()) << w->generationError;
    out.grid = w->GridHash();
    out.chip = w->chipSiteCell;
    out.structures = w->structurePlacements;
    for (const auto& site : w->entitySiteList) out.population.emplace_back(site.templ, site.position);
    return out;
  }
};

TEST_F(LayerDeterminismTest, TheSameSeedBuildsTheSameLayerWhateverTheFramePacing) {
  const Layer even = Build(7, {1.0f / 60.0f});
  // Short and long frames: from none to several physics steps per frame.
  const Layer uneven = Build(7, {0.004f, 0.1f, 1.0f / 60.0f, 0.047f, 0.011f, 0.25f, 0.033f}, 37);
  EXPECT_NE(even.frames, 0);
  EXPECT_EQ(even.grid, uneven.grid);
  EXPECT_EQ(even.chip, uneven.chip);
  EXPECT_EQ(even.structures, uneven.structures);
  // The population too: the same places for the same templates, in the same order.
  EXPECT_GT(even.population.size(), 100u);
  EXPECT_EQ(even.population, uneven.population);
  // Another seed is another layer, so the grid is not the same for any seed.
  EXPECT_NE(Build(8, {1.0f / 60.0f}).grid, even.grid);
}

// The build's stream and the others' stream each go on as if the other did not
// draw at all, however the build's waits fall; the run seed depends on the
// seed alone.
TEST_F(LayerDeterminismTest, TheBuildAndTheOthersKeepTheirOwnStreams) {
  eng::Random::InitState(99);
  eng::RandomGenerator others = eng::Random::global();
  eng::RandomGenerator layer(LayerRandom::LayerSeed(5, 2, 0));
  LayerRandom r;
  r.Begin(LayerRandom::LayerSeed(5, 2, 0));
  for (int frame = 0; frame < 6; ++frame) {
    for (int i = 0; i <= frame; ++i) ASSERT_EQ(eng::Random::global().NextUInt(), layer.NextUInt());
    r.Suspend();
    for (int i = 0; i < 3 * frame % 4; ++i) ASSERT_EQ(eng::Random::global().NextUInt(), others.NextUInt());
    r.Resume();
  }
  r.End();
  EXPECT_EQ(eng::Random::global().NextUInt(), others.NextUInt());
  // Run seeds: the same after a new seeding however much was drawn, and a
  // new one for each run in between.
  eng::Random::InitState(7);
  const uint32_t first = eng::Random::global().DeriveSeed();
  EXPECT_NE(eng::Random::global().DeriveSeed(), first);
  eng::Random::InitState(7);
  for (int i = 0; i < 50; ++i) eng::Random::value();
  EXPECT_EQ(eng::Random::global().DeriveSeed(), first);
  // Layers and loops of one run, and runs, get their own seeds.
  EXPECT_NE(LayerRandom::LayerSeed(5, 0, 0), LayerRandom::LayerSeed(5, 1, 0));
  EXPECT_NE(LayerRandom::LayerSeed(5, 0, 0), LayerRandom::LayerSeed(5, 0, 1));
  EXPECT_NE(LayerRandom::LayerSeed(5, 0, 0), LayerRandom::LayerSeed(6, 0, 0));
}

}  // namespace
