// The quality-of-life mod's grouping of identical items, its panel guard and
// the worn-items carousel, over the game's real container panel and worn row.
#include <gtest/gtest.h>

#include <set>

#include "body/Body.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "items/ItemTemplates.h"
#include "mods/ZQModManager.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerFixture.h"
#include "substances/WaterContainerItem.h"

namespace {

// Every test begins with a smallpack picked up into body slot 1, so the panel can be opened on
// real contents. The helpers read the layout back from the panel's own buttons, not from the mod's
// bookkeeping.
class ZQQoLInventoryAdditionsTest : public playertest::PlayerTest {
 protected:
  Item* pack = nullptr;
  void SetUp() override {
    PlayerTest::SetUp();
    ItemTemplates::RegisterAll();
    ZQModManager::Install();  // its per-frame tick keeps the additions
    step(2);
    pack = Make("smallpack");
    body->PickUpItem(pack, 1, true);
  }
  // Gives null both when the id has no template and when the object carries no Item, so code that
  // walks the whole catalogue has to check the result.
  Item* Make(const std::string& id) {
    auto* go = eng::Templates::Instantiate(id, body->transform().position(), 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. CanHoldItem is asked
  // first so that an overfull pack is reported here with its id instead of later as a wrong cell
  // count.
  void Load(const std::string& id, int n) {
    for (int i = 0; i < n; ++i) {
      Item* it = Make(id);
      ASSERT_NE(it, nullptr) << id;
      ASSERT_TRUE(pack->container()->CanHoldItem(it)) << id;
      pack->container()->LoadItem(it);
    }
  }
  // Grouping hides cells by deactivating them and keeps them in the button list, so the list size
  // and this count differ. The order is that of the list.
  std::vector<eng::GameObject*> ShownCells() const {
    std::vector<eng::GameObject*> v;
    for (eng::GameObject* c : pc->containerUnloadButtons)
      if (c->activeSelf()) v.push_back(c);
    return v;
  }
  // A badge already marked for destruction can still hang under its cell, so it counts as gone.
  static eng::GameObject* Badge(eng::GameObject* cell) {
    for (const auto& ch : cell->children())
      if (ch->name() == "ZQ Stack Count" && !ch->pendingDestroy()) return ch.get();
    return nullptr;
  }
  // The label is the Text on the badge's first child; a missing badge is caught before that child
  // is indexed.
  static std::string BadgeText(eng::GameObject* cell) {
    eng::GameObject* b = Badge(cell);
    return b ? b->children()[0]->GetComponent<eng::ui::Text>()->text() : "";
  }
  static eng::Vector2 Pos(eng::GameObject* cell) { return cell->GetComponent<eng::ui::RectTransform>()->anchoredPosition(); }
};

TEST_F(ZQQoLInventoryAdditionsTest, IdenticalItemsShareOneCellWhoseBadgeExpandsAndCollapsesTheGroup) {
  Load("bandage", 3);
  Load("scrapmetal", 1);
  ZQQoLMobileAdapter::Configure(true);
  pc->OpenContainer(pack);
  step(2);
  // One button per item is still built: three bandages and one scrap metal make four, of which
  // grouping leaves two active.
  ASSERT_EQ(pc->containerUnloadButtons.size(), 4u);
  auto shown = ShownCells();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(ZQQoLMobileAdapter::StackedVisibleCount(), 2);
  EXPECT_EQ(shown[0]->GetComponent<InvButton>()->refItem->id, "bandage");
  EXPECT_EQ(BadgeText(shown[0]), "×3");
  EXPECT_EQ(Badge(shown[1]), nullptr);
  // The second shown cell closes up into the grid's second column.
  EXPECT_FLOAT_EQ(Pos(shown[1]).x, 66 + 34.5f);
  // Cells are 66 units apart and start at 34.5 from the top left, with y negative downward. The
  // second cell therefore sits at x = 100.5 in the row at y = -34.5.
  EXPECT_FLOAT_EQ(Pos(shown[1]).y, -34.5f);

  Badge(shown[0])->GetComponent<eng::ui::Button>()->Press();
  step(2);
  // The visible set has changed, so the list is read again; the old one would still hold only two
  // cells.
  shown = ShownCells();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(BadgeText(shown[0]), "×3 ▴");
  EXPECT_FLOAT_EQ(Pos(shown[3]).x, 34.5f);  // the fourth cell starts the second row
  EXPECT_FLOAT_EQ(Pos(shown[3]).y, -34.5f - 66);
  Badge(shown[0])->GetComponent<eng::ui::Button>()->Press();
  step(2);
  EXPECT_EQ(ShownCells().size(), 2u);

  // Expanded groups are forgotten when another container opens.
  Badge(ShownCells()[0])->GetComponent<eng::ui::Button>()->Press();
  step(2);
  // The second pack holds the same item id as the group just expanded. A plain "×2" without the
  // arrow shows that the expansion did not carry over by id.
  Item* other = Make("smallpack");
  body->PickUpItem(other, 2, true);
  for (int i = 0; i < 2; ++i) other->container()->LoadItem(Make("bandage"));
  pc->OpenContainer(other);
  step(2);
  ASSERT_EQ(ShownCells().size(), 1u);
  EXPECT_EQ(BadgeText(ShownCells()[0]), "×2");

  // Off: every cell shows again and the badges go.
  ZQQoLMobileAdapter::Configure(false);
  step(1);
  EXPECT_EQ(ShownCells().size(), 2u);
  for (eng::GameObject* c : pc->containerUnloadButtons) EXPECT_EQ(Badge(c), nullptr);
}

TEST_F(ZQQoLInventoryAdditionsTest, LiquidContainersAreNeverGroupedAndLargeContainersSqueezeTheirRows) {
  // Two liquid containers of one id stay apart.
  std::string liquidId;
  // Takes the first liquid container in the catalogue that the pack can hold, so the test names no
  // particular item. Entries without a template are skipped.
  for (const auto& [id, info] : Item::GlobalItems) {
    Item* probe = Make(id);
    if (!probe) continue;
    // Worked out before the probe is destroyed, since it reads the probe's components; the probe
    // goes whether or not it matched.
    const bool liquid = probe->GetComponent<WaterContainerItem>() && pack->container()->CanHoldItem(probe);
    eng::Engine::Destroy(probe->gameObject());
    if (liquid) {
      liquidId = id;
      break;
    }
  }
  ASSERT_FALSE(liquidId.empty());
  Load(liquidId, 2);
  ZQQoLMobileAdapter::Configure(true);
  pc->OpenContainer(pack);
  step(2);
  EXPECT_EQ(ShownCells().size(), 2u);
  for (eng::GameObject* c : ShownCells()) EXPECT_EQ(Badge(c), nullptr);

  // 40 children: rows squeezed by 1 / (1 + 0.1 × (14 − 12)), even though grouping shows three cells.
  Item* crate = Make("smallpack");
  body->PickUpItem(crate, 2, true);
  // Raised so that weight cannot keep any of the forty items out.
  crate->container()->maxWeight = 1e6f;
  for (int i = 0; i < 40; ++i) {
    Item* it = Make(i < 38 ? "bandage" : (i == 38 ? "scrapmetal" : "geofruit"));
    crate->container()->LoadItem(it);
  }
  // The squeeze follows the real child count: 40 items in three columns need 14 rows, two over 12,
  // so the divisor is 1 + 0.1 × 2 = 1.2. The three visible cells alone would need one row and no
  // squeeze.
  ASSERT_EQ(crate->transform().childCount(), 40);
  pc->OpenContainer(crate);
  step(2);
  auto shown = ShownCells();
  ASSERT_EQ(shown.size(), 3u);
  // -34.5 / 1.2 = -28.75, against -34.5 in an unsqueezed grid.
  EXPECT_NEAR(Pos(shown[0]).y, -34.5f / 1.2f, 1e-3);
  EXPECT_EQ(BadgeText(shown[0]), "×38");
}

TEST_F(ZQQoLInventoryAdditionsTest, TheContentPanelStaysAtItsOriginUnderWheelAndDrag) {
  Load("bandage", 2);
  ZQQoLMobileAdapter::Configure(true);
  pc->OpenContainer(pack);
  step(2);
  // Recorded after the panel has opened and run two frames. The later comparisons are exact, so
  // even a small drift fails.
  const eng::Vector2 origin = pc->contPopulate->anchoredPosition();
  in().SetMousePosition({1200, 360});
  in().ScrollWheel({0, -3});
  step(1);
  EXPECT_EQ(pc->contPopulate->anchoredPosition(), origin);
  // Something else moved it: the guard puts it back.
  pc->contPopulate->SetAnchoredPosition(origin + eng::Vector2{0, 120});
  step(1);
  EXPECT_EQ(pc->contPopulate->anchoredPosition(), origin);
}

// Adds worn items to the pack fixture. `worn` is in the order the items were put on; the test
// compares cells with GetAllWearables instead, because the row follows the body's order.
class ZQQoLCarouselTest : public ZQQoLInventoryAdditionsTest {
 protected:
  std::vector<Item*> worn;
  // Wears up to `n` items of distinct wear slots from the catalogue.
  void Wear(size_t n) {
    std::set<std::string> slots;
    for (const auto& [id, info] : Item::GlobalItems) {
      if (worn.size() >= n) break;
      if (!info || !info->wearable || info->wearSlotId.empty() || slots.count(info->wearSlotId)) continue;
      Item* it = Make(id);
      if (!it) continue;
      body->WearWearable(it);
      // Whether the body accepted the item is read back afterwards. A slot is marked as used only
      // on success, so a refused item leaves it open for a later catalogue row.
      if (body->HasWearable(it)) {
        slots.insert(info->wearSlotId);
        worn.push_back(it);
      } else {
        eng::Engine::Destroy(it->gameObject());
      }
    }
    pc->UpdateWearables();
  }
  // Reads the items in button order, skipping inactive cells, so index 0 is the first cell shown.
  std::vector<Item*> ShownWorn() const {
    std::vector<Item*> v;
    for (eng::GameObject* c : pc->unwearButtons)
      if (c->activeSelf()) v.push_back(c->GetComponent<InvButton>()->refItem);
    return v;
  }
  // Null when the navigation object or the named child is missing; the test asserts that the
  // navigation exists before it presses anything.
  eng::ui::Button* Arrow(const char* name) const {
    eng::GameObject* nav = ZQQoLMobileAdapter::WearNavigation();
    if (!nav) return nullptr;
    for (const auto& ch : nav->children())
      if (ch->name() == name) return ch->GetComponent<eng::ui::Button>();
    return nullptr;
  }
};

TEST_F(ZQQoLCarouselTest, EightWornItemsShowSevenCellsBetweenArrowsThatWrap) {
  Wear(8);
  ASSERT_EQ(worn.size(), 8u) << "the catalogue needs eight wear slots";
  const std::vector<Item*> all = body->GetAllWearables();
  pc->radialOpen = true;  // the arrows take presses while the inventory is open
  ZQQoLMobileAdapter::Configure(true);
  step(2);
  ASSERT_NE(ZQQoLMobileAdapter::WearNavigation(), nullptr);
  EXPECT_TRUE(ZQQoLMobileAdapter::WearNavigation()->activeSelf());
  auto shown = ShownWorn();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0], all[0]);
  EXPECT_FLOAT_EQ(pc->unwearButtons[0]->GetComponent<eng::ui::RectTransform>()->anchoredPosition().x, -330);

