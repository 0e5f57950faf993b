// The deepest-layer record and the tutorial runtime, on the game's own wiring.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "tutorial/TutorialFixture.h"
#include "tutorial/ZQSevenProgress.h"

namespace {
using tuttest::TutorialTest;
using Override = WorldGeneration::OverrideSceneType;

TEST_F(TutorialTest, TheDeepestLayerRecordOnlyGrowsAndIgnoresTheFacility) {
  Boot(-1);
  ASSERT_EQ(eng::Engine::FindObjectsOfType<ZQSevenProgressTracker>().size(), 1u);
  ASSERT_EQ(eng::Engine::FindObjectsOfType<ZQSevenTutorialRuntime>().size(), 1u);
  ZQSevenProgressTracker::Install();  // a second install adds nothing
  ZQSevenTutorialRuntime::Install();
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQSevenProgressTracker>().size(), 1u);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQSevenTutorialRuntime>().size(), 1u);

  WorldGeneration& w = *WorldGeneration::world;
  ASSERT_EQ(w.biomeOverride, Override::Tutorial);
  // By the depth-plus-one rule in the table below, this depth would be stored as 8, so a missing
  // key shows that the Tutorial override keeps the tracker from writing.
  w.biomeDepth = 7;
  step(2);
  EXPECT_FALSE(ZQPrefs::HasKey(ZQSevenProgressTracker::kMaxLayerKey)) << "the facility's layer index counts for nothing";

  struct Case {
    int depth;
    int record;
  } cases[] = {{0, 0}, {1, 2}, {5, 6}, {2, 6}};  // 0: absent on the first layer
  w.biomeOverride = Override::None;
  // The rows run in order against one stored record, so their order matters: depth 5 stores 6,
  // then depth 2 would give 3 and leaves the 6 standing.
  for (const Case& c : cases) {
    w.biomeDepth = c.depth;
    step(2);
    EXPECT_EQ(ZQPrefs::GetInt(ZQSevenProgressTracker::kMaxLayerKey, 0), c.record) << "depth " << c.depth;
  }
  w.biomeOverride = Override::Debug;
  // Depth 9 would raise the record to 10 if it counted. It stays at the 6 left by the loop, so
  // Debug is excluded just as Tutorial is.
  w.biomeDepth = 9;
  step(2);
  EXPECT_EQ(ZQPrefs::GetInt(ZQSevenProgressTracker::kMaxLayerKey, 0), 6);
}

TEST_F(TutorialTest, OnlyTheBasicCourseTellsTheFrontEndTheTutorialIsDone) {
  Boot(-1);
  // Course 1 has to come first: once course 0 has set the key to 1, this check for 0 could no
  // longer tell the two apart.
  TutorialHandler::CompleteTut(1);
  EXPECT_EQ(ZQPrefs::GetInt(ZQSevenTutorialRuntime::kBasicDoneKey), 0);
  TutorialHandler::CompleteTut(0);
  EXPECT_EQ(ZQPrefs::GetInt(ZQSevenTutorialRuntime::kBasicDoneKey), 1);
  EXPECT_EQ(ZQPrefs::GetInt("tutcomplete0"), 1);
}
}  // namespace
