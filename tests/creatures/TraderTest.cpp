// Traders as the world's templates build them, met by the game scene's real
// player and controller: stock and prices, the meeting, the trade panel, buying
// with credit, handing over items, haggling and the dune trader's bite,
// threats, hugs, hostility, death, and the bought-item mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "body/Limb.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "creatures/BoughtItem.h"
#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/InvButton.h"
#include "items/UsableObject.h"
#include "player/DrawnPopulationFixture.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"

namespace playertest {
namespace {

using Pref = TraderScript::TraderItemPreference;

bool OneOf(const std::string& s, const std::vector<std::string>& lines) {
  return std::find(lines.begin(), lines.end(), s) != lines.end();
}

class TraderTest : public DrawnPopulationTest {
 protected:
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  // A trader of template "trader" + n beside the player, met and settled.
  TraderScript* Meet(int n = 1, float dx = 2) {
    const eng::Vector2 at = BodyPos() + eng::Vector2{dx, -1};
    eng::GameObject* go = eng::Templates::Instantiate("trader" + std::to_string(n), {at.x, at.y, 0});
    EXPECT_NE(go, nullptr);
    auto* t = go ? go->GetComponent<TraderScript>() : nullptr;
    step(2);
    // It stays where it was put (it glides only toward a place it was given).
    if (t) {
      EXPECT_NEAR(t->transform().position().x, at.x, 1e-3f);
    }
    return t;
  }
  // A loose catalogue item near the player.
  Item* Spawn(const std::string& id) {
    eng::GameObject* go = eng::Templates::Instantiate(id, {BodyPos().x + 1, BodyPos().y, 0});
    return go ? go->GetComponent<Item>() : nullptr;
  }
  // Live rows of the stock list (rows being destroyed left out).
  std::vector<eng::GameObject*> Rows(const char* name) const {
    std::vector<eng::GameObject*> out;
    for (auto& c : pc->traderInventory->gameObject()->children())
      if (c && !c->pendingDestroy() && c->name() == name) out.push_back(c.get());
    return out;
  }
  static std::string RowText(eng::GameObject* row, size_t child) {
    return row->children()[child]->GetComponent<eng::ui::Text>()->text();
  }
  static TraderScript::TraderItem Entry(const std::string& id, int value, Pref p) {
    return TraderScript::TraderItem{id, false, value, p};
  }
  // A catalogue item worth 12 or more that is not a container.
  static std::string Valuable() {
    for (auto& [id, info] : Item::GlobalItems)
      if (info->value >= 12 && !info->untradeable && info->category != "container" && eng::Templates::Exists(id))
        return id;
    return "";
  }
  int Count(const std::string& id) const {
    int n = 0;
    for (Item* it : Item::allItems) n += !it->pendingDestroy() && it->id == id ? 1 : 0;
    return n;
  }
};

TEST_F(TraderTest, StockIsGeneratedSortedAndPricedByReputationAndPreference) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  EXPECT_GE(t->items.size(), 6u);
  EXPECT_LE(t->items.size(), 24u + 1);  // a bleeding player gets a bandage on top
  EXPECT_TRUE(std::is_sorted(t->items.begin(), t->items.end(),
                             [](const auto& a, const auto& b) { return a.preference < b.preference; }));
  for (const auto& e : t->items) {
    ASSERT_NE(e.info(), nullptr) << e.id;
    EXPECT_GE(e.value, 1) << e.id;
    EXPECT_FALSE(e.info()->untradeable) << e.id;
  }
  // The zazav trader adds two kinds of ammunition and a gun.
  TraderScript* z = Meet(2, -2);
  const auto guns = std::count_if(z->items.begin(), z->items.end(), [](const auto& e) {
    return e.id == "pistol" || e.id == "rifle" || e.id == "shotgun";
  });
  EXPECT_EQ(guns, 1);