  Arrow("Next")->Press();
  step(1);
  shown = ShownWorn();
  ASSERT_EQ(shown.size(), 7u);
  // At offset 1 cell i shows item i + 1, so item 0 is the one left out.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(shown[i], all[i + 1]);
  // The offset changes within the press itself, so no frame is needed between presses: 1 + 6 = 7,
  // one more wraps to 0, and one back from 0 gives 7.
  for (int i = 0; i < 6; ++i) Arrow("Next")->Press();
  EXPECT_EQ(ZQQoLMobileAdapter::WearOffset(), 7);
  Arrow("Next")->Press();
  EXPECT_EQ(ZQQoLMobileAdapter::WearOffset(), 0);
  Arrow("Previous")->Press();
  EXPECT_EQ(ZQQoLMobileAdapter::WearOffset(), 7);
  step(1);
  EXPECT_EQ(ShownWorn()[0], all[7]);
  // At offset 7 the second cell shows item (7 + 1) mod 8 = 0.
  EXPECT_EQ(ShownWorn()[1], all[0]);

  // Seven worn: no arrows, all seven in one row.
  body->DropWearable(worn.back());
  pc->UpdateWearables();
  step(1);
  EXPECT_FALSE(ZQQoLMobileAdapter::WearNavigation()->activeSelf());
  EXPECT_EQ(ShownWorn().size(), 7u);
  // Offset 7 would lie outside seven items, so it has to fall back to 0 once the arrows go.
  EXPECT_EQ(ZQQoLMobileAdapter::WearOffset(), 0);

  // Off: the arrows are destroyed.
  ZQQoLMobileAdapter::Configure(false);
  step(1);
  EXPECT_EQ(ZQQoLMobileAdapter::WearNavigation(), nullptr);
}

// An empty row yields -1 as "no item". Otherwise offset and cell are added and wrapped: 5 + 6 = 11
// over 9 gives 2. Offset -1 over 8 must give 7, where the plain C++ remainder would give -1.
TEST(ZQQoLCarouselIndex, WrapsAndIsNeverNegative) {
  struct Case {
    int offset, visible, count, want;
  } cases[] = {{0, 0, 0, -1}, {0, 3, 8, 3}, {7, 1, 8, 0}, {-1, 0, 8, 7}, {5, 6, 9, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ZQQoLMobileAdapter::WearableCarouselIndex(c.offset, c.visible, c.count), c.want)
        << c.offset << " " << c.visible << " " << c.count;
  EXPECT_EQ(ZQQoLMobileAdapter::ContainerMaxScroll(500), 0);
}

}  // namespace
