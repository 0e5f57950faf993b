/*
 * Drives layer generation on a live test engine and checks the resulting grid, progress values,
 * log lines and scene objects. A test creates a layer component, sets its size and start depth
 * before the first frame, then steps frames until the pipeline reports full progress or an error.
 * Tests of a single stage let Start run once, stop the component's routines, allocate the grid by
 * hand and start just that stage. Run settings, preferences, templates and the current layer
 * pointer are shared outside the layer object, so tests set what they depend on and loops destroy
 * one layer before making the next.
 */
#include <gtest/gtest.h>

#include "body/BodyTemplate.h"
#include "body/FacialExpression.h"

#include "core/ZQPrefs.h"
#include "items/ItemTemplates.h"
#include "core/Settings.h"
#include "items/Item.h"
#include "items/ItemLock.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioClip.h"
#include "core/Sound.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "world/FluidManager.h"
#include "world/TerrainIds.h"
#include "world/TutorialTerrain.h"
#include "world/WorldGeneration.h"

namespace {

class GenerationTest : public test::EngineTest {
 protected:
  // The listener goes in after the base set-up has made the engine ready, and it captures this, so
  // TearDown removes it before the base class tears down.
  void SetUp() override {
    EngineTest::SetUp();
    logId_ = eng::Log::AddListener([this](const std::string& m, const std::string&, eng::LogType) {
      logs.push_back(m);
      // Pushed together with the message, so progressAtLog[i] is the progress at the moment
      // logs[i] was written; -1 marks a message logged while no layer existed.
      progressAtLog.push_back(WorldGeneration::world ? WorldGeneration::world->zqLoadingProgress : -1.0f);
    });
  }
  void TearDown() override {
    eng::Log::RemoveListener(logId_);
    EngineTest::TearDown();
  }
  // The layer component as the game scene creates it; Start runs on the first frame.
  WorldGeneration& MakeWorld(int depth, uint32_t cw, uint32_t ch) {
    // AddComponent already runs the creation step, which sets the current layer pointer and reads
    // the tutorial preference. The size and depth assigned afterwards still count because Start
    // reads them on the first frame, so callers must not step before this returns.
    auto* go = eng::GameObject::Create("WorldGeneration");
    auto* w = go->AddComponent<WorldGeneration>();
    w->chunkWidth = cw;
    w->chunkHeight = ch;
    w->debugStartDepth = depth;
    return *w;
  }
  // Steps frames until generation is over; records every progress value seen.
  std::vector<float> RunToEnd(WorldGeneration& w, int maxFrames = 2000) {
    // Holds only changes: a value equal to the one before it is dropped, so a stage that waits
    // many frames adds one entry. Steps between two frames are not seen.
    std::vector<float> seen;
    for (int i = 0; i < maxFrames; ++i) {
      step();
      if (seen.empty() || seen.back() != w.ZQLoadingProgress()) seen.push_back(w.ZQLoadingProgress());
      // The first three frames never end the loop, since the generating flags can still be false
      // before the pipeline is under way. A failed run stays below full progress, so a non-empty
      // error ends the wait as well.
      if (i > 2 && !w.generatingWorld && !w.instantiatingWorld && (w.zqLoadingProgress >= 1 || !w.generationError.empty())) {
        // The finish shows the layer a frame after its progress is full.
        step();
        step();
        break;
      }
    }
    return seen;
  }
  // rfind with position 0 can match only at the start of the line, which makes this a starts-with
  // test.
  int CountLogs(const std::string& prefix) const {
    return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Runs parallel to progressAtLog; both grow only in the listener, so an index is valid for
  // either.
  std::vector<std::string> logs;
  std::vector<float> progressAtLog;
  int logId_ = 0;
};

// Four by two chunks of 64 cells give the 256 x 128 grid. The four chunk columns share the first
// 0.12 of the progress, hence the steps 0.03, 0.06, 0.09 and 0.12.
TEST_F(GenerationTest, LayerStartDefaultsAndProgressSequence) {
  WorldGeneration& w = MakeWorld(0, 4, 2);
  // Created: normal run settings and one layer per temperature curve.
  EXPECT_EQ(WorldGeneration::world, &w);
  EXPECT_EQ(w.amountOfLayers, 12);
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("timelimit"), 60.0f);
  std::vector<float> seen = RunToEnd(w);
  // The time limit setting is in minutes and the layer keeps seconds: 60 x 60 = 3600. It is
  // checked after the run because creation alone does not promise it.
  EXPECT_FLOAT_EQ(w.maxTimePerLayer, 3600.0f);
  ASSERT_TRUE(w.generationError.empty()) << w.generationError;
  EXPECT_FALSE(w.generatingWorld);
  EXPECT_FLOAT_EQ(w.ZQLoadingProgress(), 1.0f);
  // A sorted list means that progress never moved backwards between two frames.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // One report per chunk column, then the fractions of the stages that wait a
  // frame (the tutorial test sees every stage's fraction).
  for (float p : {0.03f, 0.06f, 0.09f, 0.12f, 0.18f, 0.28f, 0.64f, 0.69f, 1.0f})
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](float s) { return std::fabs(s - p) < 1e-5f; })) << p;
  EXPECT_EQ(w.width, 256u);
  EXPECT_EQ(w.height, 128u);
  EXPECT_EQ(w.Cell(0, 5), block::kInfinirock);
  EXPECT_EQ(w.backgrounds.size(), 8u);
  EXPECT_EQ(w.wallHolesPlaced, 4);  // 0.4 x 8 chunks, rounded up
  EXPECT_EQ(w.ZQLoadingStage(), w.zqLoadingStageText);
  EXPECT_FALSE(w.ZQLoadingStage().empty());
}

