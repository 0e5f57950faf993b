#pragma once
// A cactus pricks and pushes away a body that touches it, and wears down doing so.
#include "engine/core/Component.h"

class CactusScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "cactus";
  static void RegisterTemplates();
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