  t->reputation = 100;  // the template's curve gives 1.0 here
  t->freeAmount = 0;
  t->freeDressing = false;
  struct Case {
    int value;
    Pref pref;
    int price;
  } cases[] = {{10, Pref::WantsTrade, 7}, {10, Pref::Indifferent, 10}, {10, Pref::WantsKeep, 15},
               {5, Pref::WantsTrade, 4},  {5, Pref::WantsKeep, 8},     {3, Pref::WantsKeep, 4}};
  for (const Case& c : cases) EXPECT_EQ(t->ItemPrice(Entry("rope", c.value, c.pref)), c.price) << c.value;
  // Goodwill lowers prices, ill will raises them.
  t->reputation = 180;
  EXPECT_LT(t->ItemPrice(Entry("rope", 20, Pref::Indifferent)), 20);
  t->reputation = 20;
  EXPECT_GT(t->ItemPrice(Entry("rope", 20, Pref::Indifferent)), 20);
  // Free dressings and won freebies cost nothing.
  t->freeDressing = true;
  EXPECT_EQ(t->ItemPrice(Entry("bandage", 20, Pref::Indifferent)), 0);
  EXPECT_GT(t->ItemPrice(Entry("rope", 20, Pref::Indifferent)), 0);
  t->freeAmount = 1;
  EXPECT_EQ(t->ItemPrice(Entry("rope", 20, Pref::WantsKeep)), 0);
}

TEST_F(TraderTest, MeetingGreetsAndThePanelOpensShowsTheStockAndClosesOutOfReach) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->startedConvo);
  EXPECT_TRUE(pc->currentTrader == t);
  EXPECT_TRUE(pc->lastTrader == t);
  step(100);  // the player's line, then the trader's greeting
  const std::string said = t->talker->currentString;
  const bool greeting = OneOf(said, Locale::GetCharacter("tradermeetgood", 0)) ||
                        OneOf(said, Locale::GetCharacter("tradermeetnormal", 0)) ||
                        OneOf(said, Locale::GetCharacter("tradermeetbad", 0));
  EXPECT_TRUE(greeting) << said;
  EXPECT_GT(t->standTarget, 0.85f);

  // Using the trader opens the panel.
  t->gameObject()->SendMessage("OnUse");
  step(1);
  ASSERT_TRUE(pc->TradeMenuOpen());
  EXPECT_TRUE(pc->radialOpen);
  EXPECT_EQ(pc->traderNameText->text(), Locale::GetOther("experiment"));
  EXPECT_EQ(Rows("TraderItemPanel").size(), t->items.size());
  int groups = 1;
  for (size_t i = 1; i < t->items.size(); ++i) groups += t->items[i].preference != t->items[i - 1].preference;
  EXPECT_EQ(static_cast<int>(Rows("TraderInvSplit").size()), groups);
  EXPECT_FLOAT_EQ(pc->traderInventory->sizeDelta().y, 50.0f * groups + 120.0f * t->items.size());
  eng::GameObject* first = Rows("TraderItemPanel").front();
  const int price = t->ItemPrice(t->items.front());
  EXPECT_EQ(RowText(first, 4), price == 0 ? Locale::GetOther("free") : Locale::GetOther("costs") + std::to_string(price));
  EXPECT_EQ(RowText(first, 2), t->items.front().info()->fullName);

  // Folding the first group keeps its header and drops its rows.
  const Pref firstPref = t->items.front().preference;
  const auto inFirst = std::count_if(t->items.begin(), t->items.end(), [&](const auto& e) { return e.preference == firstPref; });
  pc->TraderToggleCategory(static_cast<int>(firstPref));
  EXPECT_EQ(Rows("TraderItemPanel").size(), t->items.size() - static_cast<size_t>(inFirst));
  EXPECT_EQ(static_cast<int>(Rows("TraderInvSplit").size()), groups);
  EXPECT_FLOAT_EQ(pc->traderInventory->sizeDelta().y, 50.0f * groups + 120.0f * (t->items.size() - inFirst));

  // Reputation is shown clamped to the bar's range.
  t->reputation = 250;
  pc->UpdateTradeTexts();
  EXPECT_EQ(pc->traderRepText->text(), "<sprite index=18>200");
  step(1);  // the bar's pixel snapper shows the fill
  EXPECT_FLOAT_EQ(pc->traderRepBar->fillAmount(), 1);
  t->reputation = -20;
  pc->UpdateTradeTexts();
  EXPECT_EQ(pc->traderRepText->text(), "<sprite index=18>0");
  step(1);
  EXPECT_FLOAT_EQ(pc->traderRepBar->fillAmount(), 0);
  // A whole pixel of the bar at a time: 101 of 200 is 25.25 of its 50 pixels, shown as 25.
  t->reputation = 101;
  pc->UpdateTradeTexts();
  step(1);
  EXPECT_FLOAT_EQ(pc->traderRepBar->fillAmount(), 0.5f);
  t->reputation = 100;

  // Walking out of reach closes the panel on the next frame.
  body->transform().SetPosition({BodyPos().x - 15, BodyPos().y, 0});
  step(2);
  EXPECT_FALSE(pc->TradeMenuOpen());
  EXPECT_TRUE(Rows("TraderItemPanel").empty());
}