// Progress only rises unless the last argument is true, yet the stage key changes even when the
// lower value is refused. Values above 1 are cut to 1, and an empty key keeps the one before.
TEST_F(GenerationTest, SetLoadingProgressRules) {
  WorldGeneration& w = MakeWorld(0, 1, 1);
  w.ZQSetLoadingProgress(0.64f, "gengeneratingborders", false);
  int rev = w.zqLoadingRevision;
  w.ZQSetLoadingProgress(0.5f, "genplacingplayer", false);
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.64f);
  EXPECT_EQ(w.zqLoadingStageKey, "genplacingplayer");
  // The revision counts calls and not changes of value, so a refused 0.5 still adds one and a
  // reader of the revision notices the new stage text.
  EXPECT_EQ(w.zqLoadingRevision, rev + 1);
  w.ZQSetLoadingProgress(0.5f, "genplacingplayer", true);
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.5f);
  w.ZQSetLoadingProgress(2, "", false);
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 1.0f);
  EXPECT_EQ(w.zqLoadingStageKey, "genplacingplayer");
  EXPECT_EQ(w.zqLoadingRevision, rev + 3);
  // A stage text of nothing but white space counts as missing, and the key is shown in its place.
  w.zqLoadingStageText = "  \t";
  EXPECT_EQ(w.ZQLoadingStage(), "genplacingplayer");
  w.ZQResetLoadingProgress("genclearingworld");
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.0f);
  // The reset moves the revision by two, from rev + 3 to rev + 5, while the calls above moved it
  // by one each.
  EXPECT_EQ(w.zqLoadingRevision, rev + 5);
}

TEST_F(GenerationTest, InstantiateWithoutGenerationAndDepthClamp) {
  WorldGeneration& w = MakeWorld(0, 3, 1);
  step();  // Start: the regular pipeline begins
  // Start has launched the full pipeline by now; without this stop, it would run beside the
  // routine started below and move the same progress and flags.
  w.StopAllRoutines();
  w.biomeDepth = w.amountOfLayers;
  w.StartRoutine(w.InstantiateWorld(false));
  // Checked with no step in between: a routine runs up to its first wait inside StartRoutine, so
  // depth 12 is already lowered to 11, the last of the twelve layers.
  EXPECT_EQ(w.biomeDepth, w.amountOfLayers - 1);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.12f);
  EXPECT_EQ(w.zqLoadingStageKey, "geninstantiatingchunks");
  // With false as its argument the routine ends after the chunks, so progress rests at 0.12 and no
  // generation follows.
  EXPECT_FALSE(w.generatingWorld);

  // No chunk columns: at once to 0.12.
  w.chunkWidth = 0;
  w.StartRoutine(w.InstantiateWorld(false));
  step(3);
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.12f);
}

