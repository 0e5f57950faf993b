// Tourniquet and splint: put on by their catalogue rows, acting on the limb
// while they sit there and given back as items by the health panel's button.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "items/Item.h"
#include "minigames/MinigameFixture.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "player/PlayerCamera.h"
#include "run/Saveable.h"
#include "world/WorldServices.h"

namespace {

class DeviceTest : public minigametest::MinigameTest {
 protected:
  WoundView* wv = nullptr;
  void SetUp() override {
    MinigameTest::SetUp();
    wv = WoundView::CreatePanel(cam);
  }
  Limb* L(int i) { return body->limbs[size_t(i)]; }
  // Uses the row's limb action with a fresh item; returns whether the item was spent.
  bool Use(const std::string& id, Limb* limb, float condition = 1) {
    Item* it = Spawn(id, {0, 0});
    EXPECT_NE(it, nullptr);
    if (!it) return false;
    it->condition = condition;
    eng::Handle<eng::GameObject> h(it->gameObject());
    Item::GetItem(id).useLimbAction(limb, it);
    step(1);
    return !h;
  }
  std::vector<Item*> Carried(const std::string& id) {
    std::vector<Item*> out;
    for (Item* it : body->GetAllItemsThorough())
      if (it->id == id) out.push_back(it);
    return out;
  }
};

TEST_F(DeviceTest, TourniquetRefusesTheLimbsItCannotHold) {
  struct Case { const char* what; int limb; void (*prep)(Limb*); };
  const Case cases[] = {
      {"prosthesis", 4, [](Limb* l) { l->prostheticInfo.hasProsthetic = true; }},
      {"vital limb", 1, [](Limb*) {}},
      {"lower torso", 2, [](Limb*) {}},
      {"already has one", 10, [](Limb* l) { l->gameObject()->AddComponent<TourniquetScript>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Limb* limb = L(c.limb);
    c.prep(limb);
    const size_t before = limb->gameObject()->GetComponents<TourniquetScript>().size();
    Item* it = Spawn("tourniquet", {0, 0});
    ASSERT_NE(it, nullptr);
    Item::GetItem("tourniquet").useLimbAction(limb, it);
    step(1);
    EXPECT_EQ(limb->gameObject()->GetComponents<TourniquetScript>().size(), before);
    EXPECT_FLOAT_EQ(it->condition, 1);  // silent: no cost
    limb->prostheticInfo.hasProsthetic = false;
  }
  ASSERT_TRUE(Use("tourniquet", L(7), 0.6f));
  auto* tq = L(7)->GetComponent<TourniquetScript>();
  ASSERT_NE(tq, nullptr);
  EXPECT_NEAR(tq->condition, 0.475f, 1e-5f);
}

TEST_F(DeviceTest, TourniquetHoldsBackBleedingBelowItAndComesOffByTheButton) {
  Limb* upper = L(3);
  ASSERT_TRUE(Use("tourniquet", upper));
  auto* tq = upper->GetComponent<TourniquetScript>();
  ASSERT_NE(tq, nullptr);
  ASSERT_EQ(tq->affectedLimbs, (std::vector<Limb*>{L(3), L(4), L(5)}));
  for (Limb* l : tq->affectedLimbs) EXPECT_TRUE(l->blockedBleeding);
  EXPECT_FALSE(L(1)->blockedBleeding);
  EXPECT_FALSE(L(6)->blockedBleeding);
  L(4)->bleedAmount = 20;
  EXPECT_EQ(L(4)->totalBleedAmount(), 0);
  ASSERT_NE(tq->img, nullptr);  // its icon on the panel's limb

  // The button takes the tourniquet off first; the shrapnel waits for a second press.
  upper->shrapnel = 1;
  cam->selectedLimb = upper;
  cam->WoundSpecialAction();
  step(1);
  EXPECT_EQ(upper->GetComponent<TourniquetScript>(), nullptr);
  EXPECT_FALSE(host->running());
  for (int i = 3; i <= 5; ++i) EXPECT_FALSE(L(i)->blockedBleeding);
  L(4)->bleedAmount = 20;
  EXPECT_EQ(L(4)->totalBleedAmount(), 20);
  auto back = Carried("tourniquet");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0]->condition, 0.875f, 1e-5f);
  cam->WoundSpecialAction();
  EXPECT_TRUE(host->running());
}

TEST_F(DeviceTest, TourniquetKillsTissueAfterNineMinutesAndReddensItsIcon) {
  ASSERT_TRUE(Use("tourniquet", L(9)));
  auto* tq = L(9)->GetComponent<TourniquetScript>();
  ASSERT_NE(tq, nullptr);
  step(20, 0.25f);
  tq->timeApplied = 535;  // as a save would set it
  step(20, 0.25f);        // harmless up to 540 s
  for (int i = 9; i <= 11; ++i) EXPECT_GT(L(i)->muscleHealth, 99);
  step(120, 0.25f);
  EXPECT_NEAR(L(10)->muscleHealth, 100 - 2 * 30, 3);
  step(120, 0.25f);
  EXPECT_NEAR(tq->timeApplied, 600, 1.5f);
  for (int i = 9; i <= 11; ++i) {
    EXPECT_LT(L(i)->muscleHealth, 5);
    EXPECT_TRUE(L(i)->infected);
    EXPECT_GE(L(i)->infectionAmount, 10);
  }
  EXPECT_FALSE(L(12)->infected);
  EXPECT_LT(tq->img->color.g, 0);  // 1 - t / 540 keeps falling past nine minutes
  EXPECT_FLOAT_EQ(tq->img->color.r, 1);
}

TEST_F(DeviceTest, TourniquetIsSavedWithItsConditionAndTime) {
  ASSERT_TRUE(Use("tourniquet", L(6)));
  auto* tq = L(6)->GetComponent<TourniquetScript>();
  tq->timeApplied = 42.5f;
  eng::json map = Saveable::ComponentMap(L(6)->gameObject());
  const std::string key = std::string("TourniquetScript, ") + Saveable::kQualifiers;
  ASSERT_TRUE(map.contains(key)) << map.dump();
  EXPECT_FLOAT_EQ(map[key]["condition"].get<float>(), 0.875f);
  EXPECT_FLOAT_EQ(map[key]["timeApplied"].get<float>(), 42.5f);

  // Loaded onto a fresh limb: the start blocks the bleeding below again.
  const SaveableClass* k = Saveable::ForKey(key);
  ASSERT_NE(k, nullptr);
  auto* fresh = static_cast<TourniquetScript*>(k->add(L(9)->gameObject()));
  for (const auto& [field, v] : map[key].items())
    EXPECT_EQ(k->set(fresh, field, v, nullptr), SaveableClass::SetResult::Ok) << field;
  step(1);
  EXPECT_NEAR(fresh->timeApplied, 42.5f, 0.1f);
  EXPECT_TRUE(L(11)->blockedBleeding);
}

TEST_F(DeviceTest, CuttingOffBelowLeavesAHigherTourniquetOn) {
  ASSERT_TRUE(Use("tourniquet", L(3)));
  ASSERT_TRUE(Use("tourniquet", L(5)));
  L(4)->Dismember();
  step(1);
  EXPECT_NE(L(3)->GetComponent<TourniquetScript>(), nullptr);
  EXPECT_EQ(L(5)->GetComponent<TourniquetScript>(), nullptr);
  EXPECT_EQ(L(3)->GetComponent<TourniquetScript>()->affectedLimbs.size(), 3u);
}

TEST_F(DeviceTest, SplintHealsFasterWearsOutAndIsGivenBack) {
  Limb* shin = L(10);
  Limb* bare = L(13);
  for (Limb* l : {shin, bare}) {
    l->dislocated = true;
    l->dislocationTimer = 500;
  }
  EXPECT_FALSE(Use("splint", L(0)));  // never on the head
  ASSERT_TRUE(Use("splint", shin, 0.5f));
  EXPECT_FALSE(Use("carcasssplint", shin));  // one splint per limb
  auto* s = shin->GetComponent<SplintLimb>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(shin->splinted);
  const float d0 = shin->dislocationTimer, b0 = bare->dislocationTimer;
  step(240, 0.25f);
  EXPECT_NEAR(s->condition, 0.5f - 0.015f, 1e-3f);
  // Its own 0.07 a second on top of the limb's healing.
  EXPECT_NEAR((d0 - shin->dislocationTimer) - (b0 - bare->dislocationTimer), 0.07f * 60, 0.1f);

  const float left = s->condition;
  // A tourniquet on the same limb: one press takes both off, two items back.
  ASSERT_TRUE(Use("tourniquet", shin));
  cam->selectedLimb = shin;
  cam->WoundSpecialAction();
  step(1);
  EXPECT_EQ(shin->GetComponent<SplintLimb>(), nullptr);
  EXPECT_FALSE(shin->splinted);
  EXPECT_EQ(Carried("tourniquet").size(), 1u);
  auto splints = Carried("splint");
  ASSERT_EQ(splints.size(), 1u);
  EXPECT_NEAR(splints[0]->condition, left, 1e-3f);

  // Worn out: comes off by itself at condition 0.
  ASSERT_TRUE(Use("carcasssplint", bare, 0.001f));
  step(12, 0.25f);
  EXPECT_EQ(bare->GetComponent<SplintLimb>(), nullptr);
  EXPECT_FALSE(bare->splinted);
  const auto& made = world_services::RecentItems();
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.back().id, "carcasssplint");
  EXPECT_EQ(made.back().condition, 0);
}

}  // namespace
