/*
 * Turns shapes, sprites and laid-out text given in pixels into textured triangles and hands them
 * to the current render device. Quads meet in one helper that maps their corners through the
 * current matrix; circles and triangle lists map their own vertices, while glyphs go to the device
 * together with the matrix. The matrix and the clip stack live in the RenderSystem, so they carry
 * over from one call to the next, and clip pushes and pops have to pair up. Changing the target
 * empties the clip stack, so clips are pushed after the target is chosen. Without a render system
 * the drawing calls do nothing.
 */
#include "engine/render/RenderDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawnOwners.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

namespace eng {

namespace {

// Null when there is no engine or it has no render system, so callers test the result. It is asked
// for once per primitive; current() remembers its answer per engine to keep that cheap.
RenderSystem* Sys() {
  RenderSystem* rs = RenderSystem::current();
  return rs;
}

Vector2 M(const RenderSystem& rs, Vector2 p) {
  Vector3 q = rs.matrix.Apply(Vector3{p.x, p.y, 0});
  return {q.x, q.y};
}

// The corners must run around the quad: it is cut along the diagonal from corner 0 to corner 2,
// and a crossed order would fold the two triangles over each other.
void Emit(RenderSystem& rs, const Vector2 (&p)[4], const Vector2 (&uv)[4], const Texture* tex, Color c,
          BlendMode mode = BlendMode::Alpha) {
  DrawVertex v[6];
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) v[i] = {M(rs, p[idx[i]]), c, uv[idx[i]]};
  rs.device().Geometry(v, 6, tex, mode);
}

// `uv` is an origin and a size, like `r`, not two corners. Both lists start at the top left and go
// the same way round, which keeps the texture upright.
void RectQuad(RenderSystem& rs, const Rect& r, const Rect& uv, const Texture* tex, Color c) {
  Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  Vector2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
  Emit(rs, p, t, tex, c);
}

// Nine-slice of the texture's sub-rectangle `src` (texture pixels, y down).
void Sliced(RenderSystem& rs, const Texture& tex, const Rect& src, const Rect& dst, float l, float t, float r,
            float b, Color tint) {
  float tw = float(tex.width()), th = float(tex.height());
  // Shrink borders that do not fit the destination, keeping their ratio.
  float sx = (l + r) > dst.width && (l + r) > 0 ? dst.width / (l + r) : 1.0f;
  // With borders of 20 and 20 and a height of 30, the scale is 30 / 40 = 0.75: each border becomes
  // 15 high and the middle row has no height left.
  float sy = (t + b) > dst.height && (t + b) > 0 ? dst.height / (t + b) : 1.0f;
  float xs[4] = {dst.x, dst.x + l * sx, dst.xMax() - r * sx, dst.xMax()};
  float ys[4] = {dst.y, dst.y + t * sy, dst.yMax() - b * sy, dst.yMax()};
  // Texture coordinates use the unscaled borders, so a shrunk border still shows its whole strip
  // of the texture, only smaller.
  float us[4] = {src.x / tw, (src.x + l) / tw, (src.xMax() - r) / tw, src.xMax() / tw};
  float vs[4] = {src.y / th, (src.y + t) / th, (src.yMax() - b) / th, src.yMax() / th};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Drops cells without area, such as the middle row when the borders fill the destination.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      RectQuad(rs, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
               {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, &tex, tint);
    }
}

// Notes what of a layout reaches the screen, for probes that read what the
// player sees: the visible glyphs inside the screen and the clip, at an alpha
// that shows, split where a glyph is hidden.
void NoteDrawnText(RenderSystem& rs, const TextLayoutResult& layout, Vector2 origin, float alpha, int maxVisible) {
  // Text drawn into a render texture is not on the screen yet, so only text going straight to the
  // frame is noted.
  if (!rs.drawing() || rs.device().target()) return;
  const Vector2Int ss = rs.device().screenSize();
  Rect shown{0, 0, float(ss.x), float(ss.y)};
  if (!rs.clipStack.empty()) {
    const Rect& c = rs.clipStack.back();
    const float x0 = std::max(shown.x, c.x), y0 = std::max(shown.y, c.y);
    const float x1 = std::min(shown.xMax(), c.xMax()), y1 = std::min(shown.yMax(), c.yMax());
    if (x1 <= x0 || y1 <= y0) return;
    shown = {x0, y0, x1 - x0, y1 - y0};
  }
  DrawnText run;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Ends the current run. A run of nothing but blanks is dropped, and the owner is noted in the
  // same step as the text so that the two lists stay in step.
  auto flush = [&] {
    while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
    if (!run.text.empty()) {
      run.box = {minX, minY, maxX - minX, maxY - minY};
      rs.NoteDrawnText(std::move(run));
      NoteDrawnTextOwner();
    }
    run = DrawnText{};
  };
  int shownCount = 0, lastLine = -1;
  for (const auto& g : layout.glyphs) {
    if (maxVisible >= 0 && g.visible && shownCount >= maxVisible) break;
    // A new line counts as a blank, so "ab" above "cd" is noted as "ab cd" and not "abcd".
    if (lastLine >= 0 && g.line != lastLine && !run.text.empty() && run.text.back() != ' ') run.text += ' ';
    lastLine = g.line;
    if (!g.visible) {
      if (!run.text.empty() && run.text.back() != ' ') run.text += ' ';
      continue;
    }
    // Counted before the test for being drawn, as Layout() counts, so that maxVisible cuts both at
    // the same glyph.
    ++shownCount;
    const LineInfo& ln = layout.lines[size_t(g.line)];
    const Vector2 a = M(rs, {origin.x + g.x, origin.y + ln.y});
    const Vector2 b = M(rs, {origin.x + g.x + g.advance, origin.y + ln.y + ln.height});
    // A mirroring matrix can swap the two mapped corners; min and abs keep the size positive.
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    // The glyph's alpha and the layout's are multiplied first: 0.5 * 0.08 = 0.04 is below the
    // limit and counts as hidden.
    const bool drawn = g.spriteIndex < 0 && g.font && g.color.a * alpha >= 0.05f && r.width > 0.5f &&
                       r.height > 0.5f && r.Overlaps(shown);
    if (!drawn) {
      if (g.spriteIndex >= 0 && !run.text.empty()) {  // an icon among words reads as a blank
        if (run.text.back() != ' ') run.text += ' ';
        continue;
      }
      // A hidden letter splits the text: what follows starts a new run with its own box.
      flush();
      continue;
    }
    // The first glyph seeds the box; growing it from zeros would stretch it to the screen's
    // corner.
    if (run.text.empty()) minX = r.x, minY = r.y, maxX = r.xMax(), maxY = r.yMax();
    minX = std::min(minX, r.x), minY = std::min(minY, r.y);
    maxX = std::max(maxX, r.xMax()), maxY = std::max(maxY, r.yMax());
    run.text += EncodeUtf8(g.codepoint);
  }
  flush();
}

}  // namespace

