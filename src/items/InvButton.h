#pragma once
// One inventory cell: shows a body slot (slot >= 0) or one item (refItem),
// with its picture, condition bar, liquid level and availability tint.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class Body;
class Item;
class UITooltip;
namespace eng::ui { class Image; }

class InvButton : public eng::Component {
 public:
  static constexpr float kRadialInner = 152.0f, kRadialOuter = 281.0f;

  int slot = -1;
  eng::ui::Image* itemImg = nullptr;
  eng::ui::Image* itemCond = nullptr;
  eng::ui::Image* locked = nullptr;
  eng::ui::Image* waterFill = nullptr;
  float maxImageSize = 80;
  UITooltip* tooltip = nullptr;
  eng::ui::Image* image = nullptr;
  Item* refItem = nullptr;
  bool woundView = false;
  bool hovered = false;
  bool miniHovered = false;
  bool centerButtons = false;
  eng::SpritePtr mutedSprite;
  eng::SpritePtr normalSprite;

  Body* body() const;
  bool isBody() const { return slot >= 0; }
  Item* GetItem() const;
  bool TryGetItem(Item*& item) const;
  // The pointer (screen pixels) counts as over the cell.
  bool Overlaps(eng::Vector2 pointer) const;
  void UpdateRefs();
  void UpdateGraphic();

  void Awake() override { UpdateRefs(); }
  void Update() override;

  // The background colour of the last redraw (for the view and tests).
  eng::Color backgroundColor() const { return background_; }
  bool available() const { return available_; }

 private:
  eng::Color background_{1, 1, 1, 1};
  bool available_ = true;
};
