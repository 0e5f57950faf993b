// The menu's animated background: the cover rectangle, the pointer's followers,
// the character it shows and the blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQMenuBackgroundArt.h"
#include "port/frontend/MenuFixture.h"

namespace {

class MenuBackgroundTest : public menutest::MenuTest {};

TEST_F(MenuBackgroundTest, TheCoverRectangleCutsTheLongerSide) {
  const auto wide = ZQModernPreGenUI::CoverRect(16.f / 9, {2560, 1080});  // wider than 16:9: full width
  EXPECT_FLOAT_EQ(wide.width, 2560);
  EXPECT_FLOAT_EQ(wide.height, 1440);
  EXPECT_FLOAT_EQ(wide.y, -180);
  const auto tall = ZQModernPreGenUI::CoverRect(16.f / 9, {1080, 1080});  // narrower: full height
  EXPECT_FLOAT_EQ(tall.height, 1080);
  EXPECT_FLOAT_EQ(tall.width, 1920);
  EXPECT_FLOAT_EQ(tall.x, -420);
}

TEST_F(MenuBackgroundTest, ALongFrameMovesThePointersFollowersByATenthOfASecondsShare) {
  SetPref("skipintro", 1);
  Boot();
  PassWarning();
  ZQModernPreGenUI* m = ui();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->backgroundPicture, nullptr);  // the menu composes its picture
  // The pointer at the centre (where the menu reads it without a mouse); the app resumes after 5 s.
  m->parallaxFirst = {100, 50};
  m->parallaxLast = {0, 0};
  step(1, 5.0f);
  EXPECT_NEAR(m->parallaxFirst.x, 70.f, 1e-3f);
  EXPECT_NEAR(m->parallaxFirst.y, 35.f, 1e-3f);
  EXPECT_NEAR(m->parallaxLast.x, 70.f * 0.29f, 1e-3f);
}

TEST_F(MenuBackgroundTest, AChosenCharacterFadesInAndEachBlinksItsOwnWay) {
  SetPref("skipintro", 1);
  SetPref("lastchar", 7);  // out of range: the nearest character
  Boot();
  PassWarning();
  ZQModernPreGenUI* m = ui();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shownCharacter, 2);
  PreRunScript::characterSelected = 1;  // the menu's own choice changes
  step(1);
  EXPECT_EQ(m->shownCharacter, 1);
  EXPECT_EQ(m->previousCharacter, 2);
  EXPECT_LT(m->characterFade, 0.2f);
  step(20);
  EXPECT_FLOAT_EQ(m->characterFade, 1.f);
  // Blink faces by the time into the blink: half closed, closed, half closed; Dune half, then closed.
  const std::pair<float, int> others[] = {{0.5f, 0}, {-0.01f, 1}, {-0.07f, 2}, {-0.12f, 1}};
  for (const auto& [t, face] : others) {
    m->blinkTime = t;
    EXPECT_EQ(m->ExperimentFrame(1), face) << t;
    EXPECT_EQ(m->ExperimentFrame(0), 0) << "only the shown character blinks";
  }
  m->shownCharacter = 2;
  m->blinkTime = -0.05f;
  EXPECT_EQ(m->ExperimentFrame(2), 1);
  m->blinkTime = -0.08f;
  EXPECT_EQ(m->ExperimentFrame(2), 2);
}

TEST_F(MenuBackgroundTest, ThePictureIsComposedAgainOnlyWhenWhatItShowsChanges) {
  SetPref("skipintro", 1);
  Boot();
  PassWarning();
  ZQModernPreGenUI* m = ui();
  ASSERT_NE(m, nullptr);
  m->blinkTime = 100;
  step(1, 0.f);  // the clock stands: neither the drift nor the followers move
  ASSERT_NE(m->backgroundPicture, nullptr);
  const uint64_t still = m->backgroundPicture->version();
  step(5, 0.f);
  EXPECT_EQ(m->backgroundPicture->version(), still) << "the same picture is not composed again";
  const std::vector<uint8_t> before = m->backgroundPicture->pixels();
  m->parallaxFirst = m->parallaxLast = {m->parallaxLast.x + 200, m->parallaxLast.y};
  step(1, 0.f);
  EXPECT_NE(m->backgroundPicture->version(), still) << "the layers moved";
  EXPECT_NE(m->backgroundPicture->pixels(), before);
  const uint64_t moved = m->backgroundPicture->version();
  m->blinkTime = -0.07f;  // the eyes close
  step(1, 0.f);
  EXPECT_NE(m->backgroundPicture->version(), moved) << "the face changed";
}

TEST_F(MenuBackgroundTest, EveryLayerOfThePictureHasPixelsAndTheCharactersDiffer) {
  const menu_art::Set& art = menu_art::Get();
  for (const auto& l : art.scenery) EXPECT_FALSE(l.Empty());
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_NE(art.character[c][0].rgba, art.character[c][2].rgba) << "the eyes close";
    EXPECT_FALSE(art.shine[c].Empty());
  }
  EXPECT_NE(art.character[0][0].rgba, art.character[2][0].rgba);
}

}  // namespace
