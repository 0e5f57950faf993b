// The item customizer of the game scene's controller: opened by a drop on the
// ring's customize target, its label field, colour marks and favourite
// button, the pause key closing it, the game's input held while it is open,
// and a favourite kept out of crafting.
#include <gtest/gtest.h>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "player/PlayerFixture.h"
#include "substances/Recipes.h"

namespace playertest {
namespace {

using eng::KeyCode;

class ItemCustomizerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    ItemTemplates::RegisterAll();
    for (auto* r : world->renderChunks)
      if (r) r->SetEnabled(true);
    body->skills.INT = 12;
    step(1);
  }
  Item* Hold(const std::string& id) {
    const eng::Vector3 p = body->transform().position();
    eng::GameObject* go = eng::Templates::Instantiate(id, {p.x + 1, p.y, 0});
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (it) body->AutoPickUpItem(it);
    return it;
  }
  // Drops `item` on the ring's customize target, as the drag gesture does.
  void DropOnCustomize(Item* item) {
    pc->dragItem = item;
    eng::ui::RaycastResult hit;
    hit.gameObject = pc->customizeOpenObject;
    EXPECT_TRUE(pc->TryPerformSpecialUIAction(hit));
    pc->dragItem = nullptr;
  }
  std::string Placeholder() const {
    return dynamic_cast<eng::ui::Text*>(pc->customItemLabel->placeholder)->text();
  }
};

TEST_F(ItemCustomizerTest, LabelColourAndFavouriteApplyAtOnce) {
  Item* rope = Hold("rope");
  ASSERT_NE(rope, nullptr);
  DropOnCustomize(rope);
  ASSERT_TRUE(pc->ItemCustomizerOpen());
  EXPECT_EQ(Placeholder(), rope->Stats().fullName + "...");

  pc->customItemLabel->SetText("climbing rope");
  EXPECT_EQ(rope->label, "climbing rope");
  EXPECT_EQ(rope->fullName().rfind("climbing rope", 0), 0u);  // the label names it
  pc->customItemLabel->SetText("");
  EXPECT_EQ(rope->label, "");

  ASSERT_EQ(pc->colorSwatches.size(), Item::ColorSwatches.size());
  pc->colorSwatches[3]->onClick.Invoke();
  EXPECT_EQ(rope->colorSwatch, 3);
  EXPECT_EQ(pc->colorSwatches[3]->GetComponent<eng::ui::Image>()->color, Item::ColorSwatches[3]);
  pc->colorSwatches[0]->onClick.Invoke();
  EXPECT_EQ(rope->colorSwatch, 0);

  pc->favouriteButton->onClick.Invoke();
  EXPECT_TRUE(rope->favourited);
  EXPECT_EQ(pc->favouriteButton->GetComponent<eng::ui::Image>()->sprite, pc->favedItem);
  pc->favouriteButton->onClick.Invoke();
  EXPECT_FALSE(rope->favourited);
  EXPECT_EQ(pc->favouriteButton->GetComponent<eng::ui::Image>()->sprite, pc->unfavedItem);

  // The game's input waits while the panel is open; the pause key closes it
  // and the label stays.
  pc->customItemLabel->SetText("mine");
  const eng::Vector3 at = body->transform().position();
  in().PressKey(KeyCode::D);
  step(20);
  in().ReleaseKey(KeyCode::D);
  EXPECT_FLOAT_EQ(body->moveDir.x, 0);
  EXPECT_NEAR(body->transform().position().x, at.x, 0.05f);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pc->ItemCustomizerOpen());
  EXPECT_EQ(rope->label, "mine");
  // Closed, its controls change nothing.
  pc->colorSwatches[5]->onClick.Invoke();
  pc->favouriteButton->onClick.Invoke();
  EXPECT_EQ(rope->colorSwatch, 0);
  EXPECT_FALSE(rope->favourited);
}

TEST_F(ItemCustomizerTest, AnUnrecognizedItemShowsSomethingButKeepsItsLabel) {
  Item* rope = Hold("rope");
  rope->label = "old label";
  body->skills.INT = 0;
  rope->Stats().rec.min = 5;
  DropOnCustomize(rope);
  EXPECT_EQ(Placeholder(), "Something...");
  EXPECT_EQ(pc->customItemLabel->text(), "old label");
  EXPECT_EQ(rope->label, "old label");
}

TEST_F(ItemCustomizerTest, AFavouriteMarkedInThePanelIsNotUsedUpByCrafting) {
  Recipe& strings = Recipes::recipes.at(2);  // two ropes and a cutting tool
  Item* rope = Hold("rope");
  Hold("rope");
  Hold("flimsyknife");
  step(1);
  ASSERT_EQ(strings.GetItemsForRecipe().size(), 3u);
  DropOnCustomize(rope);
  pc->favouriteButton->onClick.Invoke();
  EXPECT_TRUE(strings.GetItemsForRecipe().empty());
  pc->favouriteButton->onClick.Invoke();
  EXPECT_EQ(strings.GetItemsForRecipe().size(), 3u);
}

}  // namespace
}  // namespace playertest