TEST_F(GenerationTest, SameSeedSameLayerThroughThePipeline) {
  uint64_t hashes[2];
  for (int run = 0; run < 2; ++run) {
    // A fresh scene each run: the first layer's objects, still landing with
    // their sounds, would otherwise draw from the second run's numbers.
    if (run > 0) restartEngine();
    // Seeding comes after the restart and right before the layer is made, so both runs start
    // drawing from the same point. Seeding earlier would let the restart's own draws shift the
    // second layer.
    eng::Random::InitState(2024);
    WorldGeneration& w = MakeWorld(1, 4, 2);
    RunToEnd(w);
    hashes[run] = w.GridHash();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// A small authored facility: floor and walls, one explicit air cell.
eng::json FacilityData(const std::vector<std::string>& rows, int ox, int oy) {
  // Builds the nested shape the terrain loader reads: children, Tutorial, tilemap. A blank in a
  // row has no legend entry and leaves its cell alone, a dot writes air, and the question mark
  // names a tile absent from the block table, for the error case.
  return eng::json{{"children",
                    {{"Tutorial",
                      {{"tilemap",
                        {{"origin", {ox, oy}}, {"rows", rows}, {"legend", {{"#", "concretetile"}, {".", "specialNullTile"}, {"?", "unknowntile"}}}}}}}}}};
}

TEST_F(GenerationTest, TutorialFacilityCopiesItsTerrainAndTracesEveryStage) {
  SetGenerationTilePalette({});  // the block table's names
  eng::Templates::SetData(kTutorialStructureTemplate, FacilityData({"#  #", "#..#", "####"}, -2, -1));
  // Through the preference cache, as the menu sets it: the cache must see the reset.
  ZQPrefs::SetInt("tutorial", 1);
  WorldGeneration& w = MakeWorld(0, 2, 1);
  // The preference is used up while the component is being created, before any frame. Both the
  // cache and the stored value must read 0 afterwards, or the next layer would be a tutorial too.
  EXPECT_EQ(w.biomeOverride, WorldGeneration::OverrideSceneType::Tutorial);
  EXPECT_EQ(ZQPrefs::GetInt("tutorial"), 0);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("tutorial"), 0);
  RunToEnd(w);
  ASSERT_TRUE(w.generationError.empty()) << w.generationError;
  // Cell (0, 0) of the map is the world origin: grid cell (64, 32).
  EXPECT_EQ(w.Cell(62, 31), block::kConcreteTile);
  EXPECT_EQ(w.Cell(63, 32), block::kAir);  // explicit air
  EXPECT_EQ(w.Cell(62, 33), block::kConcreteTile);
  EXPECT_EQ(w.backgroundPaths, std::vector<std::string>(2, "steelBackground"));
  EXPECT_EQ(w.wallHolesPlaced, 0);
  // The count covers solid tiles only: 2 + 2 + 4 hash marks in the three rows make 8, and the two
  // explicit air cells are left out.
  EXPECT_EQ(CountLogs("[Tutorial] Placed 8 terrain cells."), 1);
  std::vector<std::string> tut;
  for (const auto& l : logs)
    if (l.rfind("[Tutorial] ", 0) == 0) tut.push_back(l);
  ASSERT_FALSE(tut.empty());
  EXPECT_EQ(tut.back(), "[Tutorial] complete");
  // Each stage is traced once, right after its progress was set.
  const std::pair<const char*, float> stages[] = {
      {"WorldPreprocess", 0.12f},  {"WorldCreateBackground", 0.18f}, {"WorldGenerateTerrain", 0.28f},
      {"WorldGenerateWorldBorders", 0.64f}, {"WorldPlaceChip", 0.69f}, {"WorldPlacePlayer", 0.76f},
      {"WorldPlaceEntities", 0.82f}, {"FinishWorldGeneration", 0.94f}, {"complete", 1.0f}};
  for (const auto& [name, progress] : stages) {
    // The stage names must not be prefixes of one another for this count to be 1, because
    // CountLogs compares beginnings. The loop below compares whole lines.
    EXPECT_EQ(CountLogs(std::string("[Tutorial] ") + name), 1) << name;
    for (size_t i = 0; i < logs.size(); ++i) {
      if (logs[i] == std::string("[Tutorial] ") + name) {
        EXPECT_NEAR(progressAtLog[i], progress, 1e-6f) << name;
      }
    }
  }
}

// Each case breaks the tutorial at a different point: no data, no tilemap, a tile name without a
// block, and a map starting at x = 500 beside a grid 128 cells wide. The exact error text must
// reach the layer, the loading text and the player's alert.
TEST_F(GenerationTest, FailingStageEndsGenerationCleanly) {
  struct Case {
    const char* name;
    eng::json data;
    std::string error;
  };
  const Case cases[] = {
      {"no template", eng::json(), "Special/TutorialStructure could not be loaded."},
      {"no tilemap", eng::json{{"children", {{"Tutorial", eng::json::object()}}}}, "TutorialStructure/Tutorial is missing its Tilemap."},
      {"unknown tile", FacilityData({"#?"}, 0, 0), "Tutorial tile missing from the world palette: unknowntile"},
      {"outside the grid", FacilityData({"##"}, 500, 0), "Tutorial terrain is empty within the world bounds: Position: (500, 0, 0), Size: (2, 1, 1)"},
  };
  SetGenerationTilePalette({});  // the block table's names
  auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The template is always overwritten, with an empty object standing for no data, so a case
    // cannot pick up the facility left by the one before.
    eng::Templates::SetData(kTutorialStructureTemplate, c.data.is_null() ? eng::json::object() : c.data);
    WorldGeneration& w = MakeWorld(0, 2, 1);
    // Set straight on the component after creation, so no preference is needed; Start has not run
    // yet and still sees it.
    w.biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
    RunToEnd(w, 400);
    EXPECT_EQ(w.generationError, c.error);
    EXPECT_FALSE(w.generatingWorld);  // not hung behind the loading screen
    EXPECT_NE(w.loadingText.find(c.error), std::string::npos);
    EXPECT_EQ(cam->alertText(), "Generation failed: " + c.error);  // the player is told
    EXPECT_LT(w.zqLoadingProgress, 0.64f);  // later stages did not run
    // The failed layer is removed and a frame stepped before the next case makes its own, so that
    // two layers do not share the scene.
    eng::Engine::Destroy(w.gameObject());
    step();
  }
}

