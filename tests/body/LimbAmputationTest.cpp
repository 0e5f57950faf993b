// Amputation with its dropped items and stump, refusal of the torso and head,
// prostheses fitted and broken off again.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/BodyServices.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"
#include "world/WorldServices.h"

namespace {

// The tests work on one arm by limb index: 4 is the forearm, 5 the hand below it, and 3 the part
// both hang from.
class LimbAmputationTest : public itemstest::ItemsTest {
 protected:
  // Slots point at their limb, so the search goes from limb to slot. Empty slots are skipped, and
  // -1 means that no slot belongs to the limb; the caller must check this before using the index.
  int SlotUnder(int limb) {
    for (size_t i = 0; i < body->slots.size(); ++i)
      if (body->slots[i] && body->slots[i]->limb == body->limbs[static_cast<size_t>(limb)]) return static_cast<int>(i);
    return -1;
  }
  static int Count(const std::vector<body_services::SoundRequest>& s, const std::string& clip) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [&](auto& r) { return r.clip == clip; }));
  }
};

TEST_F(LimbAmputationTest, AForearmGoesWithItsHandAndDropsWhatTheHandHeldAndWore) {
  const int slot = SlotUnder(5);
  ASSERT_GE(slot, 0);
  Item* wrench = Spawn("wrench", {1, 0});
  body->PickUpItem(wrench, slot, false);
  ASSERT_EQ(body->GetItem(slot), wrench);
  Item* glove = Spawn("tacticalgloves", {1, 0});
  body->WearWearable(glove);
  // Wearing may place the glove on another limb, so its drop is expected below only if it really
  // sat on this hand.
  const bool gloveOnHand = glove->gameObject()->parent() == body->limbs[5]->gameObject();
  // Cleared after the pickup and the wearing, so the sounds counted later come from the amputation
  // alone.
  body_services::ClearRecent();
  const float trauma = body->traumaAmount;

  body->limbs[4]->Dismember();
  EXPECT_TRUE(body->limbs[4]->dismembered);
  EXPECT_TRUE(body->limbs[5]->dismembered);
  EXPECT_FALSE(body->limbs[5]->gameObject()->activeSelf());
  // The cut runs away from the heart: the hand goes with the forearm, while limb 3 stays and
  // becomes the stump that bleeds and hurts.
  EXPECT_FALSE(body->limbs[3]->dismembered);
  EXPECT_EQ(wrench->gameObject()->parent(), nullptr);
  if (gloveOnHand) {
    EXPECT_EQ(glove->gameObject()->parent(), nullptr);
  }
  EXPECT_FLOAT_EQ(body->limbs[3]->bleedAmount, 100);
  EXPECT_FLOAT_EQ(body->limbs[3]->pain, 100);
  // Two limbs are lost, but trauma rises by 30 once and the sound plays once: the cost is per
  // amputation, not per limb.
  EXPECT_FLOAT_EQ(body->traumaAmount, trauma + 30);
  EXPECT_EQ(Count(body_services::RecentSounds(), "gore"), 1);
  EXPECT_FLOAT_EQ(body->limbs[5]->skinHealth, 0);

  // Reattaching from the hand restores the whole arm.
  body->limbs[5]->Reattach();
  for (int i : {4, 5}) {
    EXPECT_FALSE(body->limbs[static_cast<size_t>(i)]->dismembered) << i;
    EXPECT_FLOAT_EQ(body->limbs[static_cast<size_t>(i)]->muscleHealth, 100) << i;
    EXPECT_TRUE(body->limbs[static_cast<size_t>(i)]->gameObject()->activeSelf()) << i;
  }
}

TEST_F(LimbAmputationTest, TorsoHeadAndVitalLimbsAreRefused) {
  for (Limb* l : body->limbs) {
    // Limbs that may be removed are passed over, as are empty places in the list. For the rest
    // Dismember must change nothing, neither the flag nor the active object.
    if (!l || !(l->isHead || l->isAbdomen || l->isVital)) continue;
    l->Dismember();
    EXPECT_FALSE(l->dismembered) << l->name();
    EXPECT_TRUE(l->gameObject()->activeSelf()) << l->name();
  }
}

TEST_F(LimbAmputationTest, AProsthesisFitsTheLimbsBelowAndBreaksOffLeavingItsScraps) {
  // A prosthesis needs a missing limb, so the whole arm is taken off first.
  body->limbs[3]->Dismember();
  ASSERT_TRUE(body->limbs[5]->dismembered);
  body_services::ClearRecent();
  Limb::ProstheticInfo peg;
  peg.hasProsthetic = true;
  peg.itemId = "peglimb";
  peg.armorChange = -0.1f;
  peg.destroyItem = "woodscraps";
  body->limbs[3]->AttachProsthetic(peg, false);
  for (int i : {3, 4, 5}) {
    const Limb* l = body->limbs[static_cast<size_t>(i)];
    EXPECT_FALSE(l->dismembered) << i;
    EXPECT_TRUE(l->fitted()) << i;
    EXPECT_FLOAT_EQ(l->mat.at("_OverlayVis"), 1) << i;
  }
  // The fitting spreads from limb 3 down to the hand but not to limb 6, which is outside this arm.
  EXPECT_FALSE(body->limbs[6]->fitted());
  const auto& ach = body_services::RecentAchievements();
  EXPECT_NE(std::find(ach.begin(), ach.end(), "TRANSHUMANIST"), ach.end());
  EXPECT_EQ(Count(body_services::RecentSounds(), "prostheticapply"), 1);

  // Breaking it off: each fitted limb leaves its own scraps; the stump barely bleeds; no trauma.
  world_services::ClearRecent();
  body_services::ClearRecent();
  const float trauma = body->traumaAmount;
  Limb* stump = nullptr;
  // Connections run both ways along the arm, so the stump is the neighbour closer to the heart
  // than limb 3.
  for (Limb* c : body->limbs[3]->connectedLimbs)
    if (c && c->distanceToHeart < body->limbs[3]->distanceToHeart) stump = c;
  ASSERT_NE(stump, nullptr);
  // Skin is checked as a loss of 20 from its value just before the break; bleeding and pain are
  // checked as absolute values.
  const float skin = stump->skinHealth;
  body->limbs[3]->Dismember();
  int scraps = 0;
  for (const auto& it : world_services::RecentItems()) scraps += it.id == "woodscraps";
  EXPECT_EQ(scraps, 3);
  // Compare the flesh amputation above, which leaves the stump at 100 for both bleeding and pain.
  EXPECT_FLOAT_EQ(stump->bleedAmount, 10);
  EXPECT_FLOAT_EQ(stump->pain, 25);
  EXPECT_FLOAT_EQ(stump->skinHealth, skin - 20);
  EXPECT_FLOAT_EQ(body->traumaAmount, trauma);
  EXPECT_EQ(Count(body_services::RecentSounds(), "prostheticBreak"), 1);
  for (int i : {3, 4, 5}) EXPECT_FALSE(body->limbs[static_cast<size_t>(i)]->fitted()) << i;
}

}  // namespace
