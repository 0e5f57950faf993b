#pragma once
// Text drawn in the world at its object's position (speech above a speaker,
// damage numbers): a size in world units, centred on the object.
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

class TextRenderer : public Renderer {
 public:
  std::string text;
  float size = 0.5f;   // line height in world units
  float width = 12;    // wrap width in world units
  Color color = Color::white();
  bool richText = true;

  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;
};

}  // namespace eng