TEST_F(GenerationTest, TutorialCopyClipsToTheGridAndReportsProgress) {
  SetGenerationTilePalette({});  // the block table's names
  WorldGeneration& w = MakeWorld(0, 1, 1);
  step();
  w.StopAllRoutines();
  // The stopped pipeline cannot be relied on to have made the grid, and the copy below writes into
  // it.
  w.AllocateGrid();
  // A map wider than the grid: 40 columns left of it give no report.
  TutorialTilemap map;
  std::string err;
  ASSERT_TRUE(TutorialTilemap::FromJson(FacilityData({std::string(50, '#') + "." + std::string(69, '#')}, -40, 0)["children"]["Tutorial"]["tilemap"], &map, &err)) << err;
  // Rock everywhere first, so a cell turned to air by the map can be told from a cell the copy
  // never touched.
  std::fill(w.worldBlocks.begin(), w.worldBlocks.end(), block::kLightRock);
  w.zqLoadingProgress = 0;
  // The row is 50 + 1 + 69 = 120 cells wide and starts at -40, so map column 40 falls on grid
  // column 0 and the dot at column 50 on grid column 10. Columns past grid column 63 are cut off.
  w.StartRoutine(w.PopulateNativeTutorialTerrain({0, 10}, &map));
  // Taken before any step, since StartRoutine has already run the copy up to its first report.
  std::vector<float> seen{w.zqLoadingProgress};
  for (int i = 0; i < 20; ++i) {
    step();
    seen.push_back(w.zqLoadingProgress);
  }
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.6f);
  EXPECT_EQ(w.Cell(0, 10), block::kConcreteTile);
  EXPECT_EQ(w.Cell(63, 10), block::kConcreteTile);
  EXPECT_EQ(w.Cell(10, 10), block::kAir);        // explicit air replaces the rock
  EXPECT_EQ(w.Cell(10, 11), block::kLightRock);  // outside the map's box: untouched
  // First report at x - min = 48, the first multiple of 16 inside the grid.
  EXPECT_NEAR(seen.front(), 0.28f + 48 * 0.32f / 120, 1e-5f);

  // Width 1: 0.28 at its only column, then 0.6.
  TutorialTilemap one;
  ASSERT_TRUE(TutorialTilemap::FromJson(FacilityData({"#"}, 0, 0)["children"]["Tutorial"]["tilemap"], &one, &err));
  w.zqLoadingProgress = 0;
  w.StartRoutine(w.PopulateNativeTutorialTerrain({5, 5}, &one));
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.28f);
  step(2);
  EXPECT_FLOAT_EQ(w.zqLoadingProgress, 0.6f);
}

