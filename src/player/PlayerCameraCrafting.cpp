// The crafting panel's behaviour: opening, the recipe list (visibility,
// sorting, tabs, search, item filter), the detail area with its ingredient
// lines and previews, crafting, pinning and the after-update pass.
#include <algorithm>
#include <cstdio>
#include <string>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "player/PanelKit.h"
#include "player/PlayerCamera.h"
#include "substances/Recipes.h"
#include "world/WorldGeneration.h"

namespace {

// Rebuilds the crafting panel from a few shared fields: the selected recipe, the category tab, the
// search text and a one-shot item filter. The handlers for tab, search, item filter and crafting
// change their field or items and then call RefreshRecipeList, which replaces the rows and
// finishes with RefreshCurrentlySelectedRecipe for the detail area. SelectRecipe leaves the list
// alone and redraws just the detail area. Because a list refresh clears the item filter, that
// filter has to be set immediately before the refresh it is meant for. UpdateCraftingPanel eases
// the panel's scale, sets the buttons and rewrites the pinned recipe's text on a timer.
constexpr int kNameChild = 5, kResultChild = 6, kIngredientChild = 8, kInfoChild = 10, kNewMarkChild = 11;
// Row positions and the height of the scroll content both come from this value: 10 rows give a
// content height of 640, with the last row at -576.
constexpr float kRowHeight = 64;
constexpr float kPinnedRefresh = 0.5f;
constexpr float kScrollSeconds = 0.3f;

using panel_kit::Child;
using panel_kit::ChildComponent;

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The placeholder must not be empty, because an empty one
// matches at every position.
void Replace(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

std::string Hex(eng::Color c) {
  auto b = [](float v) { return static_cast<int>(eng::RoundHalfEven(std::clamp(v, 0.0f, 1.0f) * 255.0)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", b(c.r), b(c.g), b(c.b));
  return buf;
}

eng::Vector2 Pixels(const eng::SpritePtr& s) { return s ? eng::Vector2{s->rect.width, s->rect.height} : eng::Vector2{}; }

// A null sprite is assigned as well, with a pixel size of zero, so the picture of an earlier
// recipe does not stay behind.
void ShowSprite(eng::ui::Image* img, const eng::SpritePtr& sprite, eng::Color tint, float pixelSize, float maxSize) {
  if (!img) return;
  img->sprite = sprite;
  img->color = tint;
  img->rectTransform()->SetSizeDelta(PlayerCamera::ImageSizeDelta(Pixels(sprite), pixelSize, maxSize));
}

// Prefers the sprite the item shows at the moment and falls back to the picture for its id. The
// item must not be null.
eng::SpritePtr ItemSprite(const Item* item) {
  if (auto* sr = item->sprite(); sr && sr->sprite) return sr->sprite;
  return ItemPictures::Get(item->id);
}

bool CutsceneRunning() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }

}  // namespace

bool PlayerCamera::RecipeSearchTakesInput() const { return recipeFilterField && recipeFilterField->isFocused(); }

// Toggles the panel. The guard holds for closing as well as opening; a missing body does not block
// it, a dead one does.
void PlayerCamera::OpenCraftScreen() {
  if (HealthPanelOpen() || (body && !body->alive()) || CutsceneRunning()) return;
  const bool open = CraftingPanelOpen();
  PlayUISound(open ? UISoundType::Close : UISoundType::Click, 1);
  radialOpen = false;
  if (!craftingPanel) return;
  craftingPanel->SetActive(!open);
  if (open) return;
  // Starts the panel at a tenth of its size; UpdateCraftingPanel then grows it towards full size.
  craftingPanel->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  RefreshRecipeList();
}

// Tab 0 stands for all recipes and tab n for the category with value n - 1, so tab 3 selects value
// 2. The order of the tabs must therefore follow the order of the enum.
void PlayerCamera::SetRecipeCategory(int tab) {
  if (tab <= 0) selectedRecipeCategory.reset();
  else selectedRecipeCategory = static_cast<RecipeCategory>(tab - 1);
  for (size_t i = 0; i < recipeCategorySelectImages.size(); ++i)
    if (recipeCategorySelectImages[i])
      recipeCategorySelectImages[i]->sprite = static_cast<int>(i) == tab ? darkenedUiNano : uiNano;
  PlayUISound(UISoundType::MiniClick, 1);
  RefreshRecipeList();
}

// Colours a requirement by how far the player's INT falls short: with INT 4, a recipe of 4 is
// green, 5 yellow, 6 orange, and 7 or more red. Without a body the player counts as INT 0.
eng::Color PlayerCamera::RecipeINTToColor(int recipeInt) const {
  const int d = (body ? body->skills.INT : 0) - recipeInt;
  if (d >= 0) return {0, 1, 0, 1};
  if (d == -1) return {1, 0.92156863f, 0.015686275f, 1};
  if (d == -2) return {1, 0.5f, 0, 1};
  return {1, 0, 0, 1};
}

// Throws away the rows and builds them anew, so it can be called after a change to the filters or
// to the items at hand. Makeable recipes come first, and inside both groups the order is by rising
// INT.
void PlayerCamera::RefreshRecipeList() {
  for (eng::GameObject* row : recipeObjects)
    if (row) eng::Engine::Destroy(row);
  recipeObjects.clear();

  std::vector<Recipe*> list = Recipes::GetVisibleRecipes(recipeItemFilter);
  std::stable_sort(list.begin(), list.end(), [](const Recipe* a, const Recipe* b) { return a->INT < b->INT; });
  std::vector<std::pair<Recipe*, bool>> rows;
  // Whether the items are at hand is worked out once per recipe here, since both the grouping and
  // the row colour need it.
  for (Recipe* r : list) rows.emplace_back(r, !r->GetItemsForRecipe().empty());
  // Has to follow the sort and be stable to keep the INT order inside the groups. Recipes of INT 2
  // (not makeable), 3 and 5 (both makeable) end up as 3, 5, 2.
  std::stable_partition(rows.begin(), rows.end(), [](const auto& p) { return p.second; });
  // The filters have a ranking: an item filter switches off both tab and search, and a search text
  // switches off the tab, so typing searches all categories.
  if (!recipeItemFilter) {
    if (selectedRecipeCategory && recipeFilter.empty())
      std::erase_if(rows, [&](const auto& p) { return p.first->category != *selectedRecipeCategory; });
    if (!recipeFilter.empty()) {
      // Both sides are lowercased and the text may match anywhere in the name, so "AGE" finds
      // "Bandage".
      const std::string needle = eng::ToLower(recipeFilter);
      std::erase_if(rows, [&](const auto& p) {
        return eng::ToLower(p.first->simpleName()).find(needle) == std::string::npos;
      });
    }
  }

  if (recipeListContent) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const Recipe& r = *rows[i].first;
      const bool makeable = rows[i].second;
      eng::GameObject* row = Utils::Create(kRecipeBoxTemplate, &recipeListContent->transform());
      if (!row) continue;
      if (auto* rt = row->GetComponent<eng::ui::RectTransform>())
        rt->SetAnchoredPosition({-9, -kRowHeight * static_cast<float>(i)});
      const eng::Color colour = makeable ? (clearerRecipes ? eng::Color{0.5f, 1, 0.5f, 1} : eng::Color{1, 1, 1, 1})
                                         : (clearerRecipes ? eng::Color{0.5f, 0, 0, 1} : eng::Color{0.3f, 0.3f, 0.3f, 1});
      if (auto* name = ChildComponent<eng::ui::Text>(row, 0)) {
        name->SetText(r.fullName());
        name->color = colour;
      }
      if (auto* back = row->GetComponent<eng::ui::Image>()) back->color = colour;
      if (auto* intel = ChildComponent<eng::ui::Text>(row, 1)) {
        intel->SetText(std::to_string(r.INT));
        intel->color = RecipeINTToColor(r.INT);
      }
      auto [sprite, tint] = r.resultSprite();
      ShowSprite(ChildComponent<eng::ui::Image>(row, 2), sprite, tint, 3, 42);
      if (auto* button = row->GetComponent<eng::ui::Button>()) {
        // This is the recipe's own index, which SelectRecipe stores and Recipes::At looks up. The
        // row number would not do, because sorting and filtering change it.
        const int index = r.index;
        button->onClick.AddListener([this, index] { SelectRecipe(index); });
      }
      auto* tip = row->AddComponent<UITooltip>();
      tip->skipLocale = true;
      tip->tipName = r.simpleName();
      tip->tipDesc = r.description();
      recipeObjects.push_back(row);
    }
    // The height follows the filtered row count so that scrolling ends at the last row; the width
    // is kept.
    const eng::Vector2 size = recipeListContent->sizeDelta();
    recipeListContent->SetSizeDelta({size.x, kRowHeight * static_cast<float>(rows.size())});
  }
  // The item filter lasts for one refresh. The next rebuild, for instance after a tab click, goes
  // back to tab and search.
  recipeItemFilter = nullptr;
  // The detail area shows which ingredients were found, and that may have changed along with the
  // list.
  RefreshCurrentlySelectedRecipe();
}