bool Draw::Ready() {
  RenderSystem* rs = Sys();
  return rs && (rs->drawing() || rs->device().target());
}

Vector2Int Draw::TargetSize() {
  RenderSystem* rs = Sys();
  // With no render system ScreenSize() still answers with its default, 1280 by 720.
  return rs ? rs->device().targetSize() : RenderSystem::ScreenSize();
}

void Draw::SetTarget(RenderTexture* rt) {
  if (RenderSystem* rs = Sys()) {
    rs->device().SetTarget(rt);
    // Clips are in pixels of the old target and mean nothing on the new one. The matrix is kept.
    rs->clipStack.clear();
    rs->ApplyClip();
  }
}

RenderTexture* Draw::target() {
  RenderSystem* rs = Sys();
  return rs ? rs->device().target() : nullptr;
}

void Draw::SetMatrix(const Affine2D& m) {
  if (RenderSystem* rs = Sys()) rs->matrix = m;
}

const Affine2D& Draw::matrix() {
  // Static because a reference is returned, which must outlive the call.
  static const Affine2D identity;
  RenderSystem* rs = Sys();
  return rs ? rs->matrix : identity;
}

void Draw::PushClip(const Rect& r) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  Rect c = r;
  if (!rs->clipStack.empty()) {
    // The top entry already holds the intersection of those below it, so comparing with it alone
    // is enough.
    const Rect& p = rs->clipStack.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.xMax(), p.xMax()), y1 = std::min(c.yMax(), p.yMax());
    // Clips that do not meet give a zero size, not a negative one: 0..100 against 120..150 leaves
    // a width of 0. The empty clip is still pushed, so the matching PopClip() removes the right
    // entry.
    c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  rs->clipStack.push_back(c);
  rs->ApplyClip();
}

void Draw::PopClip() {
  RenderSystem* rs = Sys();
  // While a renderer draws, the bottom entry is the camera's view, so one pop too many lifts that
  // limit.
  if (!rs || rs->clipStack.empty()) return;
  rs->clipStack.pop_back();
  rs->ApplyClip();
}

void Draw::Clear(Color c) {
  if (RenderSystem* rs = Sys()) rs->device().Clear(c);
}

void Draw::FillRect(const Rect& r, Color c) {
  RenderSystem* rs = Sys();
  if (!rs || r.width <= 0 || r.height <= 0) return;
  RectQuad(*rs, r, {0, 0, 1, 1}, nullptr, c);
}

