/*
 * Paints the menu's cave scene in code, as a set of separate pixel layers that all share one
 * canvas size. Each painter fills a float-colour Canvas from shapes or hashed noise and bakes it
 * to 8-bit RGBA together with the bounds of its visible pixels. Build runs the painters on
 * parallel jobs, each writing its own slots of one Set, and waits for all of them. Get does this
 * on the first call and hands out the same Set from then on.
 */
#include "port/frontend/ZQMenuBackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "body/BodyTemplate.h"
#include "engine/core/Math.h"

namespace menu_art {
namespace {

constexpr int W = kWidth, H = kHeight;

// A fixed hash, so the picture is the same on every start.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition, so large products and negative
  // coordinates still give a repeatable result.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so both 0
  // and 1 can occur.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Eases t so that the slope is zero at both ends, which hides the creases between noise cells:
// 0.25 becomes about 0.156, while 0, 0.5 and 1 stay put.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in 0..1, `octaves` layers of halving size.
float Noise1(float x, int seed, int octaves = 4) {
  // Dividing by the summed weights keeps the result in 0..1. Four octaves weigh 1, 0.5, 0.25 and
  // 0.125, so norm ends at 1.875.
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const int i = static_cast<int>(std::floor(x));
    const float f = Smooth(x - static_cast<float>(i));
    sum += amp * (Hash(i, o, seed) * (1 - f) + Hash(i + 1, o, seed) * f);
    norm += amp;
    amp *= 0.5f;
    x *= 2;
  }
  return sum / norm;
}

float Noise2(float x, float y, int seed) {
  // Floor, unlike a plain cast, rounds negative positions downward, so the fraction stays in 0..1
  // on both sides of zero. The four cell corners are then blended across and down.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
              d = Hash(ix + 1, iy + 1, seed);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

eng::Color Mix(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Canvas {
  std::vector<eng::Color> px = std::vector<eng::Color>(static_cast<size_t>(W * H), eng::Color(0, 0, 0, 0));
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
  // Does no bounds check; the caller must have tested In or be looping inside the canvas.
  eng::Color& At(int x, int y) { return px[static_cast<size_t>(y * W + x)]; }
  // Replaces the pixel, alpha included, where Over would blend; positions off the canvas are
  // ignored, so painters may overshoot.
  void Set(int x, int y, eng::Color c) {
    if (In(x, y)) At(x, y) = c;
  }
  // Paints c over what is there.
  void Over(int x, int y, eng::Color c) {
    if (!In(x, y) || c.a <= 0) return;
    eng::Color& d = At(x, y);
    // Colours are stored unmultiplied, hence the division by the combined alpha below. Half-opaque
    // paint on a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75, and paint on a clear pixel keeps
    // its own colour.
    const float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d = {(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
         (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
  }
  void Ellipse(float cx, float cy, float rx, float ry, eng::Color c) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
      for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
        // Tests the pixel's centre, half a pixel in from its corner, so the shape stays even
        // around cx and cy. Both radii must be non-zero.
        const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
        if (dx * dx + dy * dy <= 1) Over(x, y, c);
      }
  }
  // The right and bottom limits are excluded: 296 to 305 by 214 to 222 paints 9 by 8 pixels.
  void Rect(int x0, int y0, int x1, int y1, eng::Color c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Over(x, y, c);
  }
  // A one-pixel dark edge around every painted pixel next to a clear one.
  void Outline(eng::Color c) {
    // Edge pixels go into a copy while the tests read the old picture; writing in place would make
    // fresh edge pixels count as painted and the line would spread.
    std::vector<eng::Color> out = px;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (At(x, y).a > 0.5f) continue;
        const bool near = (In(x - 1, y) && At(x - 1, y).a > 0.5f) || (In(x + 1, y) && At(x + 1, y).a > 0.5f) ||
                          (In(x, y - 1) && At(x, y - 1).a > 0.5f) || (In(x, y + 1) && At(x, y + 1).a > 0.5f);
        if (near) out[static_cast<size_t>(y * W + x)] = c;
      }
    px = std::move(out);
  }
  Layer Bake() const {
    Layer l;
    l.rgba.resize(static_cast<size_t>(W * H * 4));
    // Starts the bounds beyond the far corner, so the first visible pixel pulls them in. The right
    // and bottom bounds are one past the last visible pixel.
    l.x0 = W;
    l.y0 = H;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const eng::Color& c = px[static_cast<size_t>(y * W + x)];
        uint8_t* p = &l.rgba[static_cast<size_t>((y * W + x) * 4)];
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255 + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255 + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255 + 0.5f);
        p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255 + 0.5f);
        // Tests the rounded byte and not the float, so a pixel whose alpha rounds to 0 does not
        // widen the bounds.
        if (p[3]) {
          l.x0 = std::min(l.x0, x);
          l.y0 = std::min(l.y0, y);
          l.x1 = std::max(l.x1, x + 1);
          l.y1 = std::max(l.y1, y + 1);
        }
      }
    return l;
  }
};