// Shifts a preview to the left when it would crowd the one above it, but not two in a row, so
// close lines alternate. Heights 0, -20, -40, -100 give -20, -40, -20, -20: the second is 20 below
// the first and shifts, the third is as close but follows a shifted one, and the fourth is 60
// away.
std::vector<float> PlayerCamera::IngredientPreviewXs(const std::vector<float>& ys) {
  std::vector<float> xs;
  // Starts far above any real line, so the first preview keeps the normal position.
  float previousY = 9999;
  bool previousMoved = false;
  for (float y : ys) {
    const bool step = previousY - y < 32 && !previousMoved;
    xs.push_back(step ? -40.0f : -20.0f);
    previousMoved = step;
    previousY = y;
  }
  return xs;
}

// Fills the detail area for selectedRecipe. If the index yields no recipe, the area keeps what it
// showed before.
void PlayerCamera::RefreshCurrentlySelectedRecipe() {
  const Recipe* recipe = Recipes::At(selectedRecipe);
  if (!recipe || !craftingPanel) return;
  if (auto* name = ChildComponent<eng::ui::Text>(craftingPanel, kNameChild)) name->SetText(recipe->fullName());
  auto [sprite, tint] = recipe->resultSprite();
  ShowSprite(ChildComponent<eng::ui::Image>(craftingPanel, kResultChild), sprite, tint, 12, 150);

  // Entry k belongs to ingredient k and is null when that one is missing. Text and previews share
  // this one result, so the marks and the pictures agree.
  const std::vector<Item*> found = recipe->GetItemsForRecipeThorough();
  auto* lines = ChildComponent<eng::ui::Text>(craftingPanel, kIngredientChild);
  if (lines) lines->SetText(IngredientTextForRecipe(*recipe, &found));
  for (eng::GameObject* p : recipeItemPreviewObjects)
    if (p) eng::Engine::Destroy(p);
  recipeItemPreviewObjects.clear();
  if (lines) {
    // Each mark (found or missing) begins the next ingredient's line.
    const eng::TextLayoutResult layout = lines->Layout();
    std::vector<std::pair<float, Item*>> marks;
    for (const eng::GlyphInfo& g : layout.glyphs) {
      if (marks.size() >= recipe->items.size()) break;
      // Sprites 23 and 24 are the found and missing marks that IngredientTextForRecipe writes. If
      // the numbers change there, they must change here too, or no previews are placed.
      if (!g.visible || (g.spriteIndex != 23 && g.spriteIndex != 24)) continue;
      const size_t k = marks.size();
      // Missing ingredients are recorded too, with a null item, so that k stays in step with the
      // ingredient index. The height is the negated glyph position less 20: a glyph at 30 gives
      // -50.
      marks.emplace_back(-g.y - 20, k < found.size() ? found[k] : nullptr);
    }
    std::vector<float> ys;
    std::vector<Item*> items;
    for (auto& [y, item] : marks)
      if (item) {
        ys.push_back(y);
        items.push_back(item);
      }
    // Computed after the missing ingredients are left out, so a line without a picture does not
    // cause a shift.
    const std::vector<float> xs = IngredientPreviewXs(ys);
    for (size_t i = 0; i < items.size(); ++i) {
      eng::GameObject* p = Utils::Create(kRecipeItemPreviewTemplate, &lines->transform());
      if (!p) continue;
      if (auto* rt = p->GetComponent<eng::ui::RectTransform>()) rt->SetAnchoredPosition({xs[i], ys[i]});
      ShowSprite(ChildComponent<eng::ui::Image>(p, 0), ItemSprite(items[i]), eng::Color::white(), 4, 20);
      recipeItemPreviewObjects.push_back(p);
    }
  }

  // For a liquid resultCondition is a volume and is printed as it is; for an item it is a
  // fraction, so 0.75 prints as 75%.
  const RecipeResult& res = recipe->result;
  std::string info;
  if (res.isLiquid)
    info = Locale::GetOther("craftinfovolume") + eng::FormatNumber(res.resultCondition, "0.#") + "mL\n";
  else
    info = Locale::GetOther("craftinfocondition") + eng::FormatNumber(res.resultCondition * 100.0, "0.#") + "%\n";
  info += Locale::GetOther("craftinfoamount") + std::to_string(res.amount) + "\n";
  // The tag is left open on purpose of layout: the INT line and the failure line below it take the
  // same colour.
  info += "<color=#" + Hex(RecipeINTToColor(recipe->INT)) + ">";
  const int playerInt = body ? body->skills.INT : 0;
  std::string intLine = Locale::GetOther("craftinfoint");
  Replace(intLine, "<1>", std::to_string(recipe->INT));
  Replace(intLine, "<2>", std::to_string(playerInt));
  info += intLine + "\n";
  // A failure line appears when the player is one to three INT short. With INT 4 and a recipe of 6
  // the difference is -2, which picks the major failure.
  switch (playerInt - recipe->INT) {
    case -3: info += Locale::GetOther("craftcriticalfail"); break;
    case -2: info += Locale::GetOther("craftmajorfail"); break;
    case -1: info += Locale::GetOther("craftminorfail"); break;
    default: break;
  }
  if (auto* t = ChildComponent<eng::ui::Text>(craftingPanel, kInfoChild)) t->SetText(info);
  if (eng::GameObject* mark = Child(craftingPanel, kNewMarkChild)) mark->SetActive(!recipe->hasMadeBefore);
}

