/*
 * Paints each picture pixel by pixel from a few geometric shapes and keeps the finished sprite in
 * a map by name. On a miss, Make matches the name, lays shapes over a transparent canvas in order,
 * later ones on top, and wraps the texture as a sprite. Shapes other than the triangle are signed
 * distance functions, from which one shared routine derives the soft edges. The white circle is
 * painted without the canvas but shares the map, which an engine reset empties.
 */
#include "port/touch/ZQEntryArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Statics.h"
#include "engine/sprite/Texture.h"

namespace {
// Never destroyed (see the controls' frame cache); forgotten on engine reset.
std::map<std::string, eng::SpritePtr>& Cache() {
  static auto* cache = new std::map<std::string, eng::SpritePtr>();
  return *cache;
}
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQEntryArt", [] { Cache().clear(); });
  return true;
}();

const eng::Color kInk{0.93f, 0.97f, 1, 1};
const eng::Color kPlate{0.03f, 0.05f, 0.08f, 0.62f};
const eng::Color kRim{0.55f, 0.86f, 1, 0.9f};
const eng::Color kRed{1, 0.42f, 0.38f, 1};

// A canvas of pixels with y from the top row, painted with soft-edged shapes.
struct Canvas {
  eng::TexturePtr tex;
  int w, h;
  Canvas(int width, int height) : tex(eng::Texture::Create(width, height, eng::Color::clear())), w(width), h(height) {}
  void Blend(int x, int y, eng::Color c, float cover) {
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    cover = std::min(cover, 1.0f);
    eng::Color d = tex->GetPixel(x, y);
    // Source-over blending with colours stored unmultiplied, hence the division by the resulting
    // alpha in mix. The rim (alpha 0.9) over the plate (0.62) gives 0.9 + 0.62 * 0.1 = 0.962.
    float a = c.a * cover, out = a + d.a * (1 - a);
    if (out <= 0) return;
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / out; };
    tex->SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out});
  }
  // Coverage by a signed distance (negative inside), one pixel of soft edge.
  void Shape(const std::function<float(float, float)>& dist, eng::Color c) {
    // Distances are taken at pixel centres: half a pixel inside gives full cover, the edge itself
    // half, half a pixel outside none. For the radius 30 disc around 32, column 61 in the middle
    // row is almost fully covered and column 62 not at all.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Blend(x, y, c, std::clamp(0.5f - dist(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
  }
  void Disc(float cx, float cy, float r, eng::Color c) {
    Shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, c);
  }
  void Ring(float cx, float cy, float r, float thick, eng::Color c) {
    // The band is centred on r: radius 29 with thickness 2.5 runs from 27.75 to 30.25.
    Shape([=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - thick / 2; }, c);
  }
  void Box(float x0, float y0, float x1, float y1, eng::Color c, float round = 0) {
    Shape([=](float x, float y) {
      // The half sizes are shrunk by the corner radius and the distance is grown back by it, so
      // the box keeps its outer size while its corners turn round. For the bag (19, 26 to 45, 47,
      // radius 4) hx is 9 and hy 6.5; its corner point then lies 1.66 pixels outside and stays
      // unpainted.
      float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
      float dx = std::abs(x - (x0 + x1) / 2) - hx, dy = std::abs(y - (y0 + y1) / 2) - hy;
      return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
    }, c);
  }
  void Line(float ax, float ay, float bx, float by, float thick, eng::Color c) {
    Shape([=](float x, float y) {
      float vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
      // t is the nearest point along the segment. Clamping it gives round ends that reach half the
      // thickness past both points, and a line of zero length becomes a dot.
      float t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0f, 1.0f) : 0;
      return std::hypot(x - (ax + vx * t), y - (ay + vy * t)) - thick / 2;
    }, c);
  }
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, eng::Color c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
        float s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
        // A pixel is inside when its centre lies on the same side of all three edges. Accepting
        // both signs lets callers list the corners in either direction. Cover is always 1 here, so
        // triangles have hard edges.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) Blend(x, y, c, 1);
      }
  }
  eng::SpritePtr Sprite(eng::Vector2 pivot = {0.5f, 0.5f}) {
    return eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, pivot);
  }
};

