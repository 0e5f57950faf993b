#pragma once
// The view's falling-snow backdrop (the controller's `backgroundSnow`): a
// tiled field of flakes over the cave's back wall that follows the view and
// drifts down, shown by layer generation on the snow layer only. Its material
// carries the name the graphics profiles look for, on the game's snow shader.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class SpriteRenderer;
}

class SnowBackdrop : public eng::Component {
 public:
  static constexpr const char* kMaterial = "Snowfall";
  static constexpr const char* kShader = "Shader Graphs/Snowfall";
  // In front of the layer's back wall (-9999), behind everything else.
  static constexpr int kSortingOrder = -9000;
  static constexpr float kFallSpeed = 1.2f;  // units a second
  static constexpr float kDrift = 0.35f;     // sideways, units a second

  // Makes the backdrop under the camera's object, hidden until a layer shows it.
  static eng::GameObject* Create(eng::GameObject* camera);
  static eng::SpritePtr Flakes();

  eng::SpriteRenderer* flakes = nullptr;
  void Update() override;
};
