#pragma once
// The blueprint: the recipe it teaches, drawn when it is made and kept with
// the run.
#include "engine/core/Component.h"

class BlueprintScript : public eng::Component {
 public:
  int recipeIndex = 0;  // saved; into Recipes::recipes

  void Awake() override;
};
