// The crafting panel of the game scene's controller: opening, the list's
// order and filters, the detail area, pinning, scrolling back to the top, and
// its layout at a 16:9 and a wide phone screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Locale.h"
#include "core/UITooltip.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/render/Renderer.h"
#include "player/PlayerFixture.h"
#include "substances/Recipes.h"

namespace playertest {
namespace {

using eng::KeyCode;

// Drives the controller's crafting panel by calling its methods and tapping its key, then reads
// the outcome from the row objects, the panel's children and the fields left on the controller.
// The fixture registers the item templates, makes the chunks visible and fixes the player's INT,
// and its helpers put loose items near the player, open the panel and read the list back as names.
// Tests edit entries of the shared recipe table in place, so an edit has to come before the call
// that builds the list or detail from it. The drawing test reuses all this with a renderer
// installed and runs once for each screen size.
class CraftingPanelTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    ItemTemplates::RegisterAll();
    for (auto* r : world->renderChunks)
      if (r) r->SetEnabled(true);  // loose items near the player are shown, so within reach
    // The list reaches three above the player's INT, so with 7 the limit is 10: a recipe of INT 9
    // shows and one of INT 15 does not.
    body->skills.INT = 7;
    step(1);
  }
  // Gives null when the id yields no object. Callers that drop the result learn of it later,
  // through a recipe that is not makeable.
  Item* Put(const std::string& id, eng::Vector2 at = {1, 0}) {
    eng::GameObject* go = eng::Templates::Instantiate(id, at, 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
  // OpenCraftScreen closes a panel that is already open, so without the check a second Open() in a
  // test would shut it. The step lets the opened panel run one frame before it is read.
  void Open() {
    if (!pc->CraftingPanelOpen()) pc->OpenCraftScreen();
    step(1);
  }
  // The listed recipes' simple names, top to bottom.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    // Each row must carry a UITooltip, since the pointer is used unchecked. Rows are told apart by
    // name alone, so two recipes with the same simple name would look the same to these tests.
    for (eng::GameObject* row : pc->recipeObjects) out.push_back(row->GetComponent<UITooltip>()->tipName);
    return out;
  }
  // The position is the index in the recipe table, not a row of the list. at() throws for a
  // position outside the table, also for a negative one, which turns into a huge size_t.
  static std::string Name(int pos) { return Recipes::recipes.at(size_t(pos)).simpleName(); }
  // Finds a text by its place among the panel's children: 5 holds the recipe's full name and 10
  // its info text. Child 0 holds the tabs and child 11 is the mark of a new recipe, so reordering
  // the panel's children breaks these tests.
  eng::ui::Text* PanelText(size_t child) const {
    return pc->craftingPanel->children()[child]->GetComponent<eng::ui::Text>();
  }
};

TEST_F(CraftingPanelTest, OpensFromItsKeyOnlyWhenAllowedAndKeepsItsStateWhenClosed) {
  SoundRecord sounds;
  Tap(KeyCode::C);
  ASSERT_TRUE(pc->CraftingPanelOpen());
  EXPECT_EQ(sounds.Count("click"), 1);
  EXPECT_FALSE(pc->recipeObjects.empty());
  // Gives the opening animation time to bring the scale close to 1.
  step(30);
  EXPECT_NEAR(pc->craftingPanel->transform().localScale().x, 1, 0.05f);

  // Typing in the search field never closes it through the craft key.
  pc->recipeFilterField->ActivateInputField();
  step(1);
  // Without this the next check would prove nothing: if the field had not taken the focus, the key
  // would be an ordinary close.
  ASSERT_TRUE(pc->RecipeSearchTakesInput());
  Tap(KeyCode::C);
  EXPECT_TRUE(pc->CraftingPanelOpen());
  pc->recipeFilterField->DeactivateInputField();
  step(1);

  // The selection, tab, search and pin survive closing and reopening.
  pc->SetRecipeCategory(2);
  pc->SelectRecipe(24);
  pc->PinRecipe();
  pc->recipeFilterField->SetText("knife");
  // Drops the sounds recorded so far, so the count below covers just the closing.
  sounds.Clear();
  Tap(KeyCode::C);
  EXPECT_FALSE(pc->CraftingPanelOpen());
  EXPECT_EQ(sounds.Count("close"), 1);
  Tap(KeyCode::C);
  ASSERT_TRUE(pc->CraftingPanelOpen());
  EXPECT_EQ(pc->pinnedRecipe, 24);
  EXPECT_EQ(pc->selectedRecipe, 24);
  EXPECT_EQ(pc->selectedRecipeCategory, RecipeCategory::Tools);
  EXPECT_EQ(pc->recipeFilter, "knife");
  EXPECT_EQ(Listed(), std::vector<std::string>{Name(24)});
  // The search text comes back but the focus does not, which is why the next tap closes the panel
  // instead of being held back by the field.
  EXPECT_FALSE(pc->RecipeSearchTakesInput());
  Tap(KeyCode::C);
  // The cases below need a closed panel. If it were still open, OpenCraftScreen would close it and
  // each case would pass for the wrong reason.
  ASSERT_FALSE(pc->CraftingPanelOpen());

  // Not while the health panel is open, the body is dead or a cutscene runs.
  struct Case {
    // Each case names itself for the trace, brings about one obstacle and takes it away again, so
    // that no case is refused because of the one before it.
    const char* what;
    std::function<void()> set, unset;
  } cases[] = {
      {"health panel", [&] { pc->woundView = eng::GameObject::Create("WoundView"); },
       [&] { eng::Engine::DestroyImmediate(pc->woundView); pc->woundView = nullptr; }},
      {"dead", [&] { body->brainHealth = 0; }, [&] { body->brainHealth = 100; }},
      {"cutscene", [&] { world->cutsceneActive = true; }, [&] { world->cutsceneActive = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // Called directly and not through the key, so the refusal has to come from the method itself.
    pc->OpenCraftScreen();
    EXPECT_FALSE(pc->CraftingPanelOpen());
    c.unset();
  }
}

TEST_F(CraftingPanelTest, ListOrderTabsSearchAndTheItemFilter) {
  // Makeable recipes first; the rest by INT, equal INT in table order.
  Put("dryfoliage");
  Put("dryfoliage");
  // INT 9 would place this recipe far below those of INT 0 and 1, so finding it first shows that
  // being makeable outranks INT. It also stays within the limit of 10 and is therefore still
  // listed.
  Recipes::recipes[0].INT = 9;  // rope, makeable, listed above everything
  Open();
  std::vector<std::string> rows = Listed();
  // Stops the test before the indexing below could run past the end of a short list.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0], Name(0));
  EXPECT_EQ(rows[1], Name(4));  // INT 0, table order
  EXPECT_EQ(rows[2], Name(23));
  EXPECT_EQ(rows[3], Name(6));  // INT 1
  EXPECT_EQ(rows[4], Name(115));
  // A makeable recipe's row is white and one that cannot be made now is dark grey.
  EXPECT_EQ(pc->recipeObjects[0]->GetComponent<eng::ui::Image>()->color, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(pc->recipeObjects[1]->GetComponent<eng::ui::Image>()->color, (eng::Color{0.3f, 0.3f, 0.3f, 1}));
  // Visible up to three above the player's INT.
  for (const std::string& n : rows) EXPECT_NE(n, Name(35)) << "INT 15 is hidden at INT 7";
  EXPECT_NE(std::find(rows.begin(), rows.end(), Name(20)), rows.end()) << "INT 9 is listed";

  pc->SetRecipeCategory(2);  // tools
  rows = Listed();
  EXPECT_NE(std::find(rows.begin(), rows.end(), Name(24)), rows.end());
  // Rows hold no recipe pointer that is used here, so the visible recipes are walked and matched
  // to the rows by name. Those not found in the list belong to other tabs and are skipped.
  for (Recipe* r : Recipes::GetVisibleRecipes(nullptr))
    if (std::find(rows.begin(), rows.end(), r->simpleName()) != rows.end()) {
      EXPECT_EQ(r->category, RecipeCategory::Tools) << r->index;
    }
  // With a search text only the search applies.
  pc->recipeFilterField->SetText("ROPE");
  // The tools tab is still selected at this point. The search is typed in capitals while the names
  // are compared in lower case, so this also shows that case does not matter.
  rows = Listed();
  EXPECT_NE(std::find(rows.begin(), rows.end(), Name(0)), rows.end());
  for (const std::string& n : rows) EXPECT_NE(eng::ToLower(n).find("rope"), std::string::npos) << n;

  // A drop on the craft button lists what takes the item, ignoring both, for one build.
  Item* foliage = Put("dryfoliage", {2, 0});
  // Imitates a drag: the held item is set by hand, and the raycast result names the craft button
  // as the thing under the pointer.
  pc->dragItem = foliage;
  eng::ui::RaycastResult hit;
  hit.gameObject = pc->craftButton;
  ASSERT_NE(pc->craftButton, nullptr);
  EXPECT_TRUE(pc->TryPerformSpecialUIAction(hit));
  pc->dragItem = nullptr;
  rows = Listed();
  EXPECT_NE(std::find(rows.begin(), rows.end(), Name(1)), rows.end());    // by id
  EXPECT_NE(std::find(rows.begin(), rows.end(), Name(113)), rows.end());  // by quality
  // The item filter has already been used up by the build it caused. The search text was kept all
  // along, so the plain refresh that follows goes back to the rope recipes.
  EXPECT_EQ(pc->recipeItemFilter, nullptr);
  pc->RefreshRecipeList();
  for (const std::string& n : Listed()) EXPECT_NE(eng::ToLower(n).find("rope"), std::string::npos) << n;
  // Has to empty both the controller's filter and the field's own text, or the two would disagree
  // about what is being searched.
  pc->ClearRecipeFilter();
  EXPECT_TRUE(pc->recipeFilter.empty());
  EXPECT_TRUE(pc->recipeFilterField->text().empty());
}

TEST_F(CraftingPanelTest, DetailAreaWarningsPreviewsAndCraftingTheShownRecipe) {
  Put("dryfoliage");
  Put("dryfoliage");
  Open();
  pc->SelectRecipe(0);
  EXPECT_EQ(PanelText(5)->text(), Recipes::recipes[0].fullName());
  EXPECT_TRUE(pc->craftingPanel->children()[11]->activeSelf());  // new recipe
  // One preview for each of the two pieces of foliage put down above.
  EXPECT_EQ(pc->recipeItemPreviewObjects.size(), 2u);
  // The detail stays on the recipe when the search hides it, and the button crafts it.
  pc->recipeFilterField->SetText("no such recipe");
  EXPECT_TRUE(pc->recipeObjects.empty());
  EXPECT_EQ(PanelText(5)->text(), Recipes::recipes[0].fullName());
  // Works on the selected recipe and not on the rows, which is why it succeeds with an empty list.
  pc->TryCraft();
  Item* rope = nullptr;
  EXPECT_TRUE(body->FindByIdThorough("rope", rope));
  // Nothing selects the recipe again or refreshes the list after TryCraft, so the craft itself has
  // to update the mark and the previews.
  EXPECT_FALSE(pc->craftingPanel->children()[11]->activeSelf());
  EXPECT_EQ(pc->recipeItemPreviewObjects.size(), 0u);

  // Intelligence lines: two below is orange with its warning; four below has none.
  Recipe& r = Recipes::recipes[20];
  // The player's INT is 7, so the rows stand for gaps of 0 to 4: 7 gives green, 8 yellow, 9
  // orange, and 10 and 11 red. A null warning means that none of the three texts may appear.
  struct Case {
    int recipeInt;
    const char* colour;
    const char* warning;
  } cases[] = {{7, "00FF00", nullptr}, {8, "FFEB04", "craftminorfail"}, {9, "FF8000", "craftmajorfail"},
               {10, "FF0000", "craftcriticalfail"}, {11, "FF0000", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipeInt);
    // r refers to the entry in the table, so this changes the recipe itself, and SelectRecipe has
    // to run again to rebuild the text. INT 11 is past the list's limit of 10, but selecting by
    // index still shows the detail.
    r.INT = c.recipeInt;
    r.specialKnown = true;
    pc->SelectRecipe(20);
    const std::string info = PanelText(10)->text();
    EXPECT_NE(info.find(std::string("<color=#") + c.colour + ">"), std::string::npos) << info;
    // Tests both directions: the expected warning must be there and the other two must not. The
    // null check comes first because a std::string cannot be made from a null pointer.
    for (const char* w : {"craftminorfail", "craftmajorfail", "craftcriticalfail"})
      EXPECT_EQ(info.find(Locale::GetOther(w)) != std::string::npos, c.warning && std::string(c.warning) == w) << w;
  }
  // Ingredient previews: lines 20 apart step left, then back.
  EXPECT_EQ(PlayerCamera::IngredientPreviewXs({-20, -40, -60}), (std::vector<float>{-20, -40, -20}));
  // Above, -40 is 20 from -20 and moves to x -40, then -60 is 20 from -40 and returns to x -20.
  // Here the lines are 60 apart, so both keep x -20.
  EXPECT_EQ(PlayerCamera::IngredientPreviewXs({-20, -80}), (std::vector<float>{-20, -20}));
}

TEST_F(CraftingPanelTest, PinningTwiceUnpinsAndTheHudTextFollowsWithinHalfASecond) {
  Open();
  pc->SelectRecipe(24);
  pc->PinRecipe();
  // 40 frames of 1/60 s are about 0.67 s, enough for the half-second refresh to have come round.
  // The 35 frames used further down are about 0.58 s.
  step(40, 1.0f / 60);
  EXPECT_EQ(pc->pinnedRecipe, 24);
  EXPECT_NE(pc->pinRecipeText->text().find(Recipes::recipes[24].fullName() + ":\n"), std::string::npos);
  EXPECT_EQ(pc->pinRecipeImage->color, (eng::Color{0, 1, 0, 1}));
  EXPECT_FALSE(pc->pinRecipeText->gameObject()->activeSelf());  // under the open panel
  // The same recipe is still selected, so this call empties the pin, and the next one sets it
  // again.
  pc->PinRecipe();
  EXPECT_FALSE(pc->pinnedRecipe.has_value());
  step(35, 1.0f / 60);
  EXPECT_TRUE(pc->pinRecipeText->text().empty());
  EXPECT_EQ(pc->pinRecipeImage->color, (eng::Color{1, 1, 1, 1}));
  pc->PinRecipe();
  // The panel is open, so this call closes it and uncovers the text on the HUD.
  pc->OpenCraftScreen();
  step(35, 1.0f / 60);
  EXPECT_TRUE(pc->pinRecipeText->gameObject()->activeSelf());
  EXPECT_FALSE(pc->pinRecipeText->text().empty());
}

TEST_F(CraftingPanelTest, BackToTopScrollsSmoothlyAndHidesItself) {
  // Raises the limit to INT 18, which lengthens the list enough for scrolling to mean something.
  body->skills.INT = 15;
  Open();
  step(5);
  ASSERT_GT(pc->recipeListContent->sizeDelta().y, 700);
  // 0 is the bottom of the list and 1 the top.
  pc->recipeScrollRect->SetVerticalNormalizedPosition(0);
  step(2);
  EXPECT_TRUE(pc->recipesBackToTopButton->activeSelf());
  pc->RecipeScrollBackToTop();
  // One step of 0.1 s catches the scroll on its way: the button is already gone while the position
  // is still between the ends.
  step(1, 0.1f);
  EXPECT_FALSE(pc->recipesBackToTopButton->activeSelf());
  const float mid = pc->recipeScrollRect->verticalNormalizedPosition();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  step(5, 0.1f);
  EXPECT_FLOAT_EQ(pc->recipeScrollRect->verticalNormalizedPosition(), 1);
  // The handle is empty again once the scroll has ended.
  EXPECT_FALSE(pc->recipeScrollCoroutine);
  EXPECT_FALSE(pc->recipesBackToTopButton->activeSelf());
}

TEST_F(CraftingPanelTest, TheUncraftedOnlyOptionRebuildsTheOpenList) {
  Recipes::recipes[4].hasMadeBefore = true;  // woodscraps
  ZQQoLMobileAdapter::Configure(true);
  Open();
  // Reads the rows anew at each call, because changing the option replaces them.
  auto listed = [&] {
    const auto rows = Listed();
    return std::find(rows.begin(), rows.end(), Name(4)) != rows.end();
  };
  EXPECT_TRUE(listed());
  // No refresh is called from here, so the setter has to rebuild the open list itself.
  ZQQoLMobileRuntime::SetUncraftedRecipesOnly(true);
  EXPECT_FALSE(listed());
  ZQQoLMobileRuntime::SetUncraftedRecipesOnly(false);
  EXPECT_TRUE(listed());
}

class CraftingPanelDrawTest : public CraftingPanelTest, public ::testing::WithParamInterface<eng::Vector2Int> {};

TEST_P(CraftingPanelDrawTest, LaidOutWithoutOverlapInsideTheScreen) {
  const eng::Vector2Int size = GetParam();
  // The screen and the renderer get the same size, so the rectangles, the screen bounds and the
  // screenshot's pixels share one scale.
  eng::Screen::SetSize(size.x, size.y);
  eng::RenderSettings s;
  s.width = size.x;
  s.height = size.y;
  auto* rs = eng::RenderSystem::Install(engine(), s);
  ASSERT_NE(rs, nullptr);
  engine().AddOwnedSystem<eng::ui::UiSystem>();
  Put("dryfoliage");
  Put("dryfoliage");
  // Set directly, as PinRecipe would work on whichever recipe is selected.
  pc->pinnedRecipe = 0;
  Open();
  pc->SelectRecipe(0);
  // Lets the opening animation finish before anything is measured.
  step(40);
  // The panel's own elements (and the HUD button) do not overlap and stay on screen.
  std::vector<std::pair<std::string, eng::Rect>> rects;
  for (const auto& ch : pc->craftingPanel->children()) {
    // The tabs' container is left out and its children are added one by one below. Hidden elements
    // take up no space that matters here.
    if (!ch->activeSelf() || ch->name() == "Tabs") continue;
    rects.emplace_back(ch->name(), ch->GetComponent<eng::ui::RectTransform>()->worldRect());
  }
  for (const auto& tab : pc->craftingPanel->children()[0]->children())
    rects.emplace_back(tab->name(), tab->GetComponent<eng::ui::RectTransform>()->worldRect());
  // The HUD's lower-left corner: its pictures and the craft button.
  std::vector<eng::ui::Graphic*> hudParts = {pc->woundButton, pc->holdingImage, pc->holdingText, pc->holdingSecondaryText,
                                       pc->timescaleText};
  for (eng::ui::Image* speed : pc->speedImages) hudParts.push_back(speed);
  for (eng::ui::Graphic* hudPart : hudParts)
    if (hudPart && hudPart->gameObject()->activeInHierarchy())
      rects.emplace_back("HUD " + hudPart->gameObject()->name(), hudPart->rectTransform()->worldRect());
  // Must stay the last entry, because rects.back() is taken as the HUD button further down.
  rects.emplace_back("HudCraftButton", pc->craftButton->GetComponent<eng::ui::RectTransform>()->worldRect());
  const eng::Rect screen{0, 0, float(size.x), float(size.y)};
  for (size_t i = 0; i < rects.size(); ++i) {
    const eng::Rect& a = rects[i].second;
    EXPECT_GE(a.x, screen.x) << rects[i].first;
    EXPECT_GE(a.y, screen.y) << rects[i].first;
    EXPECT_LE(a.x + a.width, screen.width) << rects[i].first;
    EXPECT_LE(a.y + a.height, screen.height) << rects[i].first;
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const eng::Rect& b = rects[j].second;
      // Edges that touch count as apart: a rectangle from 0 to 100 and one starting at 100 do not
      // overlap.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
    }
  }
  // The HUD button lies outside the panel.
  const eng::Rect panel = pc->craftingPanel->GetComponent<eng::ui::RectTransform>()->worldRect();
  const eng::Rect hud = rects.back().second;
  // The loop compared the button with the panel's elements but not with the panel's own rectangle,
  // so a button over an empty part of it would show up here.
  EXPECT_TRUE(hud.x + hud.width <= panel.x || hud.y + hud.height <= panel.y);

  auto file = dataDir() / "crafting.png";
  // This asks for a capture, and the step after it draws the frame that is saved, so loading the
  // file has to wait for that step.
  rs->CaptureScreenshot(file);
  step(1);
  auto img = eng::Image::LoadFile(file);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, size.x);
  // The panel's dark face covers the centre; the result picture is drawn.
  const uint32_t centre = img->PixelRGBA(size.x / 2, size.y / 2);
  // The top byte is red, which must stay below 48 of 255.
  EXPECT_LT(centre >> 24, 0x30u);
}

INSTANTIATE_TEST_SUITE_P(Screens, CraftingPanelDrawTest,
                         ::testing::Values(eng::Vector2Int{1280, 720}, eng::Vector2Int{2400, 1080}),
                         [](const auto& info) {
                           // The test framework needs distinct names of plain letters and digits;
                           // these become w1280x720 and w2400x1080.
                           return "w" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace playertest
