// The ringing of damaged hearing and the pixel-snapped bar fill, on the game
// scene's controller.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiImage.h"
#include "player/FilledImagePP.h"
#include "player/HearDamageSound.h"
#include "player/PlayerFixture.h"

namespace {

class ViewComponentsTest : public playertest::PlayerTest {};

// Checks the volume formula first, then the playing source. A loss of 30 gives 0.3 and brain
// health 40 gives (100 - 40) / 100 = 0.6, while brain health 0 gives silence even with a loss of
// 50.
TEST_F(ViewComponentsTest, RingingFollowsHearingLossOrBrainDamageAndStopsAtDeath) {
  auto* ring = pc->GetComponentInChildren<HearDamageSound>();
  ASSERT_NE(ring, nullptr);
  struct Case {
    float hearingLoss, brainHealth, volume;
  };
  for (const Case& c : {Case{30, 100, 0.3f}, Case{0, 40, 0.6f}, Case{0, 100, 0}, Case{50, 0, 0}}) {
    // The sum differs for each row (130, 40, 100, 50), so it is enough to name the failing one.
    SCOPED_TRACE(c.hearingLoss + c.brainHealth);
    body->hearingLoss = c.hearingLoss;
    body->brainHealth = c.brainHealth;
    EXPECT_NEAR(HearDamageSound::Volume(*body), c.volume, 1e-5f);
  }
  // The last row above left brain health at 0, which would keep the source silent.
  body->brainHealth = 100;
  body->hearingLoss = 30;
  step(1);
  EXPECT_TRUE(ring->source->isPlaying());
  EXPECT_NEAR(ring->source->volume, 0.3f, 1e-5f);
  body->brainHealth = 0;  // death silences it at once
  body->hearingLoss = 30;
  step(1);
  EXPECT_FALSE(ring->source->isPlaying());
}

TEST_F(ViewComponentsTest, BarFillSnapsToWholeSpritePixels) {
  struct Case {
    float fill;
    int pixels;
    float shown;
  };
  // The fill is rounded to whole pixels, with halves going to the even number: 0.53 * 16 = 8.48
  // becomes 8, 0.5 * 15 = 7.5 becomes 8, and 0.5 * 1 becomes 0. Fills outside 0..1 are held to
  // that range, and a size of zero pixels shows a full bar.
  for (const Case& c : {Case{0.5f, 16, 0.5f}, Case{0.53f, 16, 0.5f}, Case{0.47f, 16, 0.5f}, Case{0.5f, 15, 8 / 15.0f},
                        Case{1.4f, 16, 1}, Case{-0.2f, 16, 0}, Case{0.5f, 1, 0}, Case{0.6f, 0, 1}})
    EXPECT_NEAR(FilledImagePP::Snap(c.fill, c.pixels), c.shown, 1e-5f) << c.fill << " of " << c.pixels;

  auto* go = eng::GameObject::Create("Bar");
  auto* img = go->AddComponent<eng::ui::Image>();
  img->sprite = eng::Sprite::Solid(16, 4, {1, 1, 1, 1}, 16);
  img->type = eng::ui::Image::Type::Filled;
  img->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  go->AddComponent<FilledImagePP>();
  FilledImagePP::SetFill(img, 0.53f);
  step(1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
  // The fill direction picks the side that counts: 0.3 * 4 = 1.2 becomes one pixel of four, 0.25.
  img->fillMethod = eng::ui::Image::FillMethod::Vertical;  // four pixels tall
  FilledImagePP::SetFill(img, 0.3f);
  step(1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
}

}  // namespace
