#pragma once
// A container cell's button; the player controller handles its clicks.
#include "engine/core/Component.h"

class Item;

class ContainerUnloader : public eng::Component {
 public:
  Item* item = nullptr;
  int index = 0;
  bool loader = false;
  void Clicked() {}
};