constexpr float kHorizon = 150;
constexpr float kMouthX = 318, kMouthY = 118, kMouthRx = 178, kMouthRy = 112;
constexpr int kFloor = 222;  // where things stand

Layer Sky() {
  Canvas c;
  const eng::Color top{0.09f, 0.05f, 0.2f, 1}, mid{0.42f, 0.18f, 0.38f, 1}, low{0.98f, 0.58f, 0.34f, 1};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Reaches 1 at the horizon, and rows below keep the low colour. The two gradients meet at t
      // = 0.6, which is row 90, where both give mid.
      const float t = std::min(1.f, static_cast<float>(y) / kHorizon);
      eng::Color col = t < 0.6f ? Mix(top, mid, t / 0.6f) : Mix(mid, low, (t - 0.6f) / 0.4f);
      // A few faint stars high up.
      if (y < 60 && Hash(x, y, 7) > 0.9975f) col = Mix(col, {1, 1, 0.9f, 1}, 0.7f);
      c.Set(x, y, col);
    }
  return c.Bake();
}

Layer Sun() {
  Canvas c;
  const float cx = 352, cy = 139;
  for (int y = 60; y < 190; ++y)
    for (int x = 250; x < 460; ++x) {
      // Inside 15 pixels lies the solid disc; the halo around it starts at alpha 0.35 and fades to
      // 0 at 60 pixels.
      const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
      if (d < 15) c.Set(x, y, {1, 0.88f, 0.6f, 1});
      else if (d < 60) c.Set(x, y, {1, 0.7f, 0.45f, 0.35f * (1 - (d - 15) / 45)});
    }
  return c.Bake();
}

Layer Clouds(int seed, float y0, float y1, eng::Color col, float threshold) {
  Canvas c;
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = 0; x < W; ++x) {
      // Dividing x by far more than y stretches the noise into flat streaks. The weights 0.7 and
      // 0.3 keep the sum in 0..1, comparable with the threshold.
      const float n = Noise2(static_cast<float>(x) / 38, static_cast<float>(y) / 7, seed) * 0.7f +
                      Noise2(static_cast<float>(x) / 11, static_cast<float>(y) / 3, seed + 1) * 0.3f;
      if (n > threshold) {
        // Softens the border: with a threshold of 0.62, noise of 0.67 gives 0.3 of the alpha, and
        // full alpha comes about 0.17 above the threshold.
        const float edge = std::min(1.f, (n - threshold) * 6);
        c.Set(x, y, {col.r, col.g, col.b, col.a * edge});
      }
    }
  return c.Bake();
}

