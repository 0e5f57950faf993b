#pragma once
// The smallest minigame for the touch path's tests: a pointing hand, no item,
// nothing of its own; it can count as the keypad minigame.
#include <string>

#include "minigames/Minigame.h"

namespace touchtest {

class ProbeMinigame : public Minigame {
 public:
  explicit ProbeMinigame(bool keypad) : keypad_(keypad) {}
  HandSpriteType HandType() override { return HandSpriteType::Point; }
  std::string GuideLocaleString() override { return "probeguide"; }
  bool NeedsItem() override { return false; }
  void Start() override {}
  void Update(const UiCasts&) override {}
  const char* Name() const override { return "ProbeMinigame"; }
  bool IsKeypad() const override { return keypad_; }

 private:
  bool keypad_;
};

}  // namespace touchtest
