// The loading picture while a layer is built in the real game scene: the first
// layer's falling pod with the walls rushing past, a later layer's climber in
// that layer's tint, and the loading overlay drawing the picture's parts.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"
#include "world/GameSceneFixture.h"
#include "world/LayerFinishPanel.h"
#include "world/LoadingPicture.h"

namespace {

class LoadingPictureTest : public worldtest::GameSceneTest {
 protected:
  eng::ui::Image* PartImage(int i) { return world().genRects.at(static_cast<size_t>(i))->GetComponent<eng::ui::Image>(); }
  bool Active(int i) { return world().genRects.at(static_cast<size_t>(i))->gameObject()->activeInHierarchy(); }
  bool Building() {
    WorldGeneration* w = WorldGeneration::world;
    return w && (w->generatingWorld || w->instantiatingWorld);
  }
};

TEST_F(LoadingPictureTest, ThePodFallsOnTheFirstLayerAndTheClimberDescendsTheNextInItsTint) {
  ZQPrefs::SetInt("didbasiccourse", 1);
  Boot(false);
  ASSERT_TRUE(StepUntil([&] { return Building() && world().genTimePassed > 0.1f; }, 600));
  WorldGeneration& w = world();
  ASSERT_EQ(w.genRects.size(), static_cast<size_t>(loading_picture::kParts));
  ASSERT_EQ(w.podImages.size(), 6u);
  ASSERT_GE(w.layerGenerationImages.size(), 12u);
  ASSERT_GE(w.layerGenerationCharColors.size(), 12u);
  ASSERT_TRUE(w.loadingObject && w.loadingObject->activeSelf());
  for (int i = 0; i < loading_picture::kParts; ++i) {
    EXPECT_TRUE(Active(i)) << i;
    ASSERT_NE(PartImage(i), nullptr);
    EXPECT_TRUE(PartImage(i)->sprite && PartImage(i)->sprite->texture) << i;
  }
  const int ct = body().charType;
  EXPECT_EQ(PartImage(0)->sprite, w.layerGenerationImages[0]);
  EXPECT_EQ(PartImage(2)->sprite, w.podImages[static_cast<size_t>(ct)]);
  ASSERT_NE(w.genPodSource, nullptr);
  EXPECT_TRUE(w.genPodSource->isPlaying());
  // The pod and the walls shake together, sideways by up to 9.
  const float x = w.genRects[2]->anchoredPosition().x;
  EXPECT_FLOAT_EQ(w.genRects[1]->anchoredPosition().x, x);
  EXPECT_GE(x, -9);
  EXPECT_LE(x, 0);
  EXPECT_LE(std::abs(w.genRects[4]->anchoredPosition().y), 0.4f * w.genRects[4]->rect().height + 0.01f);

  // The overlay draws the picture's parts where they lie on the screen.
  ASSERT_NE(ZQWorldLoadingRecovery::instance, nullptr);
  const eng::Vector2 screen = eng::ui::ScreenSize();
  eng::Rect r;
  ASSERT_TRUE(ZQWorldLoadingRecovery::TryScreenRect(*PartImage(0), screen.y, &r));
  EXPECT_NEAR(r.x, 0, 1);
  EXPECT_NEAR(r.y, 0, 1);
  EXPECT_NEAR(r.width, screen.x, 1);
  EXPECT_NEAR(r.height, screen.y, 1);
  ASSERT_TRUE(ZQWorldLoadingRecovery::TryScreenRect(*PartImage(2), screen.y, &r));
  EXPECT_NEAR(r.x + r.width / 2, screen.x / 2, 12);  // centred, give or take the shake
  EXPECT_LT(r.width, screen.x / 3);

  // Built: the rattle stops and its clock starts again.
  ASSERT_TRUE(StepUntil([&] { return Ready(); }, 2400));
  EXPECT_FALSE(w.genPodSource->isPlaying());
  EXPECT_EQ(w.genTimePassed, 0);

  // The next layer shows the climber, tinted for it, over its own backdrop, and nothing else.
  MoveBody({body().transform().position().x, w.BottomExitY() - 0.5f});
  step();
  ASSERT_TRUE(LayerFinishPanel::IsShown());
  LayerFinishPanel::main->continueButton->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Building() && w.biomeDepth == 1; }, 600));
  step();
  EXPECT_EQ(PartImage(0)->sprite, w.layerGenerationImages[1]);
  EXPECT_EQ(PartImage(2)->sprite, w.podImages[static_cast<size_t>(ct + 3)]);
  EXPECT_EQ(PartImage(2)->color, w.layerGenerationCharColors[1]);
  EXPECT_EQ(w.genRects[2]->anchoredPosition(), (eng::Vector2{0, 0}));
  for (int i : {1, 3, 4}) EXPECT_FALSE(Active(i)) << i;
  EXPECT_TRUE(Active(0) && Active(2));
  EXPECT_FALSE(w.genPodSource->isPlaying());
  ASSERT_TRUE(WaitForLayer(1));
}

// Each layer and character has its own picture, drawn in our pixel art.
TEST(LoadingPictures, EveryLayerAndCharacterHasItsOwnPicture) {
  for (int l = 0; l < loading_picture::kLayers; ++l) {
    auto a = loading_picture::LayerBackdrop(l);
    ASSERT_TRUE(a && a->texture);
    if (l > 0) {
      auto b = loading_picture::LayerBackdrop(l - 1);
      EXPECT_NE(a->texture->GetPixel(2, 2), b->texture->GetPixel(2, 2)) << l;
    }
  }
  for (int ct = 0; ct < loading_picture::kCharacters; ++ct) {
    auto pod = loading_picture::FallingPod(ct), climber = loading_picture::Climber(ct);
    ASSERT_TRUE(pod && pod->texture && climber && climber->texture);
    EXPECT_EQ(pod->texture->filterMode, eng::FilterMode::Point);
  }
  EXPECT_NE(loading_picture::FallingPod(0)->texture->GetPixel(7, 9), loading_picture::FallingPod(2)->texture->GetPixel(7, 9));
}

}  // namespace
