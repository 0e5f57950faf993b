// The quality-of-life mod's auto-pack: loose slot items into carried containers.
#include <gtest/gtest.h>

#include "items/Container.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"

namespace {

class ZQQoLPackingTest : public itemstest::ItemsTest {
 protected:
  // The first slot that is neither a hand nor on the head.
  int LooseSlot(int after = -1) const {
    for (int i = after + 1; i < static_cast<int>(body->slots.size()); ++i)
      if (!body->slots[i]->isHand && !(body->slots[i]->limb && body->slots[i]->limb->isHead)) return i;
    return -1;
  }
};

TEST_F(ZQQoLPackingTest, LooseItemsGoIntoTheWornPackAndTheRestStays) {
  EXPECT_EQ(ZQQoLMobileAdapter::PackBodyInventory(), -1);  // mod off
  ZQQoLMobileAdapter::Configure(true);
  const int s1 = LooseSlot(), s2 = LooseSlot(s1);
  ASSERT_GE(s2, 0);
  Item* ingot = Spawn("ingot", {0, 0});
  Item* rock = Spawn("rock", {0, 0});
  body->PickUpItem(ingot, s1, true);
  body->PickUpItem(rock, s2, true);
  EXPECT_EQ(ZQQoLMobileAdapter::PackBodyInventory(), 0);  // no container carried: nothing moves
  EXPECT_EQ(body->GetItem(s1), ingot);

  Item* pack = Spawn("smallpack", {0, 0});
  body->WearWearable(pack);
  Item* held = Spawn("rock", {0, 0});
  body->PickUpItem(held, 0, true);  // a hand slot
  rock->favourited = true;
  EXPECT_EQ(ZQQoLMobileAdapter::PackBodyInventory(), 1);
  EXPECT_EQ(ingot->ParentContainer(), pack->container());
  EXPECT_EQ(body->GetItem(s2), rock);  // favourites stay
  EXPECT_EQ(body->GetItem(0), held);   // hands stay
  EXPECT_EQ(body->GetAllWearables(), std::vector<Item*>{pack});

  // A full pack refuses: the item goes back into its own slot.
  rock->favourited = false;
  pack->container()->maxWeight = pack->container()->GetHoldingWeight();
  EXPECT_EQ(ZQQoLMobileAdapter::PackBodyInventory(), 0);
  EXPECT_EQ(body->GetItem(s2), rock);

  ZQMultiplayerState::Enabled = true;
  EXPECT_EQ(ZQQoLMobileAdapter::PackBodyInventory(), -1);
  ZQMultiplayerState::Enabled = false;
}

TEST(ZQQoLPackScore, LowestEncumbranceFirstThenMostRoom) {
  EXPECT_LT(ZQQoLMobileAdapter::ContainerPackScore(0.5f, 1), ZQQoLMobileAdapter::ContainerPackScore(1, 50));
  EXPECT_LT(ZQQoLMobileAdapter::ContainerPackScore(1, 5), ZQQoLMobileAdapter::ContainerPackScore(1, 2));
  EXPECT_EQ(ZQQoLMobileAdapter::ContainerPackScore(1, -3), 100000);
}

}  // namespace