// Writes one block per ingredient: mark and name, then grey detail lines. Callers that already
// hold the found items pass them in; with null, as for the pinned recipe, they are looked up here.
std::string PlayerCamera::IngredientTextForRecipe(const Recipe& recipe, const std::vector<Item*>* its) const {
  std::vector<Item*> computed;
  if (!its) {
    computed = recipe.GetItemsForRecipeThorough();
    its = &computed;
  }
  std::string out;
  for (size_t i = 0; i < recipe.items.size(); ++i) {
    const RecipeItem& ing = recipe.items[i];
    // A list shorter than the recipe is allowed; the ingredients beyond its end count as missing.
    const bool found = i < its->size() && (*its)[i];
    // Switches back to white, since the block before it ended in grey. Each ingredient must write
    // exactly one mark, because the previews are placed by counting marks.
    out += "<color=#FFFFFF>";
    out += found ? "<sprite index=23>" : "<sprite index=24>";
    if (ing.specific) out += ing.isLiquid ? Locale::GetOther(ing.specificId) : Locale::GetItem(ing.specificId);
    else if (ing.isLiquid) out += Locale::GetOther("craftanyliquid");
    else if (ing.quality.id == "hammering" || ing.quality.id == "cutting") out += Locale::GetOther("craftanytool");
    else out += Locale::GetOther("craftanyitem");
    out += "\n<color=#666666>";
    auto quality = [&](const char* key) {
      std::string s = Locale::GetOther(key);
      Replace(s, "<1>", eng::FormatNumber(ing.quality.amount, "0.#"));
      Replace(s, "<2>", ing.quality.LocaleName());
      return s;
    };
    // For a liquid minimumCondition is a volume, so it is printed without the percent scaling used
    // for items further down. A specific liquid with no minimum gets no detail line.
    if (ing.isLiquid) {
      if (!ing.specific) {
        out += quality("craftliquidquality") + "\n";
      } else if (ing.minimumCondition > 0) {
        std::string s = Locale::GetOther("craftml");
        Replace(s, "<>", eng::FormatNumber(ing.minimumCondition, "0.#"));
        out += s + "\n";
      }
      continue;
    }
    if (!ing.specific) {
      out += quality("craftitemquality");
      if (const std::string* example = Recipes::QualityExample(ing.quality)) {
        std::string s = Locale::GetOther("craftexample");
        Replace(s, "<>", Locale::GetItem(*example));
        out += s;
      }
      out += "\n";
    }
    // A fraction shown as a percentage: 0.25 prints as 25. Zero means no requirement and writes no
    // line.
    if (ing.minimumCondition > 0) {
      std::string s = Locale::GetOther("craftcondition");
      Replace(s, "<>", eng::FormatNumber(ing.minimumCondition * 100.0, "0.#"));
      out += s + "\n";
    }
  }
  return out;
}