TEST_F(GenerationTest, PaletteWithDuplicateTileIsRefused) {
  // A name must stand for one block id. Here "a" would be both 1 and 3, so the build throws
  // instead of picking one.
  EXPECT_THROW(BuildPaletteMap({"", "a", "b", "a"}), std::invalid_argument);
  auto m = BuildPaletteMap({"x", "a", "", "b"});
  EXPECT_EQ(m.count("x"), 0u);  // index 0 is air
  // Ids are positions in the list: the empty name at index 2 still takes up a place, so "b" is 3
  // and not 2.
  EXPECT_EQ(m.at("b"), 3);
}

}  // namespace

namespace {

class WorldStartTest : public GenerationTest {
 protected:
  // Gives the scene a camera with a full body, which the layer's Start looks up through
  // PlayerCamera::main. Call it before the first step of the layer.
  Body* MakePlayer() {
    auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    Body* body = BodyTemplate::CreateBody(0, {0, 0});  // the game's body, with its face
    cam->body = body;
    return body;
  }
};

// Start at depth 0 counts as a new run and applies the starting conditions; a start at depth 3
// must leave the same body as it was. Each check compares two booleans, so one line covers both
// depths.
TEST_F(WorldStartTest, FirstLayerSettingsOnlyOnAFreshRun) {
  for (int depth : {0, 3}) {
    SCOPED_TRACE(depth);
    ZQPrefs::SetInt("didbiopod", 1);
    Body* body = MakePlayer();
    body->skills.STR = body->skills.RES = body->skills.INT = 10;
    // The lookup is static and outlives the layer, so every pass rebuilds it from the preset
    // before switching on the two conditions under test.
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::GetPreset("normal").presetValues);
    WorldGeneration::runSettings["zeroskills"] = true;
    WorldGeneration::runSettings["blind"] = true;
    WorldGeneration& w = MakeWorld(depth, 1, 1);
    step();
    EXPECT_EQ(body->skills.STR == 0, depth == 0);
    EXPECT_EQ(body->bothEyesGone, depth == 0);
    ASSERT_NE(body->face, nullptr);
    EXPECT_EQ(body->face->eyeTimeHealed >= 500, depth == 0);
    EXPECT_EQ(w.canStartMercRun, depth == 0);
    eng::Engine::Destroy(w.gameObject());
    eng::Engine::Destroy(body->gameObject());
    eng::Engine::Destroy(PlayerCamera::main->gameObject());
    step();
  }
}

TEST_F(WorldStartTest, WorldSoundsGoThroughTheLayersMixerGroup) {
  eng::AudioClip::Register("Sounds/worldtick", eng::AudioClip::Create("worldtick", 0.2f));
  // Takes the last source in the engine's list as the one the preceding Play call made, so it must
  // be called right after that sound.
  auto last = [] { return eng::Engine::FindObjectsOfType<eng::AudioSource>().back(); };
  Sound::Play("worldtick", {0, 0});
  EXPECT_EQ(last()->outputAudioMixerGroup, nullptr);  // no layer yet
  WorldGeneration& w = MakeWorld(0, 1, 1);
  ASSERT_NE(w.soundMixerGroup, nullptr);
  EXPECT_EQ(w.soundMixerGroup->name(), "World");
  Sound::Play("worldtick", {0, 0});
  EXPECT_EQ(last()->outputAudioMixerGroup, w.soundMixerGroup);
  // With these explicit arguments the sound stays outside the layer's group, even while a layer
  // exists.
  Sound::Play("worldtick", {0, 0}, false, true, nullptr, 1, 1, false, true);
  EXPECT_EQ(last()->outputAudioMixerGroup, nullptr);
  eng::Engine::Destroy(w.gameObject());
  step();
  Sound::Play("worldtick", {0, 0});
  // Once the layer is gone, its group must no longer be handed to new sounds.
  EXPECT_EQ(last()->outputAudioMixerGroup, nullptr);
}

