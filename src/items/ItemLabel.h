#pragma once
// One label of the alt-hover item overlay: the item's picture and its tooltip.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Item;
class UITooltip;
namespace eng::ui { class Image; }

class ItemLabel : public eng::Component {
 public:
  eng::ui::Image* icon = nullptr;
  eng::ui::Image* image = nullptr;
  Item* refItem = nullptr;
  UITooltip* tip = nullptr;
  eng::Rect rect{};  // the widget's size (width, height)
  bool hovered = false;

  void SetItem(Item* item);
  // The screen rectangle of the widget centred on `position`.
  eng::Rect GetRect(eng::Vector2 position) const {
    return {position.x - rect.width / 2, position.y - rect.height / 2, rect.width, rect.height};
  }
};
