// The crafting panel's layout, built in code on a 1920 × 1080 reference canvas
// scaled by height (as the health panel): the panel spans ±700 units around
// the centre, so a 16:9 screen shows all of it and a wider one only adds
// margin; vertically it stays clear of the HUD's lower-left row and top-right icons. The list of recipe rows is on the left, the selected recipe on the
// right; the pinned recipe's text sits at the top centre.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "player/CraftingPanelPictures.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"
#include "player/RecipeBoxScript.h"
#include "substances/Recipes.h"

namespace {
using namespace panel_kit;
using eng::GameObject;
using eng::Vector2;
namespace ui = eng::ui;

constexpr int kCanvasOrder = 290;  // under the health panel, over the inventory
const eng::Color kPanelColour{0.05f, 0.06f, 0.08f, 0.97f};
const eng::Color kFieldColour{0.13f, 0.15f, 0.19f, 1};
const eng::Color kButtonColour{0.2f, 0.42f, 0.3f, 1};

// A row: background button; children 0 name, 1 INT, 2 result picture. It
// starts small and pops in from the moment it is made.
GameObject* BuildRecipeBox(const eng::TemplateContext& ctx) {
  GameObject* row = Make("RecipeBox", ctx.parent);
  Place(row, {0, 0}, {570, 60}, {0.5f, 1}, {0.5f, 1});
  Box(row, {1, 1, 1, 1}, crafting_pictures::RowBack(), true);
  row->AddComponent<ui::Button>();
  GameObject* name = Make("Name", row);
  Place(name, {70, 0}, {400, 56}, {0, 0.5f}, {0, 0.5f});
  Label(name, 26, eng::TextAnchor::MiddleLeft)->overflowMode = ui::Text::Overflow::Ellipsis;
  GameObject* intel = Make("INT", row);
  Place(intel, {-14, 0}, {70, 56}, {1, 0.5f}, {1, 0.5f});
  Label(intel, 26, eng::TextAnchor::MiddleRight);
  GameObject* pic = Make("Result", row);
  Place(pic, {34, 0}, {42, 42}, {0, 0.5f});
  Box(pic, {1, 1, 1, 1})->preserveAspect = true;
  auto* box = row->AddComponent<RecipeBoxScript>();
  box->timeOffset = eng::Time::time();
  row->transform().SetLocalScale({0.85f, 0.85f, 1});
  return row;
}

GameObject* BuildRecipeItemPreview(const eng::TemplateContext& ctx) {
  GameObject* go = Make("RecipeItemPreview", ctx.parent);
  Place(go, {0, 0}, {28, 28}, {0, 1});
  GameObject* pic = Make("Picture", go);
  Place(pic, {0, 0}, {20, 20});
  Box(pic, {1, 1, 1, 1})->preserveAspect = true;
  return go;
}
}  // namespace

void PlayerCamera::RegisterCraftingTemplates() {
  eng::Templates::Register(kRecipeBoxTemplate, BuildRecipeBox);
  eng::Templates::Register(kRecipeItemPreviewTemplate, BuildRecipeItemPreview);
}

