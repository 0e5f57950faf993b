#pragma once
// The recipe table: everything the player can craft, built anew at every
// world creation, right after the item catalogue.
#include <map>
#include <string>
#include <vector>

#include "substances/Recipe.h"

class Item;

class Recipes {
 public:
  static constexpr int kRecipeCount = 137;
  static constexpr const char* kDropletSprite = "Sprites/droplet";

  static std::vector<Recipe> recipes;

  // The example item named under an ingredient that asks for exactly this
  // quality and amount.
  static const std::vector<std::pair<CraftingQuality, std::string>>& QualityExamples();
  static const std::string* QualityExample(const CraftingQuality& q);

  // Replaces the table with a fresh build (all run-time state dropped).
  static void SetUpRecipes();
  // A uniformly random position, never the "mercscarf" recipe.
  static int RandomRecipeIndex();
  // With a filter item: the visible recipes one of whose ingredients could take
  // it; without: the recipes the quality-of-life option keeps. Table order.
  static std::vector<Recipe*> GetVisibleRecipes(const Item* filterItem);
  // The recipe at a position, or null.
  static Recipe* At(int position);

  // The player's intelligence (0 without a player).
  static int PlayerINT();

 private:
  // The rows in table order (RecipeTable.cpp).
  static void AppendTable(std::vector<Recipe>& out);
};
