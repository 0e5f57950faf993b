#pragma once
// A painted guide arrow that bobs up and down where it was placed; on the
// ascent layer it hangs mirrored and upside down, on layer 9 it is not shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SpriteRenderer;
}

class ArrowGuide : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/arrowguide";

  eng::Vector3 origPos{};
  eng::SpriteRenderer* spriteRenderer = nullptr;

  // The placed position is only known once the template has been put down.
  void Start() override;
  void Update() override;
};
