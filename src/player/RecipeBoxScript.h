#pragma once
// A row of the crafting list: it pops in (its scale grows to 1) once the game
// clock reaches its start time, which the row template sets.
#include <string>

#include "engine/core/Component.h"

class RecipeBoxScript : public eng::Component {
 public:
  float timeOffset = 0;
  void Update() override;
};

// An ingredient's item button; its click does nothing.
class RecipeItemButton : public eng::Component {
 public:
  std::string item;
  void OnClick() {}
};
