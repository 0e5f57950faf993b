/*
 * Holds the one static recipe table and answers questions about it: rebuilding, picking at random,
 * listing what shows, and naming or picturing one recipe. SetUpRecipes fills the table and the
 * lookups hand out pointers into it, so these stay good only until the next rebuild or the
 * registered reset clears it. Visibility depends on PlayerINT, read from the main camera's body at
 * each call. A recipe's texts and sprite come from its result, with separate paths for liquids and
 * items.
 */
#include "substances/Recipes.h"

#include <algorithm>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/Locale.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/sprite/Texture.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "substances/Liquids.h"

std::vector<Recipe> Recipes::recipes;

namespace {
// The constant exists for its initializer, which registers the reset during static initialization,
// before any call into this file is needed.
const bool kRecipesReset = [] {
  eng::Statics::RegisterReset("Recipes.recipes", [] { Recipes::recipes.clear(); });
  return true;
}();

// A small drop, white so that a liquid's colour tints it.
eng::SpritePtr DropletSprite() {
  // A sprite already under this path wins over the drawn one. The drawn one is registered below,
  // so later calls end here.
  if (eng::SpriteLibrary::Exists(Recipes::kDropletSprite)) return eng::SpriteLibrary::Load(Recipes::kDropletSprite);
  static const char* const kRows[] = {"...##...", "...##...", "..####..", ".######.",
                                      ".######.", "########", ".######.", "..####.."};
  auto tex = eng::Texture::Create(8, 8);
  tex->name = "droplet";
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (kRows[y][x] == '#') tex->SetPixel(x, 7 - y, eng::Color{1, 1, 1, 1});
  auto s = eng::Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}, 16);
  s->name = "droplet";
  eng::SpriteLibrary::Register(Recipes::kDropletSprite, s);
  return s;
}
}  // namespace

const std::vector<std::pair<CraftingQuality, std::string>>& Recipes::QualityExamples() {
  static const std::vector<std::pair<CraftingQuality, std::string>> examples = {
      {CraftingQuality("heatsource", 1), "campfire"},
      {CraftingQuality("firestarter", 1), "firestarter"},
      {CraftingQuality("produce", 1), "geofruit"},
      {CraftingQuality("flammable", 1), "woodscraps"},
  };
  return examples;
}

const std::string* Recipes::QualityExample(const CraftingQuality& q) {
  // Both fields must match exactly: "heatsource" with amount 2 finds nothing. The pointer stays
  // valid because the list is a static that never changes.
  for (const auto& [key, id] : QualityExamples())
    if (key.id == q.id && key.amount == q.amount) return &id;
  return nullptr;
}

void Recipes::SetUpRecipes() {
  recipes.clear();
  recipes.reserve(kRecipeCount);
  AppendTable(recipes);
  for (size_t i = 0; i < recipes.size(); ++i) {
    Recipe& r = recipes[i];
    // The index equals the position, so At(r.index) gives back the same recipe as long as the
    // table isn't reordered.
    r.index = static_cast<int>(i);
    for (RecipeItem& it : r.items) {
      it.specific = !it.specificId.empty();
      it.ignoredId = r.isRepair ? std::string() : r.result.id;
    }
  }
  // The mind wipe forgets every recipe the character has made.
  body_services::SetRequestHandler("forgetrecipes", [] {
    // Works on the static table itself, so the handler also covers recipes from a later rebuild.
    for (Recipe& r : recipes) r.hasMadeBefore = false;
  });
}

int Recipes::RandomRecipeIndex() {
  if (recipes.empty()) return 0;
  // Without this check, a table holding nothing but "mercscarf" would keep the loop below drawing
  // forever. The fallback 0 is also returned for an empty table, where At(0) is null.
  const bool anyOther = std::any_of(recipes.begin(), recipes.end(), [](const Recipe& r) {
    return r.result.id != "mercscarf";
  });
  if (!anyOther) return 0;
  int i;
  do i = eng::Random::Range(0, static_cast<int>(recipes.size()));
  while (recipes[static_cast<size_t>(i)].result.id == "mercscarf");
  return i;
}

std::vector<Recipe*> Recipes::GetVisibleRecipes(const Item* filterItem) {
  std::vector<Recipe*> out;
  for (Recipe& r : recipes) {
    if (filterItem) {
      if (!r.visible()) continue;
      // One fitting ingredient is enough, and a recipe is listed once even if several fit.
      if (std::any_of(r.items.begin(), r.items.end(),
                      [&](const RecipeItem& it) { return it.DoesUseItemType(filterItem); }))
        out.push_back(&r);
    } else if (ZQQoLMobileRuntime::IncludeRecipe(r.visible(), r.hasMadeBefore)) {
      out.push_back(&r);
    }
  }
  return out;
}

Recipe* Recipes::At(int position) {
  if (position < 0 || position >= static_cast<int>(recipes.size())) return nullptr;
  return &recipes[static_cast<size_t>(position)];
}

int Recipes::PlayerINT() {
  PlayerCamera* pc = PlayerCamera::main;
  // With INT 5 a recipe of INT 8 still shows and one of 9 doesn't, unless specialKnown is set.
  return pc && pc->body ? pc->body->skills.INT : 0;
}

// --- Recipe -------------------------------------------------------------------------------

bool Recipe::visible() const { return specialKnown || Recipes::PlayerINT() - INT >= -3; }

std::string Recipe::simpleName() const {
  if (result.isLiquid) {
    const long long ml = static_cast<long long>(eng::TruncateTowardZero(result.resultCondition));
    return Locale::GetOther(result.id) + " (" + std::to_string(ml) + "mL)";
  }
  std::string name = Locale::GetItem(result.id);
  // Condition 0.5 with amount 2 gives "name (50%) (x2)". Ties round to even, so 0.125 shows as
  // 12%.
  if (result.resultCondition != 1)
    name += " (" + eng::FormatNumber(eng::RoundHalfEven(static_cast<double>(result.resultCondition) * 100), "0") +
            "%)";
  if (result.amount >= 2) name += " (x" + std::to_string(result.amount) + ")";
  return name;
}

std::string Recipe::fullName() const {
  // The sprite tag marks a recipe not made yet; it comes back after "forgetrecipes" clears the
  // flag.
  std::string name = hasMadeBefore ? "" : "<sprite index=25>";
  if (isRepair) name += Locale::GetOther("craftrepair");
  return name + simpleName();
}

std::string Recipe::description() const {
  return result.isLiquid ? Locale::GetOther(result.id + "dsc") : Locale::GetItem(result.id + "dsc");
}

std::pair<eng::SpritePtr, eng::Color> Recipe::resultSprite() const {
  if (result.isLiquid) {
    auto it = Liquids::Registry().find(result.id);
    // A liquid missing from the registry still gets the droplet, left white.
    return {DropletSprite(), it != Liquids::Registry().end() ? it->second.color : eng::Color::white()};
  }
  return {ItemPictures::Get(result.id), eng::Color::white()};
}
