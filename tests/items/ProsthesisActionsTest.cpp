// The limb actions that fit, repair and remove limbs and start the
// defibrillators, as the catalogue binds them.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "items/BatteryItem.h"
#include "items/ItemsFixture.h"
#include "items/ProsthesisActions.h"
#include "minigames/MinigameBase.h"
#include "minigames/TreatmentMinigames.h"

namespace {

// Which minigame a limb action asked for.
struct Request {
  std::string what;
  Limb* limb;
  // Stays 0 for the makers that receive only a limb; the repair maker fills it in.
  int holes = 0;
};

// A minigame that does nothing, standing in for the real one.
struct Probe : Minigame {
  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return ""; }
  bool NeedsItem() override { return false; }
  void Start() override {}
  // Ignores input, so a probe does not finish by itself and the tests end it through the host.
  void Update(const UiCasts&) override {}
  const char* Name() const override { return "Probe"; }
};

// Swaps the shared minigame makers for recorders, so a test can see which treatment a limb action
// requested, and for which limb, without playing it.
class ProsthesisActionsTest : public itemstest::ItemsTest {
 protected:
  std::vector<Request> started;

  void SetUp() override {
    ItemsTest::SetUp();
    MinigameBase::CreateHost();
    step(1);
    auto record = [this](const char* what) -> TreatmentMinigames::LimbMaker {
      return [this, what](Limb* l) -> std::unique_ptr<Minigame> {
        started.push_back({what, l});
        return std::make_unique<Probe>();
      };
    };
    TreatmentMinigames::amputation = record("amputation");
    TreatmentMinigames::aed = record("aed");
    TreatmentMinigames::manualDefib = record("manualdefib");
    TreatmentMinigames::prosthesisRepair = [this](Limb* l, int holes) -> std::unique_ptr<Minigame> {
      started.push_back({"repair", l, holes});
      return std::make_unique<Probe>();
    };
  }
  void TearDown() override {
    // The makers are static and their lambdas hold this fixture's pointer, so they are cleared
    // before the fixture goes away.
    TreatmentMinigames::amputation = TreatmentMinigames::aed = TreatmentMinigames::manualDefib = nullptr;
    TreatmentMinigames::prosthesisRepair = nullptr;
    ItemsTest::TearDown();
  }
  Item* Make(const std::string& id) { return Spawn(id, {3, 0}); }
  // A failed ASSERT here leaves only this helper; the calling test carries on. The step afterwards
  // lets deferred destruction take effect.
  void OnLimb(Item* it, int limb) {
    ASSERT_TRUE(it->Stats().usableOnLimb) << it->id;
    ASSERT_TRUE(it->Stats().useLimbAction) << it->id;
    it->Stats().useLimbAction(body->limbs[static_cast<size_t>(limb)], it);
    step(1);
  }
  void Lose(int limb) { body->limbs[static_cast<size_t>(limb)]->Dismember(); }
  // Compares addresses and never reads through the argument, so it can be asked about an item that
  // has already been destroyed.
  bool Alive(Item* it) {
    for (Item* x : Item::allItems)
      if (x == it && !x->pendingDestroy()) return true;
    return false;
  }
};

TEST_F(ProsthesisActionsTest, AProsthesisGoesOnTheTorsoAndFitsTheFirstLostLimb) {
  Item* peg = Make("peglimb");
  OnLimb(peg, 4);  // a forearm
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertprosthesisbody"));
  OnLimb(peg, 1);  // the upper torso, nothing lost
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertprosthesisarm"));
  OnLimb(peg, 2);
  EXPECT_EQ(cam->alertText(), Locale::GetOther("alertprosthesisleg"));

  // Exactly the intelligence a peg limb requires, so chance does not decide the fitting.
  body->skills.INT = 7;
  Lose(3);  // an upper arm, joined to the upper torso
  Limb* arm = body->limbs[3];
  OnLimb(peg, 1);
  EXPECT_FALSE(arm->dismembered);
  EXPECT_TRUE(arm->fitted());
  EXPECT_EQ(arm->prostheticInfo.itemId, "peglimb");
  EXPECT_EQ(arm->prostheticInfo.destroyItem, "woodscraps");
  EXPECT_TRUE(body->limbs[4]->fitted());  // the whole extremity
  EXPECT_FALSE(Alive(peg));
}

