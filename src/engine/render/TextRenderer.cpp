/*
 * Turns the object's world position into pixels and draws the text in a box that is centred on
 * that point horizontally and ends at it vertically.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/RenderDraw.h"

namespace eng {

Rect TextRenderer::worldBounds() const {
  Vector3 p = transform().position();
  return {p.x - width / 2, p.y - size * 2, width, size * 4};
}

void TextRenderer::Draw(const RenderView& view) {
  if (text.empty()) return;
  Vector3 p = view.worldToPixels.Apply(transform().position());
  float px = size * view.pixelsPerUnit;
  if (px < 2) return;
  TextStyle style;
  style.size = px;
  style.color = color;
  style.richText = richText;
  style.align = TextAlign::Center;
  style.valign = TextVAlign::Bottom;
  float w = width * view.pixelsPerUnit;
  eng::Draw::SetMatrix(Affine2D{});
  // With px 50 the box runs from p.y - 200 to p.y, four line heights.
  eng::Draw::Text({p.x - w / 2, p.y - px * 4, w, px * 4}, text, style, true);
}

}  // namespace eng