TEST_F(TraderTest, BuyingSpendsCreditAndHandingOverGrantsItUpToTheCap) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  t->gameObject()->SendMessage("OnUse");
  step(1);
  t->reputation = 100;
  t->freeAmount = 0;
  t->freeDressing = false;
  const TraderScript::TraderItem wanted = t->items.front();
  const int price = t->ItemPrice(wanted);
  ASSERT_GT(price, 0);
  const size_t stock = t->items.size();

  // Too little credit: a refusal, a reputation penalty, nothing made.
  step(1);
  const int before = Count(wanted.id);
  Rows("TraderItemPanel").front()->children()[6]->GetComponent<eng::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(t->items.size(), stock);
  EXPECT_FLOAT_EQ(t->reputation, 98);
  EXPECT_EQ(Count(wanted.id), before);
  EXPECT_TRUE(OneOf(t->talker->currentString, Locale::GetCharacter("traderbuyfail", 0)));

  // Handing over: an item worth 25 at 50 of 60 grants 10; the next is refused.
  t->reputation = 100;
  t->totalValueGiven = 50;
  t->valueGiven = 0;
  const std::string valuable = Valuable();
  ASSERT_FALSE(valuable.empty());
  Item* gift = Spawn(valuable);
  ASSERT_NE(gift, nullptr);
  step(1);
  const int had = Count(valuable);
  t->GiveItem(gift);
  EXPECT_EQ(t->valueGiven, 10);
  EXPECT_EQ(t->totalValueGiven, 60);
  step(1);
  EXPECT_EQ(Count(valuable), had - 1);
  Item* refused = Spawn(valuable);
  step(1);
  t->GiveItem(refused);
  step(1);
  EXPECT_EQ(Count(valuable), had);
  EXPECT_EQ(t->valueGiven, 10);
  EXPECT_TRUE(OneOf(t->talker->currentString, Locale::GetCharacter("tradergiveitemrefuse", 0)));
  // A container with something in it is refused with an alert.
  Item* bag = Spawn("foliagebag");
  ASSERT_NE(bag, nullptr);
  Item* stick = Spawn("stick");
  ASSERT_NE(stick, nullptr);
  bag->container()->LoadItem(stick);
  ASSERT_GT(bag->container()->GetHoldingWeight(), 0);
  t->totalValueGiven = 0;
  t->GiveItem(bag);
  EXPECT_EQ(t->totalValueGiven, 0);
  EXPECT_EQ(pc->alertText(), Locale::GetOther("alertsellcontainer"));

  // Enough credit: the item is made, marked bought and picked up; the row goes.
  t->valueGiven = price + 3;
  t->totalValueGiven = 10;
  pc->RefreshTraderInventories();
  Rows("TraderItemPanel").front()->children()[6]->GetComponent<eng::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(t->items.size(), stock - 1);
  EXPECT_EQ(t->valueGiven, 3);
  step(1);
  EXPECT_EQ(Count(wanted.id), before + 1);
  Item* bought = nullptr;
  for (Item* it : Item::allItems)
    if (it->id == wanted.id && it->GetComponent<BoughtItem>()) bought = it;
  ASSERT_NE(bought, nullptr);
  EXPECT_TRUE(body->HoldingItem(bought) || bought->ParentContainer());
  EXPECT_EQ(Rows("TraderItemPanel").size(), stock - 1);

  // The bought item cannot go back for credit until its mark runs out.
  const int credit = t->valueGiven;
  if (bought->Stats().GetValue(bought) >= 1) {
    t->GiveItem(bought);
    EXPECT_EQ(t->valueGiven, credit);
    bought->GetComponent<BoughtItem>()->time = 0.05f;
    step(10);
    EXPECT_EQ(bought->GetComponent<BoughtItem>(), nullptr);
    t->GiveItem(bought);
    EXPECT_GT(t->valueGiven, credit);
  }
}

