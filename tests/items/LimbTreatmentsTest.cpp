// Treating limbs from the health panel: the controller's entry with its
// refusals, and the immediate dressings, disinfectants and splints.
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "body/BodyServices.h"
#include "core/CoUtils.h"
#include "engine/core/Engine.h"
#include "items/LimbTreatments.h"
#include "body/LimbDressingSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/BandageMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/SplintLimb.h"

namespace {

// Applies wound items to limbs through the camera controller and checks what changes on the limb,
// the item and the body. Apply spawns a fresh item, selects the limb and hands the item over, so a
// test that must reuse an item calls ApplyWoundItem itself. The controller reads the limb from
// selectedLimb, which stays set between calls. Removal of objects is deferred, so tests look at
// the pending flags or step the engine before they expect something gone. The bandage arithmetic
// is also checked by calling BandageStep directly, without the controller.
class LimbTreatmentsTest : public itemstest::ItemsTest {
 protected:
  Limb* Arm() { return body->limb(4); }  // front forearm
  // Shifts happiness by the gap to the wanted total, so other contributions to the mood need not
  // be known: at a total of 10, asking for -75 adds -85.
  void SetMood(float total) { body->happiness += total - body->totalHappiness(); }
  Item* Apply(const std::string& id, Limb* l) {
    Item* it = Spawn(id, {3, 0});
    cam->selectedLimb = l;
    cam->ApplyWoundItem(it);
    return it;
  }
};

TEST_F(LimbTreatmentsTest, MoodAndConsciousnessRefusals) {
  struct Case {
    float mood;
    float consciousness;
    bool dismembered;
    bool applied;
    bool alert;
  } cases[] = {
      {-75.0f, 100, false, false, true},  // at the cutoff: too unhappy
      {-74.9f, 100, false, true, false},
      {0, 20, false, false, false},  // unconscious: nothing, silently
      {0, 100, true, false, false},  // a lost limb takes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mood);
    // All cases share one forearm, and the second leaves 6 on it, so the amount is cleared before
    // each case.
    Arm()->bandageSlowAmount = 0;
    Arm()->dismembered = c.dismembered;
    body->consciousness = c.consciousness;
    // Empties the alert so that text from an earlier case cannot be taken for this one's.
    cam->DoAlert("", false);
    SetMood(c.mood);
    Item* it = Apply("adhesivebandage", Arm());
    EXPECT_EQ(Arm()->bandageSlowAmount, c.applied ? 6.0f : 0.0f);
    // One use costs 0.16 of the condition, 1 - 0.16 = 0.84; a refused item keeps all of it.
    EXPECT_FLOAT_EQ(it->condition, c.applied ? 0.84f : 1.0f);
    EXPECT_EQ(cam->alertText(), c.alert ? Locale::GetOther("alerttoounhappy") : "");
  }
}

TEST_F(LimbTreatmentsTest, IgnoreDepressionRowsWorkAtAnyMood) {
  SetMood(-90);
  // This changes the catalogue row itself, not one item, so it is set back below. The check in
  // between is an EXPECT, which lets the reset run even when it fails.
  Item::GetItem("adhesivebandage").ignoreDepression = true;
  Apply("adhesivebandage", Arm());
  EXPECT_FLOAT_EQ(Arm()->bandageSlowAmount, 6);
  Item::GetItem("adhesivebandage").ignoreDepression = false;
}

TEST_F(LimbTreatmentsTest, AntisepticDisinfectsTheLimbAndItsNeighbours) {
  Limb* arm = Arm();
  arm->infected = true;
  arm->infectionAmount = 40;
  Item* it = Apply("antisepticmush", arm);
  EXPECT_FLOAT_EQ(arm->disinfectionTime, 600);
  EXPECT_FLOAT_EQ(arm->pain, 10);
  // With no neighbours the loop below would pass without checking anything.
  ASSERT_FALSE(arm->connectedLimbs.empty());
  for (Limb* c : arm->connectedLimbs) EXPECT_GE(c->disinfectionTime, 500);
  EXPECT_LE(it->condition, 0);
}

TEST_F(LimbTreatmentsTest, SplintGoesOnAFractureOnceAndNeverOnTheHead) {
  Limb* arm = Arm();
  arm->broken = true;
  Item* splint = Spawn("splint", {3, 0});
  // A worn value shows that the limb's splint takes over the item's condition instead of starting
  // at full.
  splint->condition = 0.8f;
  cam->selectedLimb = arm;
  cam->ApplyWoundItem(splint);
  auto* s = arm->GetComponent<SplintLimb>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(arm->splinted);
  EXPECT_FLOAT_EQ(s->condition, 0.8f);
  EXPECT_EQ(s->item, "splint");
  EXPECT_FLOAT_EQ(s->conditionLossMinute, 0.015f);
  // The item is only marked for destruction at this point, and the mark may sit on the component
  // or on its object.
  EXPECT_TRUE(splint->pendingDestroy() || splint->gameObject()->pendingDestroy());

  Item* second = Apply("splint", arm);
  Item* onHead = Apply("splint", body->limb(0));
  step(1);
  EXPECT_FALSE(second->gameObject()->pendingDestroy());
  EXPECT_EQ(body->limb(0)->GetComponent<SplintLimb>(), nullptr);
  EXPECT_FALSE(onHead->gameObject()->pendingDestroy());

  // The treatment button takes it off again.
  body->happiness = 50;
  // The attempt on limb 0 left that limb selected, so the arm must be chosen again before the
  // button acts.
  cam->selectedLimb = arm;
  cam->WoundSpecialAction();
  step(1);
  EXPECT_EQ(arm->GetComponent<SplintLimb>(), nullptr);
  EXPECT_FALSE(arm->splinted);
}

TEST_F(LimbTreatmentsTest, SutureExtendsOneTimedOperation) {
  Limb* arm = Arm();
  arm->bleedAmount = 30;
  Apply("medicalsuture", arm);
  Apply("medicalsuture", arm);
  // The operation is looked up by a key holding the limb object's name; both sutures must land
  // under this one key.
  const std::string id = "suture" + arm->gameObject()->name();
  EXPECT_NEAR(CoUtils::DurationOf(id), 20, 0.1f);
  EXPECT_FLOAT_EQ(arm->skinHealAmount, 50);
}

TEST_F(LimbTreatmentsTest, BandageStepsSpendTheDressingInTwelveTurns) {
  const auto* row = limb_treatments::FindBandage("bandage");
  ASSERT_NE(row, nullptr);
  Item* it = Spawn("bandage", {3, 0});
  Limb* arm = Arm();
  arm->pain = 100;
  // An eighteenth of a turn. A whole dressing lasts 12 turns, so one step uses 1/18/12 = 1/216 of
  // it.
  const float a = 1.0f / 18;
  limb_treatments::BandageStep(*row, arm, it, a);
  EXPECT_NEAR(it->condition, 1 - 1.0f / 216, 1e-6);
  EXPECT_NEAR(arm->bandageSlowAmount, 45 * a / 12, 1e-6);
  EXPECT_NEAR(arm->pain, 100 - 60 * a / 12, 1e-4);
  // Counting starts at 1 because one step was already made: 1 + 215 = 216 steps spend the
  // dressing.
  for (int i = 1; i < 18 * 12; ++i) limb_treatments::BandageStep(*row, arm, it, a);
  EXPECT_NEAR(it->condition, 0, 1e-4);

  // The sterilized bandage also disinfects; the alginate never lowers it.
  Limb* other = body->limb(7);
  // An amount of 12 is the whole dressing in one call, giving the full 900. The item may be null,
  // in which case there is no condition to wear down.
  limb_treatments::BandageStep(*limb_treatments::FindBandage("sterilizedbandage"), other, nullptr, 12);
  EXPECT_FLOAT_EQ(other->disinfectionTime, 900);
}

TEST_F(LimbTreatmentsTest, BandageDropHandsOverToTheBandageMinigame) {
  MinigameBase* host = MinigameBase::CreateHost();
  step(1);
  Limb* arm = Arm();
  arm->skinHealth = 60;
  arm->bleedAmount = 12;
  Item* it = Apply("bandage", arm);
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<BandageMinigame*>(host->currentMinigame.get());
  // The cast gives null if the host started some other kind of minigame.
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->limb, arm);
  EXPECT_EQ(host->item(), it);
  // The minigame's wrap step reaches the dressing's effect on this limb and item.
  game->OnUse(1.0f / 18);
  EXPECT_NEAR(it->condition, 1 - 1.0f / 216, 1e-6);
  EXPECT_GT(arm->bandageSlowAmount, 0);