// A round button: dark disc, light rim.
Canvas Round() {
  Canvas c(64, 64);
  c.Disc(32, 32, 30, kPlate);
  c.Ring(32, 32, 29, 2.5f, kRim);
  return c;
}

eng::SpritePtr Make(const std::string& name) {
  if (name == "hand") {  // two hands swapping: arrows both ways
    Canvas c = Round();
    c.Line(18, 25, 46, 25, 4, kInk);
    c.Triangle(46, 18, 46, 32, 53, 25, kInk);
    // The lower arrow is the upper one mirrored about x = 32: the tip at 53 becomes 11.
    c.Line(18, 39, 46, 39, 4, kInk);
    c.Triangle(18, 32, 18, 46, 11, 39, kInk);
    return c.Sprite();
  }
  if (name == "ragdoll") {  // a figure falling over
    Canvas c = Round();
    c.Disc(20, 22, 5, kInk);
    c.Line(24, 27, 42, 37, 4.5f, kInk);
    c.Line(42, 37, 50, 30, 3.5f, kInk);
    c.Line(42, 37, 48, 46, 3.5f, kInk);
    c.Line(31, 31, 28, 42, 3.5f, kInk);
    c.Line(14, 48, 50, 48, 2.5f, kRim);
    return c.Sprite();
  }
  if (name == "inventory") {  // a bag
    Canvas c = Round();
    c.Box(19, 26, 45, 47, kInk, 4);
    // Only the upper half of the ring shows as a handle; the lower half falls on the bag, which
    // has the same opaque ink.
    c.Ring(32, 26, 7, 3, kInk);
    // The plate colour has alpha 0.62, so it darkens the ink instead of cutting a hole: red goes
    // from 0.93 to about 0.37.
    c.Box(26, 32, 38, 35, kPlate);
    return c.Sprite();
  }
  if (name == "health") {  // a cross
    Canvas c = Round();
    c.Box(27, 15, 37, 49, kRed, 2);
    c.Box(15, 27, 49, 37, kRed, 2);
    return c.Sprite();
  }
  if (name == "craft") {  // a hammer
    Canvas c = Round();
    c.Line(22, 44, 38, 28, 4.5f, kInk);
    // The head crosses at right angles to the handle. Its middle is (40, 26), about 2.8 pixels
    // past the handle's end, a gap its half thickness of 4 covers.
    c.Line(32, 18, 48, 34, 8, kInk);
    return c.Sprite();
  }
  if (name == "bark") {  // a mouth with sound going out
    Canvas c = Round();
    c.Disc(24, 32, 7, kInk);
    for (float r : {13.0f, 20.0f})
      c.Shape([=](float x, float y) {
        float ring = std::abs(std::hypot(x - 24, y - 32) - r) - 1.6f;
        // Taking the larger distance keeps only the part of the ring right of x = 30. At the pixel
        // centre 29.5 the distance is at least 0.5, so cover is already zero.
        return x < 30 ? std::max(ring, 30 - x) : ring;
      }, kInk);
    return c.Sprite();
  }
  if (name == "console") {  // a prompt
    Canvas c = Round();
    c.Line(18, 24, 28, 32, 4, kInk);
    c.Line(28, 32, 18, 40, 4, kInk);
    c.Line(32, 41, 46, 41, 4, kInk);
    return c.Sprite();
  }
  if (name == "throw") {  // a ball flying up along an arc
    Canvas c = Round();
    c.Shape([](float x, float y) {
      float ring = std::abs(std::hypot(x - 34, y - 44) - 16) - 1.8f;
      // The same cut keeps the part of the circle above y = 42, an arch that peaks at y = 28. Its
      // left end, near x = 18, meets the ball drawn below.
      return y > 42 ? std::max(ring, y - 42) : ring;
    }, kInk);
    c.Triangle(44, 31, 54, 41, 52, 27, kInk);
    c.Disc(18, 46, 5, kInk);
    return c.Sprite();
  }
  if (name == "jump") {  // a wide plate with an up arrow
    Canvas c(128, 54);
    c.Box(2, 2, 126, 52, kPlate, 22);
    c.Shape([](float x, float y) {
      float dx = std::abs(x - 64) - 40, dy = std::abs(y - 27) - 3;
      float d = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - 21;
      // The absolute value turns a filled rounded box into a frame 2.6 pixels thick. The box has
      // half sizes 61 by 24, so the frame's centre line runs one pixel inside the plate's edge.
      return std::abs(d) - 1.3f;
    }, kRim);
    c.Triangle(64, 9, 49, 27, 79, 27, kInk);
    c.Box(59, 26, 69, 44, kInk);
    return c.Sprite();
  }
  if (name == "pause") {  // drawn in the lower left quarter; the rest lies off screen
    Canvas c(64, 64);
    c.Disc(32, 32, 30, kPlate);
    c.Ring(32, 32, 29, 2.5f, kRim);
    c.Box(12, 37, 16, 50, kInk, 1);
    c.Box(21, 37, 25, 50, kInk, 1);
    return c.Sprite();
  }
  if (name == "pause_window") {  // a big rounded panel centred on the screen's corner
    Canvas c(128, 128);
    c.Box(2, 2, 126, 126, {0.02f, 0.03f, 0.05f, 0.9f}, 16);
    c.Shape([](float x, float y) {
      // 46 plus the radius 16 gives the plate's own half size of 62, so this frame straddles the
      // plate's edge, one pixel to each side.
      float dx = std::abs(x - 64) - 46, dy = std::abs(y - 64) - 46;
      return std::abs(std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - 16) - 1;
    }, kRim);
    return c.Sprite();
  }
  if (name == "pause_resume") {
    Canvas c = Round();
    c.Triangle(24, 18, 24, 46, 47, 32, kInk);
    return c.Sprite();
  }
  if (name == "pause_settings") {  // a cog
    Canvas c = Round();
    for (int i = 0; i < 8; ++i) {
      float a = i * 3.14159265f / 4;
      // Eight teeth, 45 degrees apart, start at radius 10 and reach 22 with their round ends. The
      // disc of radius 13 drawn next hides their inner ends.
      c.Line(32 + std::cos(a) * 10, 32 + std::sin(a) * 10, 32 + std::cos(a) * 19, 32 + std::sin(a) * 19, 6, kInk);
    }
    c.Disc(32, 32, 13, kInk);
    c.Disc(32, 32, 5.5f, kPlate);
    return c.Sprite();
  }
  if (name == "pause_quit") {  // a door with an arrow out; tinted like the give-up button
    Canvas c = Round();
    c.Box(18, 16, 34, 48, kInk, 1);
    // The inset of 3 pixels on every side leaves an ink door frame. The arrow comes afterwards so
    // that it crosses the right post.
    c.Box(21, 19, 31, 45, kPlate);
    c.Line(30, 32, 46, 32, 4, kInk);
    c.Triangle(44, 25, 44, 39, 51, 32, kInk);
    return c.Sprite();
  }
  return nullptr;
}
}  // namespace

namespace ZQEntryArt {

eng::SpritePtr Get(const std::string& name) {
  auto& cache = Cache();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  eng::SpritePtr s = Make(name);
  // Make returns null for an unknown name, so there may be no sprite to label.
  if (s) s->name = name;
  // A null result is stored too, so an unknown name goes through Make only once.
  cache[name] = s;
  return s;
}

eng::SpritePtr Circle() {
  auto& cache = Cache();
  // The leading control character keeps this key apart from the plain art names. The store below
  // must use the same literal, or the circle would be painted again on each call.
  auto it = cache.find("\x01circle");
  if (it != cache.end()) return it->second;
  auto tex = eng::Texture::Create(128, 128, eng::Color::clear());
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
      // Cover is cut down to whole 255ths: in row 63, column 1 is about 62.502 from the centre, so
      // 0.998 becomes 254/255, while column 0 gets 0.
      float a = std::trunc(std::clamp(63.5f - d, 0.0f, 1.0f) * 255) / 255;
      tex->SetPixel(x, y, {1, 1, 1, a});
    }
  auto s = eng::Sprite::Create(tex, {0, 0, 128, 128}, {0.5f, 0.5f});
  cache["\x01circle"] = s;
  return s;
}

}  // namespace ZQEntryArt