// Refreshes whatever TryMake did, since an attempt can change which recipes are makeable.
void PlayerCamera::TryCraft() {
  if (Recipe* r = Recipes::At(selectedRecipe)) r->TryMake();
  RefreshRecipeList();
}

void PlayerCamera::UpdateRecipeFilter() {
  recipeFilter = recipeFilterField ? recipeFilterField->text() : std::string();
  RefreshRecipeList();
}

void PlayerCamera::ClearRecipeFilter() {
  recipeFilter.clear();
  // The silent setter keeps the field's change listeners from running, so the list is rebuilt
  // once, below, after both filters are cleared.
  if (recipeFilterField) recipeFilterField->SetTextWithoutNotify("");
  recipeItemFilter = nullptr;
  RefreshRecipeList();
}

void PlayerCamera::SeeRecipesWithItem(Item* item) {
  recipeItemFilter = item;
  RefreshRecipeList();
}

void PlayerCamera::SelectRecipe(int position) {
  selectedRecipe = position;
  PlayUISound(UISoundType::MiniClick, 1);
  RefreshCurrentlySelectedRecipe();
}

// Pinning the recipe that is already pinned removes the pin. The pinned text itself follows when
// UpdateCraftingPanel's timer next runs out.
void PlayerCamera::PinRecipe() {
  if (pinnedRecipe && *pinnedRecipe == selectedRecipe) pinnedRecipe.reset();
  else pinnedRecipe = selectedRecipe;
  PlayUISound(UISoundType::MiniClick, 1);
}

