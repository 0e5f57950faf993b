#pragma once
// A lab door that slides open when a body runs into it, unless held shut
// (`forceDisable`, which the end lab clears once the cargo is out). A body
// already pressed against it when it unlocks goes through too: its contact
// goes on, so no new one would ever start. A body pressing a loose thing on it
// (a spent casing) opens it as well.
#include "engine/core/Component.h"

namespace eng {
class Collider2D;
class Transform;
}  // namespace eng

class CosmeticDoor : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/CosmeticDoor";
  bool open = false;
  float side = 1;
  float progress = 0;
  eng::Transform* inner = nullptr;
  bool forceDisable = false;

  // A touch by the given collider (the physics callback and tests call it).
  void Touch(eng::Collider2D* other);
  static void RegisterTemplates();

  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnCollisionStay2D(const eng::Collision2D& c) override;
};
