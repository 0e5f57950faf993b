/*
 * Draws a sprite or plain colour into the element's box, stretched, nine-sliced, tiled or partly
 * filled. DrawGraphic gets box and tint from the base class, may shrink the box to the sprite's
 * aspect, then picks a path by type and fill method. For radial fills RadialFan gives centre and
 * angles, and RayToBox turns an angle into a point on the box edge, from which a triangle list is
 * built. The fan is computed with y up and flipped when its vertices are made.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <vector>

#include "engine/render/RenderDraw.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {

// The sprite's rectangle in texture uv (v down).
Rect SpriteUv(const Sprite& s) {
  // The caller must have checked that the texture is set; the minimum of 1 keeps a zero size from
  // being a divisor.
  float w = static_cast<float>(std::max(1, s.texture->width())), h = static_cast<float>(std::max(1, s.texture->height()));
  return {s.rect.x / w, s.rect.y / h, s.rect.width / w, s.rect.height / h};
}

// Point where a ray from `c` along `d` leaves the box (y up, box origin bottom-left).
Vector2 RayToBox(Vector2 c, Vector2 d, float w, float h) {
  // Takes the nearest edge in the ray's direction; components below 1e-6 count as parallel and are
  // skipped. From (0,0) at 45 degrees in a 100 by 50 box the top edge comes first, giving (50,50).
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (w - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (h - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  if (t > 1e29f) t = 0;
  return {c.x + d.x * t, c.y + d.y * t};
}

// Fan of a radial fill in box space (y up): centre, start angle and signed sweep (degrees).
void RadialFan(const Image& img, float w, float h, Vector2& centre, float& start, float& sweep) {
  float fill = img.fillAmount();
  // Masking keeps the index inside the four-entry tables for any int.
  int o = img.fillOrigin & 3;
  switch (img.fillMethod) {
    case Image::FillMethod::Radial90: {
      static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // The angle where the quarter turn inside the box begins, counter-clockwise. Bottom-left
      // origin, clockwise, amount 0.5: start is 0 + 90 and sweep becomes -45, so the fill runs
      // from straight up to 45 degrees.
      static const float lower[4] = {0, -90, 180, 90};
      centre = {corners[o].x * w, corners[o].y * h};
      start = img.fillClockwise ? lower[o] + 90 : lower[o];
      sweep = 90 * fill;
      break;
    }
    case Image::FillMethod::Radial180: {
      static const Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      // Direction from the middle of the edge into the box; the half turn spans 90 degrees to
      // either side of it.
      static const float inward[4] = {90, 0, -90, 180};
      centre = {mids[o].x * w, mids[o].y * h};
      start = img.fillClockwise ? inward[o] + 90 : inward[o] - 90;
      sweep = 180 * fill;
      break;
    }
    default: {
      static const float dirs[4] = {-90, 180, 90, 0};
      centre = {w / 2, h / 2};
      start = dirs[o];
      sweep = 360 * fill;
      break;
    }
  }
  if (img.fillClockwise) sweep = -sweep;
}

}  // namespace

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  // Brings the anchors to one point first, so that the size delta alone gives the rectangle its
  // size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

float Image::preferredWidth() const { return sprite ? sprite->rect.width : 0; }
float Image::preferredHeight() const { return sprite ? sprite->rect.height : 0; }

void Image::DrawGraphic(const UiDrawContext& ctx) {
  UiDrawBox b;
  if (!ComputeDrawBox(ctx, b)) return;
  Color tint = DrawColor(ctx);
  if (tint.a <= 0) return;
  Rect box = b.box;
  bool hasSprite = sprite && sprite->texture;
  // A 200 by 100 box with a square sprite becomes 100 by 100, moved 50 to the right. It stays
  // centred, so the rotation matrix made for the full box still fits.
  if (preserveAspect && hasSprite && sprite->rect.height > 0 && box.height > 0) {
    float aspect = sprite->rect.width / sprite->rect.height;
    if (box.width / box.height > aspect) {
      float w = box.height * aspect;
      box = {box.x + (box.width - w) / 2, box.y, w, box.height};
    } else {
      float h = box.width / aspect;
      box = {box.x, box.y + (box.height - h) / 2, box.width, h};
    }
  }
  Draw::SetMatrix(b.matrix);
  Rect uv = hasSprite ? SpriteUv(*sprite) : Rect{0, 0, 1, 1};
  const Texture* tex = hasSprite ? sprite->texture.get() : Texture::White().get();
  if (type == Type::Tiled && hasSprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
    // Tiles of the sprite's pixel size (in canvas units), cut at the right and bottom edges.
    float tw = sprite->rect.width * b.scale, th = sprite->rect.height * b.scale;
    int cols = static_cast<int>(std::ceil(box.width / tw)), rows = static_cast<int>(std::ceil(box.height / th));
    if (static_cast<int64_t>(cols) * rows <= 4096) {
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
          float x = box.x + i * tw, y = box.y + j * th;
          // A cut tile takes the same share of the uv: 32-pixel tiles in an 80-pixel box give
          // three columns, the last 16 wide with half the sprite's width.
          float w = std::min(tw, box.xMax() - x), h = std::min(th, box.yMax() - y);
          Draw::TexturedQuad(*tex, {x, y, w, h}, {uv.x, uv.y, uv.width * w / tw, uv.height * h / th}, tint);
        }
    } else {
      Draw::SpriteQuad(*sprite, box, tint, false);  // too many tiles to be meant: stretch
    }
  } else if (type != Type::Filled) {
    if (hasSprite) Draw::SpriteQuad(*sprite, box, tint, type == Type::Sliced && sprite->border.any());
    else Draw::FillRect(box, tint);
  } else if (fillAmount_ > 0) {
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
      Rect part = box, puv = uv;
      if (fillMethod == FillMethod::Horizontal) {
        part.width = box.width * fillAmount_;
        puv.width = uv.width * fillAmount_;
        // With amount 0.25 on a box 200 wide, origin 1 draws the last 50 pixels with the last
        // quarter of the uv, so the sprite is uncovered, not squeezed.
        if (fillOrigin == 1) {
          part.x = box.xMax() - part.width;
          puv.x = uv.xMax() - puv.width;
        }
      } else {
        part.height = box.height * fillAmount_;
        puv.height = uv.height * fillAmount_;
        if (fillOrigin != 1) {  // from the bottom (draw space runs downward)
          part.y = box.yMax() - part.height;
          puv.y = uv.yMax() - puv.height;
        }
      }
      Draw::TexturedQuad(*tex, part, puv, tint);
    } else {
      Vector2 centre;
      float start = 0, sweep = 0;
      RadialFan(*this, box.width, box.height, centre, start, sweep);
      // A triangle covers at most 3 degrees: a sweep of 90 gives 30 of them.
      int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 3.0f)));
      auto toVertex = [&](Vector2 p) {
        // The fan's rim is computed in floats and lands a hair outside the box
        // at some angles: a texture coordinate below 0 makes the renderer refuse
        // the whole triangle list.
        p.x = std::clamp(p.x, 0.0f, box.width);
        p.y = std::clamp(p.y, 0.0f, box.height);
        DrawVertex v;
        v.position = {box.x + p.x, box.y + box.height - p.y};
        v.color = tint;
        v.uv = {uv.x + uv.width * (p.x / box.width), uv.y + uv.height * (1 - p.y / box.height)};
        return v;
      };
      std::vector<DrawVertex> tris;
      tris.reserve(static_cast<size_t>(steps) * 3);
      DrawVertex c = toVertex(centre);
      Vector2 prev = RayToBox(centre, {std::cos(start * kDeg2Rad), std::sin(start * kDeg2Rad)}, box.width, box.height);
      for (int i = 1; i <= steps; ++i) {
        float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
        Vector2 next = RayToBox(centre, {std::cos(a), std::sin(a)}, box.width, box.height);
        tris.push_back(c);
        tris.push_back(toVertex(prev));
        tris.push_back(toVertex(next));
        prev = next;
      }
      Draw::Triangles(tris, tex);
    }
  }
  Draw::SetMatrix(Affine2D{});
}

}  // namespace eng::ui
