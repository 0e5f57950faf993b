#pragma once
// The HUD's hand indicator: a picture per hand slot shows which hand is the
// active one, and a press makes the other hand active (PlayerCamera::SwitchHands,
// which moves no item, unlike the "switchhands" key).
#include <array>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng::ui {
class Image;
}

class HandIndicator : public eng::Component {
 public:
  std::array<eng::SpritePtr, 2> handSwapSprites;  // entry i: hand slot i active
  eng::ui::Image* handSwapImage = nullptr;

  void Update() override;
};
