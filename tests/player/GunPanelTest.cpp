// The gun panel follows the held gun, its crosshair hides while the safety is
// on, and the marksman's keys work the slide and the magazine for her alone.
#include <gtest/gtest.h>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "items/BodySlots.h"
#include "items/GunScript.h"
#include "player/PlayerFixture.h"

namespace playertest {
namespace {

using eng::KeyCode;

class GunPanelTest : public PlayerTest {
 protected:
  GunScript* HoldPistol() {
    ItemTemplates::RegisterAll();
    eng::GameObject* go = eng::Templates::Instantiate("pistol", body->transform().position(), 0);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (!it) return nullptr;
    body->PickUpItem(it, body->handSlot, true);
    step(1);
    return it->GetComponent<GunScript>();
  }
};

TEST_F(GunPanelTest, PanelShowsTheHeldGunsStateAndHidesWithoutOne) {
  ASSERT_NE(pc->gunMenu, nullptr);
  EXPECT_FALSE(pc->gunMenu->activeSelf());
  GunScript* g = HoldPistol();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(pc->gunMenu->activeSelf());
  EXPECT_TRUE(pc->crosshair->gameObject()->activeSelf());
  EXPECT_EQ(pc->gunChamberImage->sprite, pc->gunBulletSprites[GunScript::None]);
  EXPECT_FALSE(pc->gunMagButton->interactable());  // no magazine in
  g->hasMag = true;
  g->roundInChamber = GunScript::Round;
  pc->GunToggleSafety();
  step(1);
  EXPECT_TRUE(g->safe);
  EXPECT_EQ(pc->gunSafetyImage->sprite, pc->gunSafeSprite);
  EXPECT_FALSE(pc->crosshair->gameObject()->activeSelf());
  EXPECT_TRUE(pc->gunMagButton->interactable());
  EXPECT_EQ(pc->gunChamberImage->sprite, pc->gunBulletSprites[GunScript::Round]);
  // The key texts are the marksman's only.
  EXPECT_FALSE(pc->gunBindText[2]->gameObject()->activeSelf());
  // The slide button racks.
  pc->gunRackImage->GetComponent<eng::ui::Button>()->Press();
  step(1);
  EXPECT_TRUE(g->racked);
  EXPECT_EQ(pc->gunRackImage->sprite, pc->gunRackedSprite);
  body->DropItem(body->handSlot);
  step(1);
  EXPECT_FALSE(pc->gunMenu->activeSelf());
  EXPECT_FALSE(pc->crosshair->gameObject()->activeSelf());
}

TEST_F(GunPanelTest, MarksmanKeysRackAndEjectOnlyForTheMarksman) {
  GunScript* g = HoldPistol();
  ASSERT_NE(g, nullptr);
  g->hasMag = true;
  g->roundsInMag = 3;
  Tap(KeyCode::E);
  EXPECT_FALSE(g->racked);  // the first character has no such keys
  body->charType = 1;
  Tap(KeyCode::E);
  EXPECT_TRUE(g->racked);
  Tap(KeyCode::G);
  EXPECT_FALSE(g->hasMag);
  EXPECT_TRUE(pc->gunBindText[2]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace playertest
