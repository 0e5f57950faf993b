// The body's inventory operations: reach, holding, wearing, containers,
// combining and the weight total.
#include <gtest/gtest.h>

#include "core/Locale.h"

#include "ItemsFixture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Damageable.h"
#include "items/InvButton.h"
#include "items/ItemLabel.h"
#include "items/InventorySlot.h"

namespace itemstest {
namespace {

// Drives the body's operations directly and checks the outcome twice where it can: through the
// body's own queries and through the item's parent in the scene, which have to agree.
class InventoryTest : public ItemsTest {
 protected:
  // The parent tells who has the item: a limb, a container or whatever holds it. Null means that
  // it lies loose in the world.
  eng::GameObject* parentOf(Item* it) { return it->gameObject()->parent(); }
};

TEST_F(InventoryTest, ReachByDistance) {
  Item* near = Spawn("wrench", {9.9f, 0});
  Item* far = Spawn("wrench", {10.0f, 0});
  EXPECT_TRUE(body->DoPickupCheck(near, false));
  // The reach ends between 9.9, which passes, and 10.0, which does not. The second argument
  // silences the refusal, and the unforced pick-up below makes the same check aloud.
  EXPECT_FALSE(body->DoPickupCheck(far, true));
  EXPECT_EQ(cam->alertText(), "");  // noAlerts
  body->PickUpItem(far, 0, false);
  EXPECT_EQ(parentOf(far), nullptr);
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertitemfar"));
  body->PickUpItem(near, 0, false);
  EXPECT_EQ(body->GetItem(0), near);
}

// A forced pick-up (a bought item, an ejected magazine) lands in the hand even behind
// ground, and tells of no refusal that did not happen.
TEST_F(InventoryTest, AForcedPickUpBehindGroundTakesTheItemWithoutARefusal) {
  // Stands on the straight line from the body to the wrench at x 7.
  Wall({4, 0}, {1, 6});
  Item* behind = Spawn("wrench", {7, 0});
  step(1);
  body->PickUpItem(behind, 0, true);
  EXPECT_EQ(body->GetItem(0), behind);
  EXPECT_NE(cam->alertText(), Locale::GetOther("alertitemblocked"));
}

TEST_F(InventoryTest, GroundBetweenBlocksButEmbeddedPasses) {
  Wall({4, 0}, {1, 6});
  Item* behind = Spawn("wrench", {7, 0});
  step(1);
  EXPECT_FALSE(body->DoPickupCheck(behind, false));
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertitemblocked"));
  // This wrench lies inside the wall itself. The ground that an item is stuck in does not count as
  // blocking, or things sunk into terrain could not be picked up in the normal way.
  Item* embedded = Spawn("wrench", {4, 0});
  EXPECT_TRUE(body->DoPickupCheck(embedded, false));
}

TEST_F(InventoryTest, HoldingRulesAndRotation) {
  Item* crowbar = Spawn("crowbar", {1, 0});
  // Forcing overrides distance and sight, as the test above shows, but not the rule about slots: 0
  // and 1 are the hands, and 3 is not.
  body->PickUpItem(crowbar, 3, true);  // hands only, even forced
  EXPECT_EQ(parentOf(crowbar), nullptr);
  body->PickUpItem(crowbar, 1, false);
  EXPECT_EQ(body->GetItem(1), crowbar);
  EXPECT_EQ(body->SlotOf(crowbar), 1);

  // Changes the catalogue entry, not this one crowbar, so the rule is lifted for crowbars in
  // general.
  Item::GetItem("crowbar").onlyHoldInHands = false;
  body->DropItem(crowbar);
  EXPECT_EQ(parentOf(crowbar), nullptr);
  body->PickUpItem(crowbar, 3, true);
  EXPECT_FLOAT_EQ(crowbar->transform().localRotation(), -90.0f);  // "backflip" past the hands
  // Slot 0 is empty, so the swap is a plain move. It must also set the rotation anew, or the
  // crowbar would keep its -90 degrees in the hand.
  body->SwapSlots(3, 0);
  EXPECT_EQ(body->GetItem(0), crowbar);
  EXPECT_FLOAT_EQ(crowbar->transform().localRotation(), 0.0f);
  EXPECT_FALSE(body->HoldingItem(3));

  body->SwitchHands();
  EXPECT_EQ(body->GetItem(1), crowbar);
  EXPECT_FALSE(body->HoldingItem(0));
}

TEST_F(InventoryTest, UnconsciousHandDropsAndCannotHold) {
  Item* w = Spawn("wrench", {1, 0});
  body->PickUpItem(w, 0, false);
  ASSERT_EQ(body->GetItem(0), w);
  // The slot refuses items as soon as consciousness is this low, but what it already holds falls
  // out only when the next step runs.
  body->consciousness = 10;
  EXPECT_FALSE(body->slots[0]->canPickUp());
  step(1);
  EXPECT_EQ(parentOf(w), nullptr);
}

TEST_F(InventoryTest, WearTakeOffAndSwapKeepTheHierarchy) {
  Item* pack = Spawn("smallpack", {1, 0});
  body->WearWearable(pack);
  Limb* torso = body->LimbByName("UpTorso");
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(parentOf(pack), torso->gameObject());
  EXPECT_TRUE(body->HasWearable(pack));
  EXPECT_EQ(body->GetAllWearables(), std::vector<Item*>{pack});

  Item* duffel = Spawn("duffelbag", {1, 0});
  // WearWearable refuses when the place is taken and leaves the bag on the ground. AutoPickUpItem
  // below is the call that makes room first.
  body->WearWearable(duffel);  // same wear slot
  EXPECT_EQ(parentOf(duffel), nullptr);
  // The slot is taken: the player is told so (the English text names neither item).
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertalreadywearing"));
  // Makes sure that the player sees a real text and not the bare key.
  EXPECT_NE(cam->alertText(), "alertalreadywearing");

  body->AutoPickUpItem(duffel);  // takes the pack off, wears the bag
  EXPECT_EQ(parentOf(pack), nullptr);
  EXPECT_EQ(parentOf(duffel), torso->gameObject());
  // The camera's list of worn items has to follow the exchange: the pack's entry goes and the
  // bag's comes in.
  EXPECT_EQ(cam->wearableCells, std::vector<Item*>{duffel});

  body->DropWearable(duffel);
  EXPECT_EQ(parentOf(duffel), nullptr);
  EXPECT_TRUE(body->GetAllWearables().empty());
}

TEST_F(InventoryTest, ContainerLimitsAndStacking) {
  Item* pack = Spawn("smallpack", {1, 0});
  Container* c = pack->container();
  ASSERT_NE(c, nullptr);
  std::vector<Item*> wrenches;
  // The four ingots come to 6.0, so 1.5 apiece. A load that just reaches the limit is accepted,
  // and the rock after it is one item too many.
  for (int i = 0; i < 4; ++i) {
    wrenches.push_back(Spawn("ingot", {1, 0}));
    c->LoadItem(wrenches.back());
  }
  EXPECT_FLOAT_EQ(c->GetHoldingWeight(), 6.0f);  // exactly the limit
  Item* rock = Spawn("rock", {1, 0});
  EXPECT_FALSE(c->CanHoldItem(rock));
  // LoadItem makes the check itself, so a refused item simply stays where it was.
  c->LoadItem(rock);
  EXPECT_EQ(parentOf(rock), nullptr);

  Item* pouch = Spawn("medkit", {1, 0});
  Item* bandage = Spawn("adhesivebandage", {1, 0});
  Item* wrench = Spawn("wrench", {1, 0});
  pouch->container()->LoadItem(bandage);
  pouch->container()->LoadItem(wrench);  // tag filter
  EXPECT_EQ(parentOf(bandage), pouch->gameObject());
  EXPECT_EQ(parentOf(wrench), nullptr);

  // A full container cannot go into another; nothing goes into a stored one.
  Item* duffel = Spawn("duffelbag", {1, 0});
  duffel->container()->LoadItem(pack);
  EXPECT_EQ(parentOf(pack), nullptr);
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertcontainerstacking"));
  // Emptied, the medkit may go into the duffel bag. Once it is stored there, even the bandage that
  // it held before is turned away.
  pouch->container()->UnloadItem(bandage);
  duffel->container()->LoadItem(pouch);
  EXPECT_EQ(parentOf(pouch), duffel->gameObject());
  pouch->container()->LoadItem(bandage);
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertcontainerstackingalt"));

  // Picking an item out of a container unloads it first.
  body->PickUpItem(wrenches[0], 0, false);
  EXPECT_EQ(body->GetItem(0), wrenches[0]);
  // Three of the four ingots are left, so the pick-up went through the container's own count and
  // did not just move the object.
  EXPECT_EQ(c->GetActualItemCount(), 3);
}

TEST_F(InventoryTest, CombiningStacksConditions) {
  Item* target = Spawn("bandage", {1, 0});
  Item* dragged = Spawn("bandage", {1, 0});
  // 0.7 and 0.6 make 1.3. The target fills up to 1 and the remaining 0.3 stays with the dragged
  // bandage.
  target->condition = 0.7f;
  dragged->condition = 0.6f;
  ASSERT_TRUE(body->CanCombine(target, dragged));
  body->CombineItems(target, dragged);
  EXPECT_FLOAT_EQ(target->condition, 1.0f);
  EXPECT_NEAR(dragged->condition, 0.3f, 1e-6f);
  Item* a = Spawn("bandage", {1, 0});
  Item* b = Spawn("bandage", {1, 0});
  // Here the sum of 0.6 fits into the target, so the dragged bandage is left with nothing.
  a->condition = 0.3f;
  b->condition = 0.3f;
  body->CombineItems(a, b);
  EXPECT_NEAR(a->condition, 0.6f, 1e-6f);
  EXPECT_NEAR(b->condition, 0.0f, 1e-6f);
  EXPECT_FALSE(body->CanCombine(a, Spawn("wrench", {1, 0})));
}

TEST_F(InventoryTest, PouringMovesWhatFitsInProportion) {
  Item* to = Spawn("waterbottle", {1, 0});
  Item* from = Spawn("waterbottle", {1, 0});
  auto* wt = to->GetComponent<WaterContainerItem>();
  auto* wf = from->GetComponent<WaterContainerItem>();
  wt->DrainAll();  // bottles come full of water
  wf->DrainAll();
  wt->AddLiquid("water", 400);
  wf->AddLiquid("water", 150);
  wf->AddLiquid("oil", 50);
  body->CombineItems(to, from);
  // For two liquid containers CombineItems pours nothing yet. It records the target with the
  // camera, and the pouring is a separate call with an amount.
  EXPECT_EQ(cam->transferTo, wt);
  // 250 is asked for, but the source has 200 and the target room for 100, so 100 moves. The source
  // is three quarters water and one quarter oil, so 75 of water and 25 of oil go over and 75 of
  // water stays. The full target then has condition 1.
  body->CombineLiquids(wt, wf, 250);
  EXPECT_FLOAT_EQ(wt->CurrentTotal(), 500);
  EXPECT_FLOAT_EQ(wt->AmountOf("oil"), 25);
  EXPECT_FLOAT_EQ(wf->AmountOf("water"), 75);
  EXPECT_FLOAT_EQ(to->condition, 1.0f);
}

TEST_F(InventoryTest, EncumbranceCountsContentsThroughTheContainer) {
  Item* pack = Spawn("smallpack", {1, 0});
  pack->container()->encumberanceMult = 0.5f;
  for (int i = 0; i < 4; ++i) pack->container()->LoadItem(Spawn("ingot", {1, 0}));
  body->PickUpItem(pack, 0, false);
  // The pack's own 0.8 counts in full, and its contents through the multiplier: four ingots weigh
  // 6, times 0.5 is 3.
  EXPECT_FLOAT_EQ(body->GetTotalEncumberance(), 0.8f + 3);
}

TEST_F(InventoryTest, InsulationFloor) {
  WorldGeneration::runSettings["insulationmultiplier"] = 1.0f;
  // Neither clothing nor weight adds anything now, so the result is the multiplier alone: 1.0
  // gives 1.0, while 0.2 is raised to the floor of 0.5.
  body->clothingTemperature = 0;
  body->weightOffset = 0;
  EXPECT_FLOAT_EQ(body->GetTotalInsulation(), 1.0f);
  WorldGeneration::runSettings["insulationmultiplier"] = 0.2f;
  EXPECT_FLOAT_EQ(body->GetTotalInsulation(), 0.5f);
}

TEST_F(InventoryTest, ThrowVelocityClampsForceAndWeight) {
  Item* w = Spawn("bandage", {1, 0});
  // Straight to the right, so the throw can be compared by its x velocity.
  body->targetLookPos = {11, 0};
  body->skills.STR = 10;
  eng::Vector2 v1 = body->ThrowVelocity(w, 1);
  eng::Vector2 v2 = body->ThrowVelocity(w, 2);
  EXPECT_NEAR(v2.x, 2 * v1.x, 1e-3f);  // ThrowItem clamps its force; ThrowVelocity does not
  body->PickUpItem(w, body->handSlot, false);
  body->ThrowItem(2);
  EXPECT_EQ(parentOf(w), nullptr);
  // Thrown with force 2, the bandage leaves at the speed for force 1. No step lies between the
  // throw and this reading.
  EXPECT_NEAR(w->rb->velocity().x, v1.x, 0.5f);
}

}  // namespace
}  // namespace itemstest

