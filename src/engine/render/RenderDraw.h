#pragma once
// Immediate drawing in screen pixels (origin top-left, y down) onto the
// current target: the frame being rendered, or a render texture made current
// with SetTarget. The GUI systems call it from their GUI() hook; it draws the
// same way headless (software surface) and in a window.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/core/Transform.h"

namespace eng {

class Texture;
class RenderTexture;
class Sprite;

struct DrawVertex {
  Vector2 position;  // pixels
  Color color = Color::white();
  Vector2 uv;        // 0..1, v down
};

class Draw {
 public:
  // True while a frame is being drawn (between the render system's Render()
  // and EndFrame()), or while a render texture is the target.
  static bool Ready();
  // Size in pixels of the current target.
  static Vector2Int TargetSize();
  // nullptr: back to the frame. Draw calls go to `rt` until changed.
  static void SetTarget(RenderTexture* rt);
  static RenderTexture* target();

  // Transform applied to everything drawn (GUI matrix: rotation, scale).
  static void SetMatrix(const Affine2D& m);
  static const Affine2D& matrix();
  // Clip rectangle in target pixels: the matrix is not applied to it (map a
  // local rectangle through the matrix first). Nested clips intersect.
  static void PushClip(const Rect& r);
  static void PopClip();

  static void Clear(Color c);
  static void FillRect(const Rect& r, Color c);
  static void FrameRect(const Rect& r, Color c, float thickness = 1);
  static void Line(Vector2 a, Vector2 b, Color c, float width = 1);
  static void FillCircle(Vector2 centre, float radius, Color c, int segments = 24);
  // A quad of `tex` (uv rect in 0..1, v down) tinted with `tint`.
  static void TexturedQuad(const Texture& tex, const Rect& dst, const Rect& uv = {0, 0, 1, 1},
                           Color tint = Color::white());
  // Nine-slice: border widths in texture pixels, drawn at the same pixel size.
  static void SlicedQuad(const Texture& tex, const Rect& dst, float left, float top, float right,
                         float bottom, Color tint = Color::white());
  // A sprite's rect stretched over dst (sliced when it has a border and `sliced`).
  static void SpriteQuad(const Sprite& s, const Rect& dst, Color tint = Color::white(),
                         bool sliced = false);
  // A quad from four corners (any order around the quad) with their uvs.
  static void Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Texture* tex,
                   Color tint = Color::white());
  // Triangles (3 vertices each); tex nullptr: untextured.
  static void Triangles(const std::vector<DrawVertex>& verts, const Texture* tex = nullptr);
  // Additive: colours add to what is drawn (glows, light).
  static void TrianglesAdditive(const std::vector<DrawVertex>& verts, const Texture* tex = nullptr);

  // A pass over the pixels of `area` (target pixels) of the current target:
  // `fn` reads and rewrites them (RGBA, 8 bits a channel, rows `pitch` bytes
  // apart). Skipped in frames nobody sees.
  static void ProcessPixels(const Rect& area, void (*fn)(uint8_t* rgba, int w, int h, int pitch, void* user),
                            void* user);

  // Scaled copy of `src` over the whole of `dst` (replacing its contents);
  // the current target is kept.
  static void Blit(const Texture& src, RenderTexture& dst, Color tint = Color::white());

  // Text laid out in `box` with the style's alignment; wraps at box.width
  // when `wrap`. Returns the layout used (glyph positions relative to box).
  static TextLayoutResult Text(const Rect& box, std::string_view text, const TextStyle& style,
                               bool wrap = true);
  // A finished layout with its top-left at `origin`; alpha multiplies colours.
  // maxVisible < 0: all glyphs; else only the first N visible characters.
  static void Layout(const TextLayoutResult& layout, Vector2 origin, float alpha = 1,
                     int maxVisible = -1, const TextStyle* style = nullptr);
};

}  // namespace eng
