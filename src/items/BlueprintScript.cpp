#include "items/BlueprintScript.h"

#include "substances/Recipes.h"

// A loaded blueprint gets its saved index back after this.
void BlueprintScript::Awake() { recipeIndex = Recipes::RandomRecipeIndex(); }