// The stored handle also hides the back-to-top button while the scroll is running.
void PlayerCamera::RecipeScrollBackToTop() { recipeScrollCoroutine = StartRoutine(RecipeSmoothScrollToTop()); }

eng::Routine PlayerCamera::RecipeSmoothScrollToTop() {
  const float p0 = recipeScrollRect ? recipeScrollRect->verticalNormalizedPosition() : 1;
  float elapsed = 0;
  while (elapsed < kScrollSeconds) {
    elapsed += eng::Time::deltaTime();
    const float t = std::clamp(elapsed / kScrollSeconds, 0.0f, 1.0f);
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time 0.5.
    // Position 1 is the top of the list.
    const float s = 3 * t * t - 2 * t * t * t;
    if (recipeScrollRect) recipeScrollRect->SetVerticalNormalizedPosition(p0 + (1 - p0) * s);
    co_await eng::NextFrame();
  }
  if (recipeScrollRect) recipeScrollRect->SetVerticalNormalizedPosition(1);
  // Cleared last, which lets UpdateCraftingPanel show the button again.
  recipeScrollCoroutine = {};
}

void PlayerCamera::SetPinnedRecipeTop(float below) {
  if (auto* rt = pinRecipeText ? pinRecipeText->GetComponent<eng::ui::RectTransform>() : nullptr)
    rt->SetAnchoredPosition({0, -below});
}

void PlayerCamera::UpdateCraftingPanel() {
  const bool open = CraftingPanelOpen();
  if (craftingPanel) {
    const eng::Vector3 s = craftingPanel->transform().localScale();
    // The step is capped at 1 so that a long frame lands on full size instead of overshooting: 0.2
    // seconds would give 1.6. Unscaled time keeps the growth going when game time is slowed or
    // stopped.
    const float k = std::min(1.0f, 8 * eng::Time::unscaledDeltaTime());
    craftingPanel->transform().SetLocalScale(s + (eng::Vector3{1, 1, 1} - s) * k);
  }
  if (open) {
    if (searchClearButton) searchClearButton->SetActive(!recipeFilter.empty());
    if (recipesBackToTopButton && recipeScrollRect && recipeListContent) {
      auto* view = recipeScrollRect->GetComponent<eng::ui::RectTransform>();
      const bool taller = view && recipeListContent->rect().height > view->rect().height;
      // The small margin below 1 keeps rounding in the scroll position from showing the button
      // when the list is at the top.
      recipesBackToTopButton->SetActive(recipeScrollRect->verticalNormalizedPosition() < 0.999f && taller &&
                                        !recipeScrollCoroutine);
    }
    if (pinRecipeImage)
      pinRecipeImage->color =
          pinnedRecipe && *pinnedRecipe == selectedRecipe ? eng::Color{0, 1, 0, 1} : eng::Color{1, 1, 1, 1};
  }
  // Looking up ingredients for the pinned text is repeated every half second at most, not on every
  // call. With no pin, or a pin that yields no recipe, the text becomes empty.
  if (pinnedRecipeUpdateTime < 0) {
    pinnedRecipeUpdateTime = kPinnedRefresh;
    const Recipe* pinned = pinnedRecipe ? Recipes::At(*pinnedRecipe) : nullptr;
    if (pinRecipeText)
      pinRecipeText->SetText(pinned ? pinned->fullName() + ":\n" + IngredientTextForRecipe(*pinned) : std::string());
  }
  // The panel shows the recipes itself; the pinned text would lie under it.
  if (pinRecipeText) pinRecipeText->gameObject()->SetActive(!open);
}