Layer Mountains(int seed, float base, float height, float wave, eng::Color col, eng::Color snow) {
  Canvas c;
  for (int x = 0; x < W; ++x) {
    // More noise means a higher ridge, because y grows downward: base 150 and height 42 put it
    // between rows 108 and 150. Each column is filled to the bottom, leaving no gap under the
    // range.
    const float ridge = base - height * Noise1(static_cast<float>(x) / wave, seed);
    for (int y = std::max(0, static_cast<int>(ridge)); y < H; ++y) {
      const float depth = (static_cast<float>(y) - ridge) / 60;
      eng::Color k = Mix(col, {col.r * 0.6f, col.g * 0.6f, col.b * 0.7f, 1}, std::min(1.f, depth));
      // Snow covers just the top three or so pixels of high ridges, above row 126.9 for base 150
      // and height 42. A snow colour with zero alpha turns it off.
      if (snow.a > 0 && static_cast<float>(y) - ridge < 3 && ridge < base - height * 0.55f) k = snow;
      c.Set(x, y, k);
    }
  }
  return c.Bake();
}

// Rock everywhere but the mouth, whose rim is ragged.
Layer Cave() {
  Canvas c;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float ang = std::atan2(static_cast<float>(y) - kMouthY, static_cast<float>(x) - kMouthX);
      // Turns the noise into a factor of 0.91 to 1.09 on the mouth's radius. Adding 3.2 keeps the
      // angle positive, since atan2 goes down to about -3.14.
      const float rim = 1 + 0.09f * (Noise1((ang + 3.2f) * 4, 11) - 0.5f) * 2;
      const float dx = (static_cast<float>(x) - kMouthX) / kMouthRx, dy = (static_cast<float>(y) - kMouthY) / kMouthRy;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Pixels inside the mouth stay clear, so layers drawn behind this one can show through.
      if (d < rim) continue;
      const float n = Noise2(static_cast<float>(x) / 9, static_cast<float>(y) / 9, 12);
      const float lit = std::max(0.f, 1 - (d - rim) * 3);  // the rim catches the evening light
      eng::Color rock = Mix({0.1f, 0.07f, 0.09f, 1}, {0.2f, 0.14f, 0.15f, 1}, n);
      rock = Mix(rock, {0.52f, 0.3f, 0.26f, 1}, lit * 0.55f);
      c.Set(x, y, rock);
    }
  return c.Bake();
}

Layer Floor() {
  Canvas c;
  for (int x = 0; x < W; ++x) {
    // Puts the uneven edge between rows 215 and 220, a little above kFloor, so things standing at
    // row 222 have ground behind their feet.
    const float top = kFloor - 2 - 5 * Noise1(static_cast<float>(x) / 30, 21);
    for (int y = static_cast<int>(top); y < H; ++y) {
      const float n = Noise2(static_cast<float>(x) / 6, static_cast<float>(y) / 4, 22);
      eng::Color k = Mix({0.27f, 0.18f, 0.16f, 1}, {0.36f, 0.25f, 0.2f, 1}, n);
      if (static_cast<float>(y) - top < 2) k = Mix(k, {0.62f, 0.4f, 0.3f, 1}, 0.6f);  // the lit edge
      k = Mix(k, {0.08f, 0.05f, 0.06f, 1}, std::min(1.f, (static_cast<float>(y) - top) / 70));
      if (Hash(x, y, 23) > 0.985f) k = Mix(k, {0.5f, 0.4f, 0.35f, 1}, 0.5f);
      c.Set(x, y, k);
    }
  }
  return c.Bake();
}

Layer Capsule() {
  Canvas c;
  const eng::Color metal{0.62f, 0.64f, 0.68f, 1}, dark{0.35f, 0.37f, 0.42f, 1};
  c.Ellipse(104, 196, 50, 27, metal);
  c.Rect(60, 196, 150, 222, metal);
  // Shades only pixels already painted, so the outline's shape does not change. It must precede
  // the window, seam and light, which keep their own colours.
  for (int y = 170; y < 222; ++y)
    for (int x = 54; x < 156; ++x)
      if (c.In(x, y) && c.At(x, y).a > 0 && x > 128) c.At(x, y) = Mix(c.At(x, y), dark, 0.45f);  // the shaded side
  c.Ellipse(90, 192, 13, 10, {0.2f, 0.55f, 0.62f, 1});  // window
  c.Ellipse(86, 189, 4, 3, {0.7f, 0.95f, 1, 1});
  c.Rect(112, 184, 114, 222, dark);  // the hatch's seam
  c.Rect(104, 204, 110, 207, {0.95f, 0.45f, 0.2f, 1});  // a warning light
  c.Outline({0.12f, 0.12f, 0.15f, 1});
  return c.Bake();
}

