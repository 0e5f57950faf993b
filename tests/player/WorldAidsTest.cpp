// The controller's world aids on the game scene's camera: the placement ghost,
// the sound-cannon arrow, the world's audio filters and the pointer picture.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerFixture.h"
#include "player/PointerPictures.h"

namespace {

class WorldAidsTest : public playertest::PlayerTest {};

TEST_F(WorldAidsTest, GhostShowsTheTargetCellOnlyForAPlaceableItem) {
  ASSERT_NE(pc->placeSquare, nullptr);
  step(1);
  EXPECT_FALSE(pc->placeSquare->enabled());
  Item* pack = SpawnItem("testblockpack");
  Item::GetItem("testblockpack").actualTags = {"placeable"};
  body->PickUpItem(pack, body->handSlot, true);
  const eng::Vector3 bp = body->transform().position();
  body->targetLookPos = {bp.x + 100, bp.y};
  step(1);
  body->targetLookPos = {bp.x + 100, bp.y};
  pc->HandleBlockPlaceGhost();
  ASSERT_TRUE(pc->placeSquare->enabled());
  const eng::Vector3 g = pc->placeSquare->transform().position();
  WorldGeneration* w = WorldGeneration::world;
  const eng::Vector2 cell = w->BlockToWorldPos(w->WorldToBlockPos({bp.x + 5, bp.y}));
  EXPECT_FLOAT_EQ(g.x, cell.x);  // five units ahead, on its cell
  EXPECT_FLOAT_EQ(g.y, cell.y);
  EXPECT_EQ(pc->placeSquare->color.a, body->canPlaceBlock() ? 0.3764706f : 1.0f);
}

TEST_F(WorldAidsTest, SoundCannonArrowPointsAtTheCannonWhileTheWarningLasts) {
  const eng::Vector3 bp = body->transform().position();
  pc->WarnSoundCannon({bp.x + 10, bp.y});  // straight to the right
  step(10);
  EXPECT_NEAR(pc->soundCannonWarn->transform().rotation(), 90, 0.5f);
  EXPECT_GT(pc->soundCannonWarn->color.a, 0.2f);
  step(6 * 60);
  EXPECT_LT(pc->soundCannonWarn->color.a, 0.02f);  // gone once the five seconds pass
}

TEST_F(WorldAidsTest, ThePointerShowsWhatIsUnderItPressedWhileAUseKeyIsHeldAndTheArrowAfterTheRun) {
  const auto& pictures = PointerPictures::All();
  ASSERT_EQ(pictures.size(), size_t(PointerPictures::kCount));
  step(120);  // the camera settles on the body
  const eng::Vector3 bp = body->transform().position();
  const eng::Vector3 s = pc->GetComponent<eng::Camera>()->WorldToScreenPoint(bp);
  in().SetMousePosition({s.x, s.y});
  step(2);
  ASSERT_EQ(pc->cursor, 4);  // the player is clickable
  EXPECT_EQ(eng::Cursor::picture(), pictures[4]);
  EXPECT_EQ(eng::Cursor::hotspot().x, 0);
  const int handed = eng::Cursor::changes();
  step(3);
  EXPECT_EQ(eng::Cursor::changes(), handed);  // an unchanged picture is not handed over again
  in().PressMouseButton(1);                    // the "iteminteract" bind
  step(1);
  EXPECT_EQ(pc->cursor, 4 + PointerPictures::kPressedOffset);
  EXPECT_EQ(eng::Cursor::picture(), pictures[10]);
  in().ReleaseMouseButton(1);  // the press opened the inventory ring under the pointer
  step(1);
  ASSERT_LT(pc->cursor, PointerPictures::kPressedOffset);
  EXPECT_EQ(eng::Cursor::picture(), pictures[size_t(pc->cursor)]);
  eng::Engine::Destroy(pc->gameObject());
  pc = nullptr;
  step(1);
  EXPECT_EQ(eng::Cursor::picture(), nullptr);
}

TEST_F(WorldAidsTest, HearingConsciousnessAndWaterLowerTheWorldCutoff) {
  struct Case {
    float consciousness, hearingLoss, brainHealth;
    bool inWater;
    float cutoff;
  };
  for (const Case& c : {Case{29, 0, 100, false, 0.09f * 21950 + 50}, Case{100, 0, 100, false, 22000},
                        Case{100, 0, 100, true, 0.1f * 21950 + 50}, Case{29, 0, 100, true, 0.09f * 21950 + 50},
                        Case{100, 50, 100, false, 0.25f * 21950 + 50}}) {
    body->consciousness = c.consciousness;
    body->hearingLoss = c.hearingLoss;
    body->brainHealth = c.brainHealth;
    body->inWater = c.inWater;
    EXPECT_NEAR(PlayerCamera::SoundCutoff(*body), c.cutoff, 0.5f) << c.consciousness << " " << c.inWater;
  }
  body->consciousness = 100;
  body->hearingLoss = 0;
  body->inWater = false;
  step(30);
  ASSERT_NE(pc->windSource, nullptr);
  EXPECT_FLOAT_EQ(pc->windSource->volume, 0);  // walking pace is below the wind's threshold
  // The body senses its own water each frame: the loop is driven here directly.
  for (int i = 0; i < 120; ++i) {
    body->inWater = true;
    pc->HandleAmbientSound();
  }
  EXPECT_GT(pc->underWaterSource->volume, 0.9f);
}

}  // namespace