void Draw::FrameRect(const Rect& r, Color c, float t) {
  if (t <= 0) return;
  // Keeps opposite bars from overlapping. For a 10 by 4 rectangle and t = 3, t becomes 2: the top
  // and bottom bars fill it, and the side bars, now of height 0, are dropped by FillRect().
  t = std::min({t, r.width / 2, r.height / 2});
  FillRect({r.x, r.y, r.width, t}, c);
  FillRect({r.x, r.yMax() - t, r.width, t}, c);
  // The side bars start below the top bar and end above the bottom one, so a translucent colour is
  // not blended twice in the corners.
  FillRect({r.x, r.y + t, t, r.height - 2 * t}, c);
  FillRect({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void Draw::Line(Vector2 a, Vector2 b, Color c, float width) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  Vector2 d = (b - a).normalized();
  // Points that coincide give no direction to widen, so nothing is drawn.
  if (d == Vector2{}) return;
  // Half the width to each side: from (0,0) to (10,0) with width 2, n is (0,1) and the quad spans
  // y from -1 to 1.
  Vector2 n{-d.y * width / 2, d.x * width / 2};
  Vector2 p[4] = {a + n, b + n, b - n, a - n};
  Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Emit(*rs, p, uv, nullptr, c);
}

void Draw::FillCircle(Vector2 centre, float radius, Color c, int segments) {
  RenderSystem* rs = Sys();
  if (!rs || radius <= 0) return;
  segments = std::clamp(segments, 3, 256);
  std::vector<DrawVertex> v;
  v.reserve(size_t(segments) * 3);
  Vector2 prev = M(*rs, {centre.x + radius, centre.y});
  Vector2 mid = M(*rs, centre);
  // A fan around the centre; the last step reaches the full turn and closes the circle at its
  // starting point.
  for (int i = 1; i <= segments; ++i) {
    float a = 2 * kPi * float(i) / float(segments);
    Vector2 cur = M(*rs, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    v.push_back({mid, c, {0.5f, 0.5f}});
    v.push_back({prev, c, {0.5f, 0.5f}});
    v.push_back({cur, c, {0.5f, 0.5f}});
    prev = cur;
  }
  rs->device().Geometry(v.data(), int(v.size()), nullptr);
}

void Draw::TexturedQuad(const Texture& tex, const Rect& dst, const Rect& uv, Color tint) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  RectQuad(*rs, dst, uv, &tex, tint);
}

void Draw::SlicedQuad(const Texture& tex, const Rect& dst, float l, float t, float r, float b, Color tint) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  Sliced(*rs, tex, {0, 0, float(tex.width()), float(tex.height())}, dst, l, t, r, b, tint);
}

void Draw::SpriteQuad(const Sprite& s, const Rect& dst, Color tint, bool sliced) {
  RenderSystem* rs = Sys();
  if (!rs || !s.texture) return;
  const Texture& tex = *s.texture;
  if (sliced && s.border.any()) {
    Sliced(*rs, tex, s.rect, dst, s.border.left, s.border.top, s.border.right, s.border.bottom, tint);
    return;
  }
  float tw = float(tex.width()), th = float(tex.height());
  // Sprite rects are in texture pixels: x = 32 in a texture 128 wide becomes u = 0.25.
  RectQuad(*rs, dst, {s.rect.x / tw, s.rect.y / th, s.rect.width / tw, s.rect.height / th}, &tex, tint);
}

void Draw::Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Texture* tex, Color tint) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  Emit(*rs, corners, uvs, tex, tint);
}

void Draw::Triangles(const std::vector<DrawVertex>& verts, const Texture* tex) {
  RenderSystem* rs = Sys();
  if (!rs || verts.size() < 3) return;
  // The caller's vertices stay in local space; the matrix is applied to a copy.
  std::vector<DrawVertex> v(verts);
  for (auto& x : v) x.position = M(*rs, x.position);
  rs->device().Geometry(v.data(), int(v.size()), tex);
}

void Draw::TrianglesAdditive(const std::vector<DrawVertex>& verts, const Texture* tex) {
  RenderSystem* rs = Sys();
  if (!rs || verts.size() < 3) return;
  std::vector<DrawVertex> v(verts);
  for (auto& x : v) x.position = M(*rs, x.position);
  rs->device().Geometry(v.data(), int(v.size()), tex, BlendMode::Additive);
}