Layer Shadows() {
  Canvas c;
  // The four ellipses lie under the capsule, the character, the sleeping bag and the radio, so
  // moving one of those means moving its shadow here too.
  c.Ellipse(104, 223, 58, 5, {0, 0, 0, 0.45f});
  c.Ellipse(262, 223, 38, 4, {0, 0, 0, 0.45f});
  c.Ellipse(368, 224, 38, 3, {0, 0, 0, 0.35f});
  c.Ellipse(424, 223, 14, 2.5f, {0, 0, 0, 0.35f});
  return c.Bake();
}

Layer SleepingBag() {
  Canvas c;
  const eng::Color bag{0.22f, 0.42f, 0.3f, 1};
  c.Ellipse(368, 215, 36, 8, bag);
  c.Ellipse(334, 214, 9, 9, {0.3f, 0.52f, 0.36f, 1});  // the rolled end
  c.Ellipse(334, 214, 4, 4, {0.16f, 0.3f, 0.22f, 1});
  for (int x = 346; x < 404; x += 9) c.Rect(x, 208, x + 2, 223, {0.18f, 0.34f, 0.25f, 1});
  c.Outline({0.07f, 0.1f, 0.08f, 1});
  return c.Bake();
}

Layer Radio() {
  Canvas c;
  c.Rect(412, 203, 437, 221, {0.25f, 0.24f, 0.26f, 1});
  c.Rect(414, 206, 424, 218, {0.12f, 0.12f, 0.13f, 1});  // speaker
  for (int y = 207; y < 218; y += 2)
    for (int x = 415; x < 424; x += 2) c.Set(x, y, {0.32f, 0.3f, 0.32f, 1});
  c.Rect(427, 207, 435, 210, {0.95f, 0.7f, 0.3f, 1});  // dial
  c.Rect(429, 213, 432, 216, {0.6f, 0.6f, 0.62f, 1});
  // Integer division steps one pixel right for every three up, from (434, 202) to (439, 187).
  for (int k = 0; k < 16; ++k) c.Set(434 + k / 3, 202 - k, {0.55f, 0.55f, 0.58f, 1});  // antenna
  c.Outline({0.06f, 0.06f, 0.07f, 1});
  return c.Bake();
}

Layer Mp3() {
  Canvas c;
  c.Rect(296, 214, 305, 222, {0.9f, 0.9f, 0.92f, 1});
  c.Rect(298, 216, 303, 219, {0.25f, 0.45f, 0.7f, 1});
  for (int k = 0; k < 26; ++k) c.Set(296 - k, 221 - static_cast<int>(3 * std::sin(static_cast<float>(k) / 4)), {0.85f, 0.85f, 0.85f, 1});
  c.Outline({0.15f, 0.15f, 0.17f, 1});
  return c.Bake();
}