  // A second dressing while one runs starts nothing new.
  Apply("plasticbandage", arm);
  EXPECT_EQ(host->currentMinigame.get(), game);
}

TEST_F(LimbTreatmentsTest, ChestDrainOnlyOnTheUpperTorsoWhenWhole) {
  body->hemothorax = 50;
  Item* d = Apply("chestdrain", Arm());
  EXPECT_FLOAT_EQ(body->hemothorax, 50);
  d->condition = 0.99f;
  // Apply would spawn a new, full drain, so the worn one is handed over directly.
  cam->ApplyWoundItem(d);  // still on the arm
  cam->selectedLimb = body->limb(1);
  cam->ApplyWoundItem(d);
  EXPECT_FLOAT_EQ(body->hemothorax, 50);
  Item* whole = Apply("chestdrain", body->limb(1));
  // A whole drain on limb 1 takes off 35: 50 - 35 = 15.
  EXPECT_FLOAT_EQ(body->hemothorax, 15);
  EXPECT_FLOAT_EQ(whole->condition, 0);
}

TEST_F(LimbTreatmentsTest, RefusalReactionIsTheDenySoundAndALine) {
  // Clears earlier entries, so the last sound and remark checked below come from this call.
  body_services::ClearRecent();
  cam->UseFailUnhappiness();
  ASSERT_FALSE(body_services::RecentSounds().empty());
  EXPECT_EQ(body_services::RecentSounds().back().clip, "deny");
  ASSERT_FALSE(body_services::RecentRemarks().empty());
  EXPECT_EQ(body_services::RecentRemarks().back().text, "refuse");
}