TEST_F(WorldStartTest, SkyCaveAudioAndADebugStartPastTheAscent) {
  Body* body = MakePlayer();
  body->brainHealth = 40;
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  // Still early enough, because Start reads the depth on the next step. Starting this deep gives
  // the player the cargo and full health, which a climb reached by play would not show here.
  w->debugStartDepth = 10;
  step();
  ASSERT_NE(w->caveAudio, nullptr);
  EXPECT_EQ(w->caveAudio->gameObject(), w->gameObject());
  ASSERT_NE(w->skyMaterial, nullptr);
  EXPECT_EQ(w->skyMaterial->GetColor("_TopColor"), w->skyColor);
  EXPECT_EQ(w->skyMaterial->GetFloat("_RainIntensity"), w->skyRainIntensity);
  EXPECT_TRUE(body->hasCargo);
  EXPECT_FLOAT_EQ(body->brainHealth, 100);  // healed whole
}

TEST_F(WorldStartTest, DepthReadOuts) {
  Body* body = MakePlayer();
  WorldGeneration& w = MakeWorld(0, 1, 8);
  // The sizes are written by hand and no frame is stepped, so the read-outs are checked as plain
  // arithmetic without generating a layer.
  w.width = 64;
  w.height = 512;
  body->transform().SetPosition(eng::Vector3{0, 246, 0});
  // The grid is centred on the origin, so its top is at 512 / 2 = 256 and a player at y = 246 is
  // 10 units down. One unit is 0.3 m, which makes 3 m.
  EXPECT_FLOAT_EQ(w.PlayerLayerDepthUnits(), 10.0f);
  EXPECT_FLOAT_EQ(w.PlayerLayerDepthMeters(), 3.0f);
  w.totalTraveled = 150;
  // The distance of earlier layers is added to the depth in this one: 150 + 3 = 153.
  EXPECT_FLOAT_EQ(w.PlayerTotalDepthMeters(), 153.0f);
  EXPECT_EQ(w.TotalDepthString(), "153m");
  Settings::Get<SettingDropdown>("units")->value = 1;  // imperial: 153 m is 502 feet
  EXPECT_EQ(w.TotalDepthString(), "502'");
  w.SetUnchipped(true);
  EXPECT_TRUE(WorldGeneration::lineOfSightEnabled());
}

}  // namespace

namespace {

TEST_F(GenerationTest, GameSceneLayerShowsLoadingScreenUntilReady) {
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::GetPreset("normal").presetValues);
  // Must be set before the layer generates, since the fluid manager takes the setting over from
  // there.
  WorldGeneration::runSettings["liquidpushing"] = false;
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  ASSERT_NE(w->loadingObject, nullptr);
  bool shownWhileGenerating = false;
  // Stops on finished generation or after 400 frames, and ignores the first three frames, when the
  // generating flag may not be set yet.
  for (int i = 0; i < 400 && !(i > 2 && !w->generatingWorld && w->zqLoadingProgress >= 1); ++i) {
    step();
    if (w->generatingWorld && w->loadingObject->activeSelf()) shownWhileGenerating = true;
  }
  step();  // the finish hides the loading screen a frame after the progress is full
  EXPECT_TRUE(shownWhileGenerating);
  EXPECT_FALSE(w->loadingObject->activeSelf());
  // The layer object's own defaults apply here: 16 x 8 chunks of 64 cells.
  EXPECT_EQ(w->width, 1024u);
  EXPECT_EQ(w->height, 512u);
  EXPECT_TRUE(w->worldExists());
  EXPECT_FALSE(FluidManager::main->liquidPushing);  // from the run setting
  // Layer 0's water settles in small closed pockets of air (the border
  // stage runs after the liquids and may wall some in).
  ASSERT_NE(FluidManager::main, nullptr);
  int water = 0;
  for (int x = 8; x < 1024 - 8; ++x)
    for (int y = 0; y < 512; ++y)
      if (FluidManager::main->GetLiquid(x, y) != 0) {
        ++water;
        // Settled water may stand only in air and in the amount 1. The assert leaves the test at
        // the first cell that breaks this, instead of reporting thousands.
        ASSERT_EQ(w->Cell(x, y), block::kAir);
        ASSERT_EQ(FluidManager::main->GetLiquid(x, y), 1);
      }
  EXPECT_GT(water, 0);
}

}  // namespace

