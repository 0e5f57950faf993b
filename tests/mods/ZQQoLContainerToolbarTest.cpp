// The quality-of-life container toolbar over the game's real container panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/Body.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "mods/ZQModManager.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerFixture.h"

namespace {

// The pack's contents are the child objects of its game object, and their order is the order the
// toolbar sorts.
class ZQQoLToolbarTest : public playertest::PlayerTest {
 protected:
  Item* pack = nullptr;
  void SetUp() override {
    PlayerTest::SetUp();
    ItemTemplates::RegisterAll();
    ZQModManager::Install();  // its per-frame tick keeps the toolbar
    step(2);
    // Make builds an item from its template id, so it works only once the templates are
    // registered.
    pack = Make("smallpack");
    body->PickUpItem(pack, 1, true);
  }
  Item* Make(const std::string& id) {
    auto* go = eng::Templates::Instantiate(id, body->transform().position(), 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
  // A favourite is marked with a star, so a favourite bandage reads "bandage*" and one comparison
  // covers both item and mark.
  std::vector<std::string> Order() const {
    std::vector<std::string> ids;
    for (const auto& ch : pack->gameObject()->children())
      if (Item* it = ch->GetComponent<Item>()) ids.push_back(it->id + (it->favourited ? "*" : ""));
    return ids;
  }
  // Gives null when there is no toolbar or the index lies past its last child.
  eng::ui::Button* ButtonAt(int i) const {
    auto* t = ZQQoLMobileAdapter::Toolbar();
    return t && i < static_cast<int>(t->children().size()) ? t->children()[static_cast<size_t>(i)]->GetComponent<eng::ui::Button>() : nullptr;
  }
};

TEST_F(ZQQoLToolbarTest, TheToolbarShowsOverAnOpenContainerAndSortsItsItems) {
  for (const char* id : {"bandage", "geofruit", "scrapmetal"}) pack->container()->LoadItem(Make(id));
  pc->OpenContainer(pack);
  // The toolbar is built and removed by the manager's per-frame tick, so steps must follow a
  // change before it can be seen.
  step(2);
  EXPECT_EQ(ZQQoLMobileAdapter::Toolbar(), nullptr);  // mod off
  ZQQoLMobileAdapter::Configure(true);
  step(2);
  eng::GameObject* bar = ZQQoLMobileAdapter::Toolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parent(), pc->containerMenu);
  EXPECT_TRUE(bar->activeInHierarchy());
  ASSERT_EQ(bar->children().size(), 5u);
  EXPECT_EQ(bar->children()[3]->children()[0]->GetComponent<eng::ui::Text>()->text(), "Take all");

  // Weight: heaviest first; again: lightest first. Favourites stay in front.
  auto weights = [&] {
    std::vector<float> v;
    for (const auto& ch : pack->gameObject()->children()) v.push_back(ch->GetComponent<Item>()->totalWeight());
    return v;
  };
  ZQQoLMobileAdapter::SortCurrent("weight");
  ASSERT_EQ(Order().size(), 3u);
  auto w = weights();
  // Reading the weights from the back must give a rising row, which means the heaviest item comes
  // first.
  EXPECT_TRUE(std::is_sorted(w.rbegin(), w.rend())) << w[0] << " " << w[1] << " " << w[2];
  // Sorting by the same key again turns the direction round; a change of key, as with the name
  // below, starts in that key's first direction.
  ZQQoLMobileAdapter::SortCurrent("weight");
  w = weights();
  EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));
  ZQQoLMobileAdapter::SortCurrent("name");
  const auto byName = Order();
  pack->gameObject()->children().back()->GetComponent<Item>()->favourited = true;
  ZQQoLMobileAdapter::SortCurrent("name");  // Z to A now, the favourite first
  EXPECT_EQ(Order().front(), byName.back() + "*");

  // Take all into free slots, then store all back; containers are never stored.
  ZQQoLMobileAdapter::TakeAll();
  EXPECT_TRUE(Order().empty());
  ZQQoLMobileAdapter::StoreAll();
  EXPECT_EQ(Order().size(), 3u);
  // The pack is carried by the player too, so storing everything has to pass over it; a parent
  // here would mean it had been put into a container.
  EXPECT_EQ(pack->ParentContainer(), nullptr);

  // Transfers are refused while paused; sorting stays.
  eng::Time::SetTimeScale(0);
  // The buttons take up the pause on the next frame. Index 3 is "Take all", a transfer, and index
  // 0 is a sort button.
  step(1);
  EXPECT_FALSE(ButtonAt(3)->interactable());
  EXPECT_TRUE(ButtonAt(0)->interactable());
  // The time scale is global to the engine, so it is put back before any further step.
  eng::Time::SetTimeScale(1);
  // Off: the toolbar goes.
  ZQQoLMobileAdapter::Configure(false);
  step(1);
  EXPECT_EQ(ZQQoLMobileAdapter::Toolbar(), nullptr);
}

}  // namespace
