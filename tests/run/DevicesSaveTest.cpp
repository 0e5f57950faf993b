// The saved parts of the devices and small item scripts come back with the
// run: a PDA's note and read flag, the Geiger counter's switch, a plush's look,
// a blueprint's recipe and a nondescript can's contents.
#include <gtest/gtest.h>

#include "items/BlueprintScript.h"
#include "items/Container.h"
#include "items/EPdaScript.h"
#include "items/GeigerCounterAudio.h"
#include "items/NonDescriptCan.h"
#include "items/PlushScript.h"
#include "run/SaveFixture.h"

namespace savetest {
namespace {

// Sets distinctive values on five items, saves, reloads the run and reads the values back. Two
// items are held, while three sit in a worn pack, so the save must also reach a container's
// contents. After the reload each component is looked up again by item id through Find, not
// through the earlier pointers.
template <class C>
C* Find(const std::string& id) {
  // An item marked for destruction can still be listed under the same id, so it is skipped. The
  // first live match that has the component wins, which suits one item per id.
  for (Item* it : Item::allItems)
    if (it->id == id && !it->pendingDestroy())
      if (auto* c = it->GetComponent<C>()) return c;
  return nullptr;
}

TEST_F(SaveTest, TheDevicesAndItemScriptsKeepTheirSavedState) {
  Item* pda = Hold("epda", 0);
  auto* p = pda->GetComponent<EPdaScript>();
  ASSERT_NE(p, nullptr);
  p->savedIndex = 3;
  p->hasBeenRead = true;
  Item* plush = Hold("plushie", 1);
  plush->GetComponent<PlushScript>()->index = 2;
  Item* pack = Spawn("smallpack", {0, 0});
  body->WearWearable(pack);
  auto* bag = pack->GetComponent<Container>();
  ASSERT_NE(bag, nullptr);
  Item* geiger = Spawn("geigercounter", {0, 0});
  geiger->GetComponent<GeigerCounterAudio>()->active = true;
  Item* print = Spawn("blueprint", {0, 0});
  print->GetComponent<BlueprintScript>()->recipeIndex = 7;
  Item* can = Spawn("nondescriptcan", {0, 0});
  auto* c = can->GetComponent<NonDescriptCan>();
  ASSERT_NE(c, nullptr);
  c->foodValue = 12.5f;
  c->liquidIds = {"water", "juice"};
  c->liquidWeights = {40, 60};
  // The pack has to be worn and its Container found before these three can go in.
  for (Item* it : {geiger, print, can}) bag->LoadItem(it);
  step(1);

  SaveSystem::SaveGame();
  ContinueRun();
  step(1);
  // The streamed front() runs only when the check fails, so an empty list is never read.
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  auto* pdaBack = Find<EPdaScript>("epda");
  ASSERT_NE(pdaBack, nullptr);
  EXPECT_EQ(pdaBack->savedIndex, 3);
  EXPECT_TRUE(pdaBack->hasBeenRead);
  auto* plushBack = Find<PlushScript>("plushie");
  ASSERT_NE(plushBack, nullptr);
  EXPECT_EQ(plushBack->index, 2);
  ASSERT_NE(Find<GeigerCounterAudio>("geigercounter"), nullptr);
  EXPECT_TRUE(Find<GeigerCounterAudio>("geigercounter")->active);
  ASSERT_NE(Find<BlueprintScript>("blueprint"), nullptr);
  EXPECT_EQ(Find<BlueprintScript>("blueprint")->recipeIndex, 7);
  auto* canBack = Find<NonDescriptCan>("nondescriptcan");
  ASSERT_NE(canBack, nullptr);
  EXPECT_FLOAT_EQ(canBack->foodValue, 12.5f);
  // Vector equality also checks order and length. The extra parentheses keep the macro from
  // splitting at the comma inside the braces.
  EXPECT_EQ(canBack->liquidIds, (std::vector<std::string>{"water", "juice"}));
  EXPECT_EQ(canBack->liquidWeights, (std::vector<float>{40, 60}));
}

}  // namespace
}  // namespace savetest