// The character sitting on the floor, facing the mouth: eyes 0 open, 1 half, 2 closed.
Canvas CharacterCanvas(int ch, int eyes) {
  Canvas c;
  const auto& t = BodyTemplate::Get().characters[static_cast<size_t>(std::clamp(ch, 0, 2))];
  const float s = ch == 2 ? 1.15f : ch == 1 ? 0.9f : 1.f;  // Dune is bigger, Zazav smaller
  const float bx = 258, by = static_cast<float>(kFloor);
  // Maps figure units, with y upward from the floor, to canvas pixels, so one scale resizes the
  // whole body. At scale 1 the head's (3, 44) lands on (261, 178).
  auto P = [&](float x, float y) { return std::pair<float, float>{bx + x * s, by - y * s}; };
  const eng::Color body = t.body, shade = t.shade;
  // Legs folded in front, the back leg darker.
  {
    // Later shapes cover earlier ones, so the order of the body parts from here on decides what
    // lies in front.
    auto [x, y] = P(10, 6);
    c.Ellipse(x, y, 14 * s, 5 * s, shade);
    auto [x2, y2] = P(12, 9);
    c.Ellipse(x2, y2, 13 * s, 5 * s, body);
  }
  // Torso, leaning a little forward.
  {
    auto [x, y] = P(-2, 22);
    c.Ellipse(x, y, 11 * s, 16 * s, body);
    auto [x2, y2] = P(-7, 20);
    c.Ellipse(x2, y2, 5 * s, 13 * s, shade);  // the back in shade
  }
  // Arm resting on the knees.
  {
    auto [x, y] = P(8, 17);
    c.Ellipse(x, y, 10 * s, 4 * s, shade);
  }
  // Head.
  auto [hx, hy] = P(3, 44);
  c.Ellipse(hx, hy, 10 * s, 9.5f * s, body);
  if (t.hasFur) {  // ears
    auto [ex, ey] = P(-2, 55);
    c.Ellipse(ex, ey, 3 * s, 4.5f * s, shade);
    auto [ex2, ey2] = P(6, 55);
    c.Ellipse(ex2, ey2, 3 * s, 4.5f * s, body);
  }
  if (t.hasGills) {
    auto [gx, gy] = P(-3, 40);
    for (int k = 0; k < 3; ++k)
      c.Rect(static_cast<int>(gx) + k * 2, static_cast<int>(gy), static_cast<int>(gx) + k * 2 + 1,
             static_cast<int>(gy + 4 * s), {0.72f, 0.3f, 0.35f, 1});
  }
  // Fur grain.
  if (t.hasFur)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (c.At(x, y).a > 0 && Hash(x, y, 31 + ch) > 0.86f) c.At(x, y) = Mix(c.At(x, y), shade, 0.6f);
  // Comes after the fur grain so the edge stays one plain colour. The grain's seed depends on the
  // character and not on the eyes, so the fur does not flicker when the eye state changes.
  c.Outline(t.outline);
  // The eye, toward the mouth.
  const int ex = static_cast<int>(hx + 5 * s), ey = static_cast<int>(hy - 1 * s);
  const eng::Color eye{0.07f, 0.06f, 0.06f, 1};
  if (eyes == 0) {
    c.Rect(ex, ey - 1, ex + 2, ey + 2, eye);
    c.Set(ex + 1, ey - 1, {0.95f, 0.95f, 0.9f, 1});
  } else if (eyes == 1) {
    c.Rect(ex, ey, ex + 2, ey + 2, eye);
  } else {
    c.Rect(ex - 1, ey + 1, ex + 3, ey + 2, t.outline);
  }
  return c;
}

// Light on the character's edges that face the evening sky.
Layer Shine(const Canvas& body) {
  Canvas c;
  for (int y = 1; y < H - 1; ++y)
    for (int x = 1; x < W - 1; ++x) {
      const auto& p = body.px[static_cast<size_t>(y * W + x)];
      if (p.a < 0.5f) continue;
      const bool rightClear = body.px[static_cast<size_t>(y * W + x + 2 < W ? y * W + x + 2 : y * W + x)].a < 0.5f;
      // Looking two rows up lights both the outline row and the one under it. On row 1 there is no
      // such row, so the pixel is compared with itself and counts as covered.
      const bool topClear = body.px[static_cast<size_t>((y - 2 >= 0 ? y - 2 : y) * W + x)].a < 0.5f;
      if (rightClear || topClear) c.Set(x, y, {1, 0.72f, 0.45f, rightClear ? 0.75f : 0.45f});
    }
  return c.Bake();
}

Layer Glow() {
  Canvas c;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float dx = (static_cast<float>(x) - 352) / 300, dy = (static_cast<float>(y) - 150) / 190;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The squared falloff gathers the light near the centre: 0.22 there, but only 0.055 halfway
      // out.
      if (d < 1) c.Set(x, y, {1, 0.62f, 0.35f, 0.22f * (1 - d) * (1 - d)});
    }
  return c.Bake();
}