TEST_F(TraderTest, HagglingMovesReputationLessEachTimeAndTheDuneTraderBitesForCredit) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  for (int n = 1; n <= 9; ++n) {
    const float rep = t->reputation;
    pc->TraderTryHaggle();
    EXPECT_FLOAT_EQ(t->haggleAmount, static_cast<float>(n));
    EXPECT_LE(std::abs(t->reputation - rep), 25.0f / n + 1e-3f) << n;
    if (n >= 8) {
      EXPECT_EQ(t->talker->currentString, "...") << n;
    }
  }

  TraderScript* d = Meet(3, -2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->character, 2);
  for (Limb* l : body->limbs) l->prostheticInfo.hasProsthetic = false;
  struct Case {
    bool prosthetic;
    int minCredit, maxCredit;
  } cases[] = {{false, 6, 10}, {true, 2, 4}};
  for (const Case& c : cases) {
    for (size_t i = 3; i < body->limbs.size(); ++i) body->limbs[i]->prostheticInfo.hasProsthetic = c.prosthetic;
    d->valueGiven = d->totalValueGiven = 0;
    float muscle = 0;
    for (Limb* l : body->limbs) muscle += l->muscleHealth;
    d->TryHaggle();
    float after = 0;
    for (Limb* l : body->limbs) after += l->muscleHealth;
    EXPECT_LT(after, muscle);
    EXPECT_GE(d->valueGiven, c.minCredit);
    EXPECT_LE(d->valueGiven, c.maxCredit);
    EXPECT_EQ(d->valueGiven, d->totalValueGiven);
    EXPECT_FLOAT_EQ(d->haggleAmount, 0);
  }
  // At the cap it only says "...".
  d->totalValueGiven = TraderScript::MAX_VALUE_GIVEN;
  const int credit = d->valueGiven;
  d->TryHaggle();
  EXPECT_EQ(d->talker->currentString, "...");
  EXPECT_EQ(d->valueGiven, credit);
}

