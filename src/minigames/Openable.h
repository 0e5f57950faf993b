#pragma once
// A locked world object (a life-pod chest, a container crate): using it opens
// it at once, or starts the keypad or the lock-picking minigame. It opens by
// having its health set to 0, which breaks it and drops its contents.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"

class Openable : public eng::Component {
 public:
  bool instantOpen = false;
  bool isKeypad = false;
  float lockpickAnglePrecision = 5;
  std::string code;  // generated on first use when empty, then kept

  // Adds the component from a world object's "openable" entry
  // ({"instantOpen", "keypad", "anglePrecision", "code"}).
  static Openable* Install(eng::GameObject* go, const eng::json& def);

  void Awake() override;
  void OnUse();
};