Layer Vignette() {
  Canvas c;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float dx = (static_cast<float>(x) - W / 2.f) / (W / 2.f), dy = (static_cast<float>(y) - H / 2.f) / (H / 2.f);
      // The 0.8 weakens the darkening toward the sides, where d reaches about 0.89 against 1 at
      // the top edge. The corners come to about 1.34 and hit the 0.6 cap.
      const float d = std::sqrt(dx * dx * 0.8f + dy * dy);
      if (d > 0.6f) c.Set(x, y, {0.01f, 0.005f, 0.03f, std::min(0.6f, (d - 0.6f) * 0.9f)});
    }
  return c.Bake();
}

// Each layer is a pure function of its own parameters: they are made side by
// side on threads of their own, which takes the baking off most of the boot's
// critical path on a machine with a few cores (same pixels either way).
Set Build() {
  (void)BodyTemplate::Get();  // loaded here, on the engine's thread; the jobs only read it
  Set s;
  // The jobs write into s by reference without a lock, which holds as long as no two share a slot.
  // Being declared after s, the futures are destroyed first, and they wait for their threads, so s
  // outlives the jobs even when an exception unwinds.
  std::vector<std::future<void>> jobs;
  // The async policy demands a real thread; the default one may postpone the work until get.
  auto job = [&jobs](auto fn) { jobs.push_back(std::async(std::launch::async, fn)); };
  job([&s] { s.scenery[0] = Sky(); });
  job([&s] { s.scenery[1] = Sun(); });
  job([&s] { s.scenery[2] = Clouds(3, 30, 120, {0.55f, 0.3f, 0.45f, 0.55f}, 0.62f); });
  job([&s] { s.scenery[3] = Clouds(5, 70, 135, {0.98f, 0.62f, 0.55f, 0.75f}, 0.7f); });
  // The three ranges step downward and get darker, lower and narrower in their peaks, which reads
  // as coming nearer.
  job([&s] { s.scenery[4] = Mountains(41, 150, 42, 55, {0.5f, 0.32f, 0.46f, 1}, {0.9f, 0.75f, 0.8f, 1}); });
  job([&s] { s.scenery[5] = Mountains(42, 160, 34, 40, {0.32f, 0.2f, 0.33f, 1}, {0, 0, 0, 0}); });
  job([&s] { s.scenery[6] = Mountains(43, 174, 26, 28, {0.19f, 0.12f, 0.2f, 1}, {0, 0, 0, 0}); });
  job([&s] { s.scenery[7] = Cave(); });
  job([&s] { s.scenery[8] = Floor(); });
  job([&s] { s.scenery[9] = Capsule(); });
  job([&s] { s.scenery[10] = Shadows(); });
  job([&s] { s.scenery[11] = SleepingBag(); });
  job([&s] { s.scenery[12] = Radio(); });
  job([&s] { s.scenery[13] = Mp3(); });
  for (int ch = 0; ch < 3; ++ch) {
    const size_t i = static_cast<size_t>(ch);
    // One job makes both layers because the shine is derived from the open-eyed canvas. The loop
    // values are captured by copy, since the loop moves on while the job runs.
    job([&s, ch, i] {
      Canvas open = CharacterCanvas(ch, 0);
      s.shine[i] = Shine(open);
      s.character[i][0] = open.Bake();
    });
    job([&s, ch, i] { s.character[i][1] = CharacterCanvas(ch, 1).Bake(); });
    job([&s, ch, i] { s.character[i][2] = CharacterCanvas(ch, 2).Bake(); });
  }
  job([&s] { s.glow = Glow(); });
  job([&s] { s.overlay = Vignette(); });
  // Waits for each job and rethrows its exception here, so a Set is returned only when every layer
  // is complete.
  for (auto& j : jobs) j.get();
  return s;
}

}  // namespace

const Set& Get() {
  // Initialised once, even with several threads calling; the first caller waits for the whole
  // bake. The Set is never deleted, so references to it stay valid through shutdown.
  static const Set* set = new Set(Build());  // kept for the process
  return *set;
}

}  // namespace menu_art