TEST_F(TraderTest, AThreatWinsFreeGoodsOrTurnsTheTraderHostile) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  t->gameObject()->SendMessage("OnUse");
  step(1);
  // A successful threat (36 is above 30) makes the next purchases free and silent.
  bool won = false;
  for (int i = 0; i < 200 && !won; ++i) {
    t->reputation = 120;
    t->freeAmount = 0;
    t->Threaten();
    EXPECT_FLOAT_EQ(t->reputation, 36);
    won = t->freeAmount > 0;
    if (t->hostile()) t->hostility = 0;
  }
  ASSERT_TRUE(won);
  EXPECT_GE(t->freeAmount, 2);
  EXPECT_LE(t->freeAmount, 3);
  const int free = t->freeAmount;
  const size_t stock = t->items.size();
  t->valueGiven = 0;
  t->talker->currentString.clear();
  t->TryPurchase(t->items.front());
  EXPECT_EQ(t->items.size(), stock - 1);
  EXPECT_EQ(t->freeAmount, free - 1);
  EXPECT_TRUE(t->talker->currentString.empty());

  // From 90 a threat leaves 27: at best a warning, never free goods.
  for (int i = 0; i < 50; ++i) {
    t->reputation = 90;
    t->freeAmount = 0;
    t->hostility = 0;
    t->Threaten();
    EXPECT_EQ(t->freeAmount, 0);
    if (t->hostile()) break;
  }
  // Once hostile it no longer registers with the panel, which closes.
  t->hostility = 100;
  step(2);
  EXPECT_FALSE(pc->currentTrader);
  EXPECT_FALSE(pc->TradeMenuOpen());
}

TEST_F(TraderTest, HugsMoveReputationOnceAndMovingNeedsSeventy) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  body->dirtyness = 0;
  t->reputation = 110;
  t->TryHug();
  EXPECT_FLOAT_EQ(t->reputation, 115);
  EXPECT_TRUE(t->didHug);
  t->TryHug();
  EXPECT_FLOAT_EQ(t->reputation, 115);
  EXPECT_TRUE(OneOf(t->talker->currentString, Locale::GetCharacter("traderhugsuccess", 0)));

  TraderScript* u = Meet(1, -2);
  u->reputation = 80;
  const float mood = body->happiness;
  u->TryHug();
  EXPECT_FLOAT_EQ(u->reputation, 72);
  EXPECT_FLOAT_EQ(body->happiness, mood - 2.5f);
  u->TryHug();  // the refusal again, without any further effect
  EXPECT_FLOAT_EQ(u->reputation, 72);
  EXPECT_TRUE(OneOf(u->talker->currentString, Locale::GetCharacter("traderhugfail", 0)));

  u->MoveRange = {-40, -20};
  u->reputation = 69.9f;
  EXPECT_FALSE(u->AskToMove());
  u->reputation = 70;
  EXPECT_TRUE(u->AskToMove());
  EXPECT_TRUE(u->didMove);
  EXPECT_FLOAT_EQ(u->desiredPos.x, -30);
}

TEST_F(TraderTest, LowReputationBuildsHostilityThenSwings) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  step(200);  // the greeting is over
  t->reputation = 25;
  const float muscle = [this] {
    float m = 0;
    for (Limb* l : body->limbs) m += l->muscleHealth;
    return m;
  }();
  step(60 * 10);
  EXPECT_GT(t->hostility, 45);
  EXPECT_LT(t->hostility, 55);
  EXPECT_EQ(t->hostileLineTime, 1);
  // Near a trader the player looks at its head, not yet in fear.
  const eng::Vector3 head = t->head->position();
  EXPECT_GT(body->overrideLookTime, 0);
  EXPECT_NEAR(body->overrideLookPos.x, head.x, 1e-3f);
  EXPECT_NEAR(body->overrideLookPos.y, head.y, 1e-3f);
  EXPECT_LE(body->eyeScareTime, 0);
  step(60 * 11);
  EXPECT_TRUE(t->hostile());
  EXPECT_EQ(t->hostileLineTime, 3);
  EXPECT_GT(body->eyeScareTime, 0);  // a trader turned hostile scares the face
  EXPECT_FALSE(t->build->cantHit);
  step(60 * 3);
  float m = 0;
  for (Limb* l : body->limbs) m += l->muscleHealth;
  EXPECT_LT(m, muscle);
  EXPECT_GT(pc->threatMusicTime, 0);
}