namespace itemstest {
namespace {

// Tests single inventory cells without the whole interface: a cell is built by hand, and the
// camera's dragItem plays the part of the pointer's drag.
class InvButtonTest : public ItemsTest {
 protected:
  InvButton* Cell(int slot) {
    auto* go = eng::GameObject::Create("Cell");
    // The object stays inactive until its rect, image and slot are in place, so the button does
    // not start on a half-built cell.
    go->SetActive(false);
    go->AddComponent<eng::ui::RectTransform>();
    go->AddComponent<eng::ui::Image>();
    auto* b = go->AddComponent<InvButton>();
    b->slot = slot;
    go->SetActive(true);
    return b;
  }
};

TEST_F(InvButtonTest, TwoHandedDragTurnsNonHandSlotsRed) {
  InvButton* hand = Cell(0);
  InvButton* belt = Cell(3);
  cam->dragItem = Spawn("crowbar", {1, 0});
  hand->UpdateGraphic();
  belt->UpdateGraphic();
  EXPECT_TRUE(hand->available());
  EXPECT_FALSE(belt->available());
  // Without green the background is red, the sign that the dragged item cannot go there. The
  // crowbar may be held in hands only, so cell 3 refuses it.
  EXPECT_EQ(belt->backgroundColor().g, 0.0f);
}

TEST_F(InvButtonTest, ContainerTooSmallForTheDraggedItemTurnsRed) {
  Item* pouch = Spawn("medkit", {1, 0});
  body->PickUpItem(pouch, 0, false);
  InvButton* cell = Cell(0);
  cam->dragItem = Spawn("wrench", {1, 0});
  // Slot 0 holds the medkit, so the cell judges the dragged item by what that container accepts.
  // The answer is worked out again by each UpdateGraphic call, hence one after each change of
  // dragItem.
  cell->UpdateGraphic();
  EXPECT_FALSE(cell->available());
  cam->dragItem = Spawn("adhesivebandage", {1, 0});
  cell->UpdateGraphic();
  EXPECT_TRUE(cell->available());
}

TEST_F(InvButtonTest, RadialRingBoundsAndGoneItemCellRemovesItself) {
  InvButton* ring = Cell(0);
  ring->centerButtons = true;
  cam->radialMenuCentre = {0, 0};
  // With scale 1 and the centre at zero, the pointer's x is its distance from the centre. The ring
  // excludes 152, includes 281 and excludes 281.5.
  PlayerCamera::uiScale = 1;
  EXPECT_FALSE(ring->Overlaps({152, 0}));
  EXPECT_TRUE(ring->Overlaps({281, 0}));
  EXPECT_FALSE(ring->Overlaps({281.5f, 0}));

  Item* w = Spawn("wrench", {1, 0});
  // A cell without a slot of its own; it shows the item in refItem instead.
  InvButton* content = Cell(-1);
  content->refItem = w;
  // The cell is expected to destroy itself, and unlike a plain pointer the handle can still be
  // asked afterwards.
  eng::Handle<InvButton> h(content);
  eng::Engine::Destroy(w->gameObject());
  step(1);
  content->refItem = nullptr;
  step(1);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace itemstest

namespace itemstest {
namespace {

class ItemLabelTest : public ItemsTest {};

TEST_F(ItemLabelTest, LabelRectAndPointerHitsOnlyWithoutADrag) {
  auto* go = eng::GameObject::Create("Label");
  auto* label = go->AddComponent<ItemLabel>();
  // The label is built bare here, so its image and its size are filled in by hand before SetItem
  // uses them.
  label->image = go->AddComponent<eng::ui::Image>();
  label->rect = {0, 0, 60, 20};
  Item* w = Spawn("wrench", {1, 0});
  label->SetItem(w);
  EXPECT_EQ(label->refItem, w);
  EXPECT_TRUE(label->image->raycastTarget);
  // During a drag the label must not catch the pointer, or it would cover the place where the item
  // is to be dropped. SetItem decides this when called, hence the second call.
  cam->dragItem = w;
  label->SetItem(w);
  EXPECT_FALSE(label->image->raycastTarget);
  // The position is the centre of the label: 100 less half of 60 is 70, and 50 less half of 20 is
  // 40.
  EXPECT_EQ(label->GetRect({100, 50}), (eng::Rect{70, 40, 60, 20}));
}

TEST_F(ItemLabelTest, DamageableWearsTheItem) {
  Item* w = Spawn("wrench", {1, 0});
  auto* d = w->gameObject()->AddComponent<Damageable>();
  // Damage to the object is passed on to the item as wear: 20 points take 0.1 off a condition of
  // 1.
  d->Damage(20);
  EXPECT_FLOAT_EQ(w->condition, 0.9f);
}

}  // namespace
}  // namespace itemstest