TEST_F(LimbTreatmentsTest, DressingsLeaveTheirPicturesOnTheLimb) {
  // Lists the limb's live pictures. Children already marked for destruction are skipped, since
  // they stay attached until the engine removes them.
  auto temps = [](Limb* l) {
    std::vector<eng::GameObject*> out;
    eng::Transform& t = l->gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (eng::GameObject* c = t.GetChild(i)->gameObject(); c->name() == "TempSprite" && !c->pendingDestroy())
        out.push_back(c);
    return out;
  };
  MinigameBase::CreateHost();
  step(1);
  Limb* arm = Arm();
  arm->horizontalTemporaryScale = 0.8f;
  Apply("plasticbandage", arm);
  auto wraps = temps(arm);
  ASSERT_EQ(wraps.size(), 1u);
  auto* sr = wraps[0]->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sprite, limb_sprites::Load(limb_sprites::kBandageWrap));
  // Two above the limb's own order, so the wrap is drawn over the limb.
  EXPECT_EQ(sr->sortingOrder, arm->GetComponent<eng::SpriteRenderer>()->sortingOrder + 2);
  EXPECT_NEAR(sr->color.b, 204.0f / 255, 1e-4);
  EXPECT_FLOAT_EQ(wraps[0]->transform().localScale().x, 0.8f);  // scaled with the limb

  // The ash of an adhesive bandage keeps its own scale.
  Limb* leg = body->limb(10);
  leg->horizontalTemporaryScale = 0.5f;
  Apply("adhesivebandage", leg);
  ASSERT_EQ(temps(leg).size(), 1u);
  EXPECT_FLOAT_EQ(temps(leg)[0]->transform().localScale().x, 1);
  EXPECT_EQ(temps(leg)[0]->GetComponent<eng::SpriteRenderer>()->sprite, limb_sprites::Load(limb_sprites::kAshSprite));

  // A splint's picture lies across the limb until the splint comes off.
  Limb* other = body->limb(7);
  Apply("splint", other);
  ASSERT_EQ(temps(other).size(), 1u);
  EXPECT_FLOAT_EQ(temps(other)[0]->transform().localRotation(), -90);
  step(2);
  EXPECT_EQ(temps(other).size(), 1u);  // not timed: it follows the splint
  other->GetComponent<SplintLimb>()->TakeOff();
  // The steps let the deferred removal finish before the pictures are listed again.
  step(2);
  EXPECT_TRUE(temps(other).empty());
}

}  // namespace