TEST_F(TraderTest, ADeadTraderDropsItsStockOnceAndWeighsOnThePlayer) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  const size_t stock = t->items.size();
  const size_t loose = Item::allItems.size();
  const float mood = body->happiness, trauma = body->traumaAmount;
  t->build->SetHealth(150);
  step(2);
  EXPECT_TRUE(t->items.empty());
  EXPECT_TRUE(t->didDeathMoodDebuff);
  EXPECT_LE(Item::allItems.size() - loose, stock);
  EXPECT_NEAR(body->happiness, mood - 10, 0.01f);
  EXPECT_NEAR(body->traumaAmount, trauma + 30, 0.01f);
  EXPECT_EQ(t->GetComponent<UsableObject>(), nullptr);
  EXPECT_EQ(t->build->fullName, Locale::GetBuilding("corpseseen"));
  // A dead trader trades no more.
  t->valueGiven = 60;
  t->items.push_back(Entry("rope", 1, Pref::Indifferent));
  t->TryPurchase(t->items.back());
  EXPECT_EQ(t->items.size(), 1u);
  step(5);
  EXPECT_FALSE(pc->currentTrader);
}

// The hostility warning, said with the trade panel open, is written once: in the panel. Its
// world line over the trader shows again once the panel is closed.
TEST_F(TraderTest, TheWarningLineIsDrawnOnceWhileThePanelShowsIt) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  step(200);
  t->gameObject()->SendMessage("OnUse");
  step(1);
  ASSERT_TRUE(pc->TradeMenuOpen());
  t->reputation = 25;
  for (int i = 0; i < 60 * 12 && t->hostileLineTime < 1; ++i) step(1);
  ASSERT_GE(t->hostileLineTime, 1);
  step(20);  // the warning is being written
  ASSERT_NE(t->talker->text, nullptr);
  ASSERT_FALSE(t->talker->visibleText().empty());
  const std::string panel = pc->traderTalkText->text();  // a frame behind the line as it is written
  EXPECT_FALSE(panel.empty());
  EXPECT_EQ(t->talker->visibleText().rfind(panel, 0), 0u) << panel;
  EXPECT_FALSE(t->talker->text->isActiveAndEnabled());  // not a second time in the world
  pc->ToggleTradeMenu();
  step(1);
  ASSERT_FALSE(pc->TradeMenuOpen());
  EXPECT_TRUE(t->talker->text->isActiveAndEnabled());
}

TEST_F(TraderTest, AnItemDraggedFromTheRingOntoTheGiveAreaBecomesCredit) {
  TraderScript* t = Meet(1);
  ASSERT_NE(t, nullptr);
  const std::string valuable = Valuable();
  Item* gift = Spawn(valuable);
  ASSERT_NE(gift, nullptr);
  body->AutoPickUpItem(gift);
  ASSERT_TRUE(body->HoldingItem(gift));
  t->gameObject()->SendMessage("OnUse");
  step(60);  // the ring grows beside the panel
  eng::ui::Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(pc->TradeMenuOpen());
  auto centre = [](eng::GameObject* go) {
    const eng::Rect r = go->GetComponent<eng::ui::RectTransform>()->worldRect();
    return eng::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  eng::GameObject* cell = nullptr;
  for (InvButton* b : pc->radialSlotButtons)
    if (b->GetItem() == gift) cell = b->gameObject();
  ASSERT_NE(cell, nullptr);
  const eng::Vector2 from = centre(cell), to = centre(pc->tradeGiveArea);
  in().SetMousePosition(from);
  step();
  in().PressMouseButton(1);
  step();
  ASSERT_EQ(pc->dragItem, gift);
  for (int i = 1; i <= 3; ++i) {
    in().SetMousePosition(from + (to - from) * (static_cast<float>(i) / 3));
    step();
  }
  in().ReleaseMouseButton(1);
  step(2);
  EXPECT_GT(t->valueGiven, 0);
  EXPECT_EQ(t->valueGiven, t->totalValueGiven);
  EXPECT_EQ(Count(valuable), 0);
}

}  // namespace
}  // namespace playertest