void PlayerCamera::BuildCraftingPanel() {
  if (craftingPanel) return;
  RegisterCraftingTemplates();
  GameObject* root = MakeCanvas("Crafting Canvas", kCanvasOrder);

  // The pinned recipe on the HUD, at the top centre, clear of the corners' controls.
  GameObject* pinned = Make("PinnedRecipe", root);
  Place(pinned, {0, -kPinnedRecipeTop}, {760, 330}, {0.5f, 1}, {0.5f, 1});
  pinRecipeText = Label(pinned, 22, eng::TextAnchor::UpperCenter, true);

  // The HUD's craft button at the lower left, beside the health-panel button:
  // opens the panel, and a dragged item dropped on it lists the recipes that take it.
  ui::Button* hud = MakeButton(root, "CraftButton", {150, 70}, {72, 72}, {1, 1, 1, 1}, crafting_pictures::Hammer());
  hud->GetComponent<ui::RectTransform>()->SetAnchors({0, 0}, {0, 0});
  hud->onClick.AddListener([this] { OpenCraftScreen(); });
  craftButton = hud->gameObject();

  craftingPanel = Make("CraftingPanel", root);
  craftingPanel->SetActive(false);
  Place(craftingPanel, {0, 73}, {1400, 800});  // between the HUD's bottom row and its top-right icons
  Box(craftingPanel, kPanelColour, nullptr, true);

  // 0: category tabs (all, then one per category).
  uiNano = crafting_pictures::Tab(false);
  darkenedUiNano = crafting_pictures::Tab(true);
  GameObject* tabs = Make("Tabs", craftingPanel);
  Place(tabs, {-360, 350}, {640, 64});
  static const char* const kTabKeys[6] = {"crafttaball",      "crafttabmaterials", "crafttabtools",
                                          "crafttabmedicine", "crafttabutilities", "crafttabfood"};
  for (int i = 0; i < 6; ++i) {
    ui::Button* b = MakeButton(tabs, std::string("Tab") + std::to_string(i), {-265.0f + 106 * i, 0}, {100, 60},
                               {1, 1, 1, 1}, i == 0 ? darkenedUiNano : uiNano);
    ButtonText(b, Locale::GetOther(kTabKeys[i]), 18);
    b->onClick.AddListener([this, i] { SetRecipeCategory(i); });
    recipeCategorySelectImages.push_back(b->GetComponent<ui::Image>());
  }

  // 1: the search field.
  GameObject* search = Make("Search", craftingPanel);
  Place(search, {-390, 290}, {580, 50});
  Box(search, kFieldColour, nullptr, true);
  recipeFilterField = search->AddComponent<ui::InputField>();
  recipeFilterField->characterLimit = 64;
  GameObject* searchText = Make("Text", search);
  searchText->AddComponent<ui::RectTransform>()->Stretch({12, 4}, {-12, -4});
  recipeFilterField->textComponent = Label(searchText, 24, eng::TextAnchor::MiddleLeft);
  recipeFilterField->textComponent->richText = false;
  GameObject* hint = Make("Placeholder", search);
  hint->AddComponent<ui::RectTransform>()->Stretch({12, 4}, {-12, -4});
  ui::Text* hintText = Label(hint, 24, eng::TextAnchor::MiddleLeft);
  hintText->SetText(Locale::GetOther("craftsearch"));
  hintText->color = {1, 1, 1, 0.35f};
  recipeFilterField->placeholder = hintText;
  recipeFilterField->onValueChanged.AddListener([this](const std::string&) { UpdateRecipeFilter(); });

  // 2: the list's scroll view.
  GameObject* list = Make("RecipeList", craftingPanel);
  Place(list, {-385, -65}, {590, 630});
  Box(list, {0, 0, 0, 0.25f}, nullptr, true);
  list->AddComponent<ui::RectMask2D>();
  recipeScrollRect = list->AddComponent<ui::ScrollRect>();
  recipeScrollRect->horizontal = false;
  recipeScrollRect->movementType = ui::ScrollRect::MovementType::Clamped;
  recipeScrollRect->scrollSensitivity = 64;
  GameObject* content = Make("Content", list);
  recipeListContent = Place(content, {0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 1});
  recipeListContent->SetAnchors({0, 1}, {1, 1});
  recipeListContent->SetSizeDelta({0, 0});
  recipeScrollRect->content = recipeListContent;

  // 3: back to the top of the list.
  ui::Button* top = MakeButton(craftingPanel, "BackToTop", {-45, -352}, {56, 56}, kButtonColour,
                               crafting_pictures::UpArrow());
  top->onClick.AddListener([this] { RecipeScrollBackToTop(); });
  recipesBackToTopButton = top->gameObject();
  recipesBackToTopButton->SetActive(false);

  // 4: clears the search.
  ui::Button* clear = MakeButton(craftingPanel, "ClearSearch", {-70, 290}, {50, 50}, kFieldColour,
                                 crafting_pictures::Cross());
  clear->onClick.AddListener([this] { ClearRecipeFilter(); });
  searchClearButton = clear->gameObject();
  searchClearButton->SetActive(false);

  // 5: name of the selected recipe.
  GameObject* name = Make("RecipeName", craftingPanel);
  Place(name, {340, 370}, {640, 50});
  Label(name, 32, eng::TextAnchor::MiddleLeft)->overflowMode = ui::Text::Overflow::Ellipsis;

  // 6: its result (also where the crafting lessons point).
  GameObject* result = Make("ResultImage", craftingPanel);
  Place(result, {297, 254}, {150, 150});
  Box(result, {1, 1, 1, 1})->preserveAspect = true;

  // 7: the craft button.
  ui::Button* craft = MakeButton(craftingPanel, "CraftButton", {500, -345}, {300, 90}, kButtonColour);
  ButtonText(craft, Locale::GetOther("craftbutton"), 34);
  craft->onClick.AddListener([this] { TryCraft(); });

  // 8: the ingredient lines; previews of the found items sit left of them.
  GameObject* ingredients = Make("Ingredients", craftingPanel);
  Place(ingredients, {80, 170}, {600, 460}, {0.5f, 0.5f}, {0, 1});
  Label(ingredients, 24, eng::TextAnchor::UpperLeft, true)->raycastTarget = true;
  auto* tip = ingredients->AddComponent<UITooltip>();
  tip->skipLocale = true;
  tip->tipName = Locale::GetOther("craftingredients");
  tip->tipDesc = Locale::GetOther("craftingredientsdsc");
  const std::string favourite = KeyBinds::GetBindName("favourite");
  for (size_t at; (at = tip->tipDesc.find("<>")) != std::string::npos;) tip->tipDesc.replace(at, 2, favourite);

  // 9: the pin button.
  ui::Button* pin = MakeButton(craftingPanel, "PinButton", {270, -345}, {90, 90}, {1, 1, 1, 1},
                               crafting_pictures::Pin());
  pin->onClick.AddListener([this] { PinRecipe(); });
  pinRecipeImage = pin->GetComponent<ui::Image>();

  // 10: result, amount and intelligence lines.
  GameObject* info = Make("Info", craftingPanel);
  Place(info, {395, 254}, {280, 150}, {0.5f, 0.5f}, {0, 0.5f});
  Label(info, 22, eng::TextAnchor::MiddleLeft, true);

  // 11: the new-recipe mark on the result's corner.
  GameObject* mark = Make("NewMark", craftingPanel);
  Place(mark, {190, 310}, {44, 44});
  Box(mark, {1, 1, 1, 1}, crafting_pictures::Star());
}
