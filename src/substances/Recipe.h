#pragma once
// The recipe model: one ingredient (RecipeItem), what a recipe makes
// (RecipeResult) and the recipe itself. A recipe is known everywhere by its
// position in Recipes::recipes (`index`): the crafting panel selects and pins
// by position, a blueprint stores one and the save file keeps one pair per
// position, so the table's order is part of the save format.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "items/ItemInfo.h"

class Item;

enum class RecipeCategory { Materials = 0, Tools = 1, Medicine = 2, Utilities = 3, Food = 4 };

class RecipeItem {
 public:
  explicit RecipeItem(float minCondition = 0.9f) : minimumCondition(minCondition) {}

  bool specific = false;  // match by specificId (set by the table's final pass)
  std::string specificId;
  bool isLiquid = false;
  CraftingQuality quality;
  // Items: the lowest condition that matches; a specific liquid: the millilitres needed.
  float minimumCondition = 0.9f;
  bool destroyItem = true;  // false: a tool that stays and only wears
  std::string ignoredId;    // never matches (the recipe's own result); empty for repairs
  bool noMaxCondition = false;  // only items below 0.991 (the thing being repaired)

  // The first candidate this ingredient accepts that is not excluded, or null.
  Item* GetMatchingItem(const std::vector<Item*>& items, const std::vector<Item*>& exclusions) const;
  // Consumes or wears the matched item.
  void UseItem(Item* item) const;
  // Whether this ingredient could ever take an item of this kind (condition and amounts aside).
  bool DoesUseItemType(const Item* item) const;

 private:
  bool Accepts(Item* item) const;
};

class RecipeResult {
 public:
  std::string id;
  bool isLiquid = false;
  int amount = 1;
  float resultCondition = 1;  // items: condition; liquids: millilitres
  bool dontDrainResultLiquid = false;

  // Rolls the intelligence outcome against recipeInt and creates the result.
  void SpawnResult(int recipeInt) const;
};

class Recipe {
 public:
  bool specialKnown = false;
  int INT = 0;
  std::vector<RecipeItem> items;
  RecipeResult result;
  RecipeCategory category = RecipeCategory::Materials;
  bool hasMadeBefore = false;
  bool isRepair = false;
  int index = 0;

  bool visible() const;
  std::string simpleName() const;
  std::string fullName() const;
  std::string description() const;
  // The result's picture and tint.
  std::pair<eng::SpritePtr, eng::Color> resultSprite() const;

  // One matched item per ingredient, or empty when any ingredient is missing.
  std::vector<Item*> GetItemsForRecipe() const;
  // One entry per ingredient, null where it is missing.
  std::vector<Item*> GetItemsForRecipeThorough() const;
  // Crafts the recipe when every ingredient is found; otherwise the deny sound and nothing else.
  void TryMake();

 private:
  std::vector<Item*> Match(bool thorough, bool& complete) const;
};