void Draw::Blit(const Texture& src, RenderTexture& dst, Color tint) {
  RenderSystem* rs = Sys();
  if (!rs || &src == &dst) return;
  RenderDevice& d = rs->device();
  RenderTexture* prev = d.target();
  Affine2D prevM = rs->matrix;
  auto prevClip = rs->clipStack;
  d.SetTarget(&dst);
  // If the device did not take the target, the clear and the copy would land on the wrong surface,
  // so both are skipped.
  if (d.target() == &dst) {
    rs->matrix = Affine2D{};
    rs->clipStack.clear();
    d.SetClip(nullptr);
    d.Clear(Color::clear());
    Color c = tint;
    Vector2 p[4] = {{0, 0}, {float(dst.width()), 0}, {float(dst.width()), float(dst.height())}, {0, float(dst.height())}};
    // These corners are already target pixels and do not go through the matrix.
    DrawVertex v[6] = {{p[0], c, {0, 0}}, {p[1], c, {1, 0}}, {p[2], c, {1, 1}},
                       {p[0], c, {0, 0}}, {p[2], c, {1, 1}}, {p[3], c, {0, 1}}};
    d.Geometry(v, 6, &src, BlendMode::Opaque);
  }
  d.SetTarget(prev);
  rs->matrix = prevM;
  rs->clipStack = prevClip;
  // The device holds its own clip, so the restored stack has to be sent to it again, after the
  // target is back.
  rs->ApplyClip();
}

TextLayoutResult Draw::Text(const Rect& box, std::string_view text, const TextStyle& style, bool wrap) {
  TextLayoutResult l = TextLayout::Layout(text, style, wrap ? box.width : 0);
  float dx = 0, dy = 0;
  if (!wrap && style.align != TextAlign::Left) {
    // Unwrapped text is laid out without a width to align to, so the whole block is shifted: 120
    // wide in a box of 200 moves by 80 for right and 40 for centre. Wider text gives a negative
    // shift and sticks out of the box.
    dx = box.width - l.size.x;
    if (style.align == TextAlign::Center) dx *= 0.5f;
  }
  if (style.valign != TextVAlign::Top) {
    dy = box.height - l.size.y;
    if (style.valign == TextVAlign::Middle) dy *= 0.5f;
  }
  if (dx != 0 || dy != 0) {
    for (auto& g : l.glyphs) {
      g.x += dx;
      g.y += dy;
      g.baseline += dy;
    }
    // Lines move with their glyphs because Layout() takes the height of letters and highlights
    // from the line, and that of icons from the glyph's baseline.
    for (auto& ln : l.lines) ln.y += dy;
  }
  Layout(l, {box.x, box.y}, 1, -1, &style);
  return l;
}

void Draw::Layout(const TextLayoutResult& layout, Vector2 origin, float alpha, int maxVisible,
                  const TextStyle* style) {
  RenderSystem* rs = Sys();
  if (!rs) return;
  NoteDrawnText(*rs, layout, origin, alpha, maxVisible);
  // Highlights behind marked runs.
  for (const auto& g : layout.glyphs) {
    if (g.run < 0 || g.run >= int(layout.runs.size()) || !layout.runs[size_t(g.run)].marked) continue;
    const LineInfo& ln = layout.lines[size_t(g.line)];
    Color mc = layout.runs[size_t(g.run)].markColor;
    mc.a *= alpha;
    FillRect({origin.x + g.x, origin.y + ln.y, g.advance, ln.height}, mc);
  }
  int shown = 0;
  for (const auto& g : layout.glyphs) {
    if (maxVisible >= 0 && g.visible && shown >= maxVisible) break;
    if (!g.visible) continue;
    // Icons count as visible characters too, even when their sprite turns out to be missing.
    ++shown;
    Color c = g.color;
    c.a *= alpha;
    const LineInfo& ln = layout.lines[size_t(g.line)];
    if (g.spriteIndex >= 0) {
      if (!style || !style->sprites || g.spriteIndex >= int(style->sprites->size())) continue;
      const auto& sp = (*style->sprites)[size_t(g.spriteIndex)];
      if (!sp) continue;
      // An untinted icon keeps its own colours and takes only the text's alpha.
      Color tint = g.spriteTint ? c : Color{1, 1, 1, c.a};
      float h = g.size;
      // Places 85% of the icon above the baseline: at size 20 with the baseline at 30, it runs
      // from 13 to 33.
      float top = origin.y + g.baseline - h * 0.85f;
      SpriteQuad(*sp, {origin.x + g.x, top, g.advance, h}, tint);
      continue;
    }
    if (!g.font) continue;
    rs->device().Glyph(*g.font, g.codepoint, int(std::lround(g.size)), g.bold, g.italic, rs->matrix,
                       {origin.x + g.x, origin.y + ln.y}, ln.ascent, c);
  }
}

}  // namespace eng

namespace eng {

// `fn` is a plain function pointer and cannot capture, so its state travels through `user`, as the
// light map does in DrawLights().
void Draw::ProcessPixels(const Rect& area, void (*fn)(uint8_t*, int, int, int, void*), void* user) {
  if (RenderSystem* rs = Sys()) rs->device().ProcessPixels(area, fn, user);
}

}  // namespace eng