TEST_F(ProsthesisActionsTest, BelowTheRequiredIntelligenceTheFittingMayFailAndHurtsTheTorso) {
  EXPECT_EQ(prosthesis_actions::RequiredIntelligence("peglimb"), 7);
  EXPECT_EQ(prosthesis_actions::RequiredIntelligence("steelprosthesis"), 10);
  EXPECT_EQ(prosthesis_actions::RequiredIntelligence("peo"), 14);
  Lose(3);
  body->skills.INT = 0;  // success chance 0
  Item* steel = Make("steelprosthesis");
  Limb* torso = body->limbs[1];
  torso->skinHealth = 90, torso->pain = 0;  // the stump's wound aside
  const float skin = torso->skinHealth, pain = torso->pain;
  OnLimb(steel, 1);
  EXPECT_TRUE(body->limbs[3]->dismembered);
  // The tolerance leaves room for what the frame stepped in OnLimb changes.
  EXPECT_NEAR(torso->skinHealth, skin - 8, 0.1f);
  EXPECT_NEAR(torso->pain, pain + 10, 0.5f);
  std::string expected = Locale::GetOther("alertprosthesisfail");
  // The alert names the required intelligence, 10 for steel, in place of the "<>" mark.
  expected.replace(expected.find("<>"), 2, "10");
  EXPECT_EQ(cam->alertText(), expected);
  EXPECT_TRUE(Alive(steel));  // not spent

  // With INT 9 a steel prosthesis fits 36 times in a hundred.
  body->skills.INT = 9;
  // A fixed seed makes the 600 draws repeat from run to run.
  eng::Random::InitState(7);
  int fits = 0;
  const int tries = 600;
  for (int i = 0; i < tries; ++i) {
    // Each failure costs the torso 8 skin health, so it is restored before every try to keep the
    // damage from piling up.
    torso->skinHealth = torso->muscleHealth = 100;
    steel->Stats().useLimbAction(torso, steel);
    if (body->limbs[3]->fitted()) {
      ++fits;
      body->limbs[3]->Dismember();
      // A successful fitting uses up the item, and the limb is lost again above, so the next try
      // needs a new prosthesis.
      steel = Make("steelprosthesis");
      step(1);
    }
  }
  // The standard deviation is sqrt(0.36 * 0.64 / 600), about 0.02, so 0.07 allows roughly three
  // and a half of them.
  EXPECT_NEAR(fits / static_cast<float>(tries), 0.36f, 0.07f);
}

TEST_F(ProsthesisActionsTest, RepairMaterialMendsOnlyItsOwnDamagedProsthesis) {
  Lose(6);
  body->limbs[6]->AttachProsthetic(Item::PegLimbInfo(), false);
  Limb* leg = body->limbs[6];
  leg->muscleHealth = 50;
  OnLimb(Make("scrapmetal"), 6);  // scrap mends steel, not wood
  EXPECT_TRUE(started.empty());
  OnLimb(Make("woodpanel"), 6);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].what, "repair");
  EXPECT_EQ(started[0].holes, 1);
  // Ends the repair, so the refusals below come from the leg's state and not from a busy host.
  MinigameBase::main->EndMinigame();
  // At 99 the leg counts as too little damaged to mend. The next attempt has damage enough but is
  // refused for the dislocation.
  leg->muscleHealth = 99;
  OnLimb(Make("stick"), 6);
  leg->muscleHealth = 50, leg->dislocated = true;
  OnLimb(Make("stick"), 6);
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(ProsthesisActionsTest, ABladeAmputatesExtremitiesAndTakesAProsthesisOffAtOnce) {
  Item* machete = Make("machete");
  for (int torso : {0, 1, 2}) OnLimb(machete, torso);
  EXPECT_TRUE(started.empty());
  OnLimb(machete, 4);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].what, "amputation");
  EXPECT_EQ(started[0].limb, body->limbs[4]);
  MinigameBase::main->EndMinigame();

  Lose(3);
  body->limbs[3]->AttachProsthetic(Item::PegLimbInfo(), false);
  // Clears the bleeding left by losing the limb, so the later check measures only the removal of
  // the prosthesis.
  body->limbs[1]->bleedAmount = 0;
  OnLimb(machete, 3);
  EXPECT_EQ(started.size(), 1u);  // no minigame
  EXPECT_TRUE(body->limbs[3]->dismembered);
  EXPECT_FALSE(body->limbs[3]->fitted());
  EXPECT_FLOAT_EQ(body->limbs[1]->bleedAmount, 0);  // the stump's 10, less the 10
  int woodscraps = 0;
  for (Item* it : Item::allItems) woodscraps += it->id == "woodscraps" && !it->pendingDestroy();
  EXPECT_GT(woodscraps, 0);  // what the prosthesis leaves
}

TEST_F(ProsthesisActionsTest, DefibrillatorsNeedCharge) {
  struct Case {
    const char* id;
    float charge;
    bool starts;
  } cases[] = {{"manualdefibrillator", 0, false},
               {"manualdefibrillator", 0.01f, true},
               {"aed", prosthesis_actions::kAedMinCharge * 0.5f, false},
               {"aed", 1, true}};
  for (const Case& c : cases) {
    started.clear();
    Item* d = Make(c.id);
    ASSERT_NE(d->GetComponent<BatteryItem>(), nullptr);
    // The item's condition serves as the battery's charge.
    d->condition = c.charge;
    OnLimb(d, 1);
    EXPECT_EQ(started.size(), c.starts ? 1u : 0u) << c.id << " " << c.charge;
    // A minigame left running would still occupy the host when the next case starts.
    if (MinigameBase::main->running()) MinigameBase::main->EndMinigame();
  }
}

TEST_F(ProsthesisActionsTest, AnAmputeeRunStartsWithPegLimbs) {
  // Run settings are static, but the base SetUp assigns them afresh, so this entry does not carry
  // over into later tests of this fixture.
  WorldGeneration::runSettings["amputee"] = true;
  world->ApplyFirstLayerRunSettings(*body);
  for (int i : {3, 6, 9, 12}) {
    EXPECT_TRUE(body->limbs[static_cast<size_t>(i)]->fitted()) << i;
    EXPECT_EQ(body->limbs[static_cast<size_t>(i)]->prostheticInfo.itemId, "peglimb");
  }
}

}  // namespace
