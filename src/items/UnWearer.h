#pragma once
// The worn-item cell's button; the player controller handles its clicks.
#include "engine/core/Component.h"

class Item;

class UnWearer : public eng::Component {
 public:
  Item* item = nullptr;
  void Clicked() {}
};