namespace {

class EarlyStagesTest : public GenerationTest {
 protected:
  // A layer object whose own pipeline is stopped, with an all-air grid.
  WorldGeneration& Idle(int depth, uint32_t cw, uint32_t ch) {
    WorldGeneration& w = MakeWorld(depth, cw, ch);
    step();
    w.StopAllRoutines();
    // Set after the pipeline is stopped, so a stage sees exactly this depth, even 12, which
    // InstantiateWorld would lower to 11.
    w.biomeDepth = depth;
    w.AllocateGrid();
    return w;
  }
  void Run(WorldGeneration& w, eng::Routine r) {
    // The stage runs to its first wait at once and gets three frames for the rest, so use this
    // only for stages that finish within them.
    w.StartRoutine(std::move(r));
    step(3);
  }
};

// Wall holes number 0.4 per chunk, rounded up: 10 chunks give 4 and 3 chunks give 1.2, so 2. The
// tutorial has none, and neither do the deeper layers tried here.
TEST_F(EarlyStagesTest, BackgroundsPerLayerAndWallHoles) {
  struct Case {
    int depth;
    uint32_t cw, ch;
    bool tutorial;
    std::vector<std::string> perChunk;
    int holes;
  };
  const Case cases[] = {
      {0, 5, 2, false, {"rockBackground"}, 4},
      {0, 3, 1, false, {"rockBackground"}, 2},
      {0, 3, 1, true, {"steelBackground"}, 0},
      {8, 2, 1, false, {"ventsBackground", "ventsBackgroundGlow (glow)"}, 0},
      {5, 1, 1, false, {"iceBackground"}, 0},
      {12, 1, 1, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    WorldGeneration& w = Idle(c.depth, c.cw, c.ch);
    if (c.tutorial) w.biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
    Run(w, w.WorldCreateBackground());
    std::vector<std::string> expect;
    // Backdrops are listed kind by kind: with two chunks at depth 8, two plain ones come first and
    // then two glowing ones. That order is why front() is plain and back() glows below.
    for (const auto& p : c.perChunk) expect.insert(expect.end(), c.cw * c.ch, p);
    EXPECT_EQ(w.backgroundPaths, expect);
    EXPECT_EQ(w.wallHolesPlaced, c.holes);
    if (c.depth == 8) {
      // The glowing backdrop is drawn in front of the plain one.
      auto* plain = w.backgrounds.front()->GetComponent<eng::SpriteRenderer>();
      auto* glow = w.backgrounds.back()->GetComponent<eng::SpriteRenderer>();
      EXPECT_EQ(plain->sortingOrder, -9999);
      EXPECT_EQ(glow->sortingOrder, -9998);
      EXPECT_EQ(w.backgrounds.front()->parent(), w.chunkObjects[0]);
    }
    eng::Engine::Destroy(w.gameObject());
    step();
  }
}

// One chunk at depth 8 gets two sprites. The "(glow)" in the recorded path is only a label and is
// not part of the sprite's name; the material is what differs.
TEST_F(EarlyStagesTest, BackdropsAreSpritesWithTheirMaterial) {
  WorldGeneration& w = Idle(8, 1, 1);
  Run(w, w.WorldCreateBackground());
  ASSERT_EQ(w.backgrounds.size(), 2u);
  auto* plain = w.backgrounds.front()->GetComponent<eng::SpriteRenderer>();
  auto* glow = w.backgrounds.back()->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(plain->sprite && glow->sprite);
  EXPECT_EQ(plain->sprite->name, "ventsBackground");
  EXPECT_EQ(glow->sprite->name, "ventsBackgroundGlow");
  EXPECT_EQ(plain->sharedMaterial(), w.defaultMat);
  EXPECT_EQ(glow->sharedMaterial(), w.glowMat);
  EXPECT_EQ(glow->sharedMaterial()->shader()->name(), "ZQ/Glow");
}

TEST_F(EarlyStagesTest, BackgroundColourFollowsTheSettings) {
  WorldGeneration& w = Idle(0, 1, 1);
  Run(w, w.WorldCreateBackground());
  auto colour = [&] { return w.backgrounds.front()->GetComponent<eng::SpriteRenderer>()->color; };
  EXPECT_EQ(colour(), eng::Color(0.5f, 0.5f, 0.5f, 1));
  // Both switches are on, and the darker setting wins with 0.2. The mobile colour shows only once
  // that one is off.
  WorldGeneration::backgroundColorInputs.darkerBackground = true;
  WorldGeneration::backgroundColorInputs.mobilePlatform = true;
  // Recolours the backdrops already in the scene, so a changed setting needs no new layer.
  w.UpdateAllBackgroundColors();
  EXPECT_EQ(colour(), eng::Color(0.2f, 0.2f, 0.2f, 1));
  WorldGeneration::backgroundColorInputs.darkerBackground = false;
  w.UpdateAllBackgroundColors();
  EXPECT_EQ(colour(), eng::Color(0.28f, 0.28f, 0.3f, 1));
  // These inputs are static; putting the defaults back keeps the dark or mobile colours out of
  // later tests.
  WorldGeneration::backgroundColorInputs = {};
}

TEST_F(EarlyStagesTest, ChipOnlyOnItsLayers) {
  const std::pair<int, const char*> layers[] = {{0, ""}, {1, "regenerationchip"}, {2, "capacitorchip"}, {3, "swapchip"},
                                                {4, "rejuvenationchip"}, {5, ""}, {6, "aichip"}, {7, ""},
                                                {8, "kineticchip"}, {9, ""}, {10, ""}, {11, ""}};
  // The chips' item templates, as the app's installer registers them.
  for (const auto& [depth, item] : layers)
    if (*item) ItemTemplates::Register(item);
  // An empty item name marks a layer without a chip. There the id, the position and the object
  // must all stay empty together, as one without the others would mislead their readers.
  for (const auto& [depth, item] : layers) {
    SCOPED_TRACE(depth);
    WorldGeneration& w = Idle(depth, 4, 2);
    w.isMercRun = true;  // always a chip where the layer has one
    Run(w, w.WorldPlaceChip());
    EXPECT_EQ(w.chipItemId, item);
    EXPECT_EQ(w.chipHeight.has_value(), *item != 0);
    EXPECT_EQ(w.chip != nullptr, *item != 0);
    if (w.chip) {
      // The item lies locked in its steel alcove.
      EXPECT_NE(w.chip->GetComponent<ItemLock>(), nullptr);
      ASSERT_NE(w.chip->GetComponent<Item>(), nullptr);
      EXPECT_EQ(w.chip->GetComponent<Item>()->id, item);
      int steel = 0;
      // Scans 7 x 4 cells around the chip. At chance 0.75, about 15 of the 20 steel cells remain,
      // so a minimum of 8 leaves wide room for bad luck.
      for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -1; dy <= 2; ++dy)
          steel += w.GetBlock(eng::Vector2Int{w.chipSiteCell->x + dx, w.chipSiteCell->y + dy}) == block::kSteelTile;
      EXPECT_GE(steel, 8);  // 20 steel cells, each kept with chance 0.75
      EXPECT_EQ(w.GetBlock(*w.chipSiteCell), block::kAir);
    }
    if (w.chipHeight) {
      // Positions are measured from the grid's centre. The 256 x 128 grid reaches 128 and 64 from
      // it, so the chip stays within 84.48 across and 42.24 up or down, away from the borders.
      EXPECT_LE(std::fabs(w.chipHeight->x), 128 * 0.66f);
      EXPECT_LE(std::fabs(w.chipHeight->y), 64 * 0.66f);
    }
    eng::Engine::Destroy(w.gameObject());
    step();
  }
  // Templates are kept outside the layer, so those registered above are taken out again for the
  // tests that follow.
  for (const auto& [depth, item] : layers)
    if (*item) eng::Templates::Unregister(item);
}

}  // namespace
