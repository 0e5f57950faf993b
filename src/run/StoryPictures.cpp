#include "run/StoryPictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Random.h"

namespace story_pictures {
namespace {

using eng::Color;

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Painter {
  eng::TexturePtr tex;
  eng::RandomGenerator rng;
  explicit Painter(uint32_t seed, Color fill = Color::clear()) : rng(seed) {
    tex = eng::Texture::Create(kWidth, kHeight, fill);
    tex->filterMode = eng::FilterMode::Point;
  }
  void Px(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) tex->SetPixel(x, y, c);
  }
  // A vertical gradient from `top` to `bottom` over rows y0..y1 with a little grain.
  void Sky(int y0, int y1, Color top, Color bottom, float grain = 0.03f) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kWidth; ++x)
        Px(x, y, Mix(top, bottom, float(y - y0) / float(std::max(1, y1 - y0)) + rng.Range(-grain, grain)));
  }
  void Rect(int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Px(x, y, c);
  }
  void Disc(int cx, int cy, float r, Color c) {
    for (int y = int(cy - r); y <= int(cy + r); ++y)
      for (int x = int(cx - r); x <= int(cx + r); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Px(x, y, c);
  }
  // Rock: blocks four pixels a side in shades between two colours, with seams.
  void Rock(int y0, int y1, Color a, Color b, int x0 = 0, int x1 = kWidth) {
    for (int by = y0; by < y1; by += 4)
      for (int bx = x0; bx < x1; bx += 4) {
        const Color c = Mix(a, b, rng.Range(0.0f, 1.0f));
        for (int y = by; y < std::min(y1, by + 4); ++y)
          for (int x = bx; x < std::min(x1, bx + 4); ++x) Px(x, y, (x == bx || y == by) ? Mix(c, b, 0.6f) : c);
      }
  }
  // A figure from rows of '#' (body colour) and '+' (shade), top-left at (x0, y0).
  void Figure(const char* const* rows, int n, int x0, int y0, Color body, Color shade) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; rows[r][c]; ++c) {
        if (rows[r][c] == '#') Px(x0 + c, y0 + r, body);
        if (rows[r][c] == '+') Px(x0 + c, y0 + r, shade);
      }
  }
};

// A standing figure seen from behind, looking up (12 x 22).
const char* const kStanding[] = {
    "....####....", "...######...", "...######...", "....####....", ".....##.....", "..########..",
    ".##########.", "############", "##.######.##", "##.######.##", "##.######.##", "#..######..#",
    "...######...", "...######...", "...##..##...", "...##..##...", "...##..##...", "...##..##...",
    "...##..##...", "...++..++...", "..+++..+++..", "............",
};
// A running figure (16 x 22).
const char* const kRunning[] = {
    "........####....", ".......######...", ".......######...", "........####....", "........##......",
    ".....########...", "....##########..", "...###.######.##", "..##...######..#", ".##....######...",
    "......#######...", "......######....", ".....###..###...", "....###....###..", "...###......##..",
    "..###.......##..", ".###.........##.", "+++..........##.", "............+++.", "................",
    "................", "................",
};

// The three characters' colours: the pale experiment, the furred one, the tall dark one.
constexpr std::array<std::array<Color, 2>, 3> kCharColours{{
    {{{0.78f, 0.76f, 0.72f, 1}, {0.52f, 0.5f, 0.48f, 1}}},
    {{{0.62f, 0.46f, 0.3f, 1}, {0.42f, 0.3f, 0.2f, 1}}},
    {{{0.3f, 0.32f, 0.4f, 1}, {0.18f, 0.2f, 0.26f, 1}}},
}};

eng::TexturePtr IntroShaft() {
  Painter p(501, {0, 0, 0, 1});
  p.Rock(0, kHeight, {0.1f, 0.08f, 0.09f, 1}, {0.03f, 0.02f, 0.03f, 1});
  // The shaft above, closing: a thin slit of grey light.
  for (int y = 0; y < 30; ++y) {
    const int half = std::max(0, 6 - y / 5);
    for (int x = 48 - half; x <= 48 + half; ++x) p.Px(x, y, Mix({0.55f, 0.55f, 0.6f, 1}, {0.1f, 0.1f, 0.12f, 1}, y / 30.0f));
  }
  p.Rect(0, 44, kWidth, 10, {0.08f, 0.06f, 0.06f, 1});
  p.Figure(kRunning, 22, 40, 38, {0.5f, 0.48f, 0.46f, 1}, {0.3f, 0.28f, 0.27f, 1});  // lying in the dust
  return p.tex;
}

eng::TexturePtr IntroChip() {
  Painter p(502, {0.03f, 0.05f, 0.06f, 1});
  // A head in profile with the chip glowing behind the ear.
  p.Disc(48, 26, 17, {0.55f, 0.53f, 0.5f, 1});
  p.Rect(40, 40, 16, 14, {0.55f, 0.53f, 0.5f, 1});
  p.Disc(56, 25, 4, {0.45f, 0.43f, 0.4f, 1});  // the ear
  for (int r = 6; r >= 1; --r) p.Disc(63, 29, float(r), Mix({0.0f, 0.9f, 0.8f, 1}, {0.02f, 0.2f, 0.25f, 1}, r / 6.0f));
  p.Rect(62, 28, 3, 3, {0.8f, 1, 0.95f, 1});
  return p.tex;
}

eng::TexturePtr IntroLayers() {
  Painter p(503, {0, 0, 0, 1});
  // Twelve bands going down, each darker, a blue light at the bottom.
  for (int i = 0; i < 12; ++i) {
    const Color a = Mix({0.35f, 0.3f, 0.25f, 1}, {0.06f, 0.04f, 0.1f, 1}, i / 11.0f);
    p.Rock(i * 4 + 2, i * 4 + 6, a, Mix(a, {0, 0, 0, 1}, 0.5f));
  }
  for (int r = 5; r >= 1; --r) p.Disc(48, 50, float(r), Mix({0.3f, 0.9f, 1, 1}, {0.05f, 0.2f, 0.4f, 1}, r / 5.0f));
  return p.tex;
}

eng::TexturePtr Overlay(int index) {
  Painter p(600 + uint32_t(index));
  const int ch = index % 3;
  const auto& col = kCharColours[size_t(ch)];
  if (index < 3) p.Figure(kStanding, 22, 42, 30, col[0], col[1]);
  else p.Figure(kRunning, 22, 56, 31, col[0], col[1]);
  return p.tex;
}

eng::TexturePtr SurfaceBreach() {
  Painter p(606);
  p.Sky(0, 30, {0.55f, 0.57f, 0.6f, 1}, {0.78f, 0.79f, 0.8f, 1});
  // Broken steel rim of the breach and rock falling away below.
  p.Rock(30, kHeight, {0.3f, 0.28f, 0.27f, 1}, {0.14f, 0.12f, 0.12f, 1});
  for (int x = 0; x < kWidth; ++x) {
    const int jag = int(2 + 2 * std::sin(x * 0.7f) + p.rng.Range(0, 2));
    p.Rect(x, 30 - jag, 1, jag + 2, {0.4f, 0.42f, 0.46f, 1});
  }
  return p.tex;
}

eng::TexturePtr Biopod() {
  Painter p(607, {0.02f, 0.04f, 0.07f, 1});
  p.Rect(0, 44, kWidth, 10, {0.12f, 0.14f, 0.16f, 1});
  // The capsule: a rounded glass shell, blue inside, the sleeper lying in it.
  for (int y = 18; y < 44; ++y)
    for (int x = 18; x < 78; ++x) {
      const float dx = (x - 48) / 30.0f, dy = (y - 34) / 13.0f;
      if (dx * dx + dy * dy > 1) continue;
      const bool rim = dx * dx + dy * dy > 0.82f;
      p.Px(x, y, rim ? Color{0.55f, 0.6f, 0.65f, 1} : Mix({0.2f, 0.6f, 0.8f, 1}, {0.05f, 0.2f, 0.35f, 1}, dy * 0.5f + 0.5f));
    }
  p.Rect(30, 34, 34, 4, {0.7f, 0.72f, 0.74f, 1});
  p.Disc(30, 35, 3, {0.7f, 0.72f, 0.74f, 1});
  return p.tex;
}

eng::TexturePtr Escape() {
  Painter p(608, {0.25f, 0.02f, 0.02f, 1});
  p.Sky(0, kHeight, {0.35f, 0.03f, 0.03f, 1}, {0.12f, 0.01f, 0.01f, 1});
  // The broken door on the right, daylight pouring through it.
  p.Rect(64, 8, 28, 40, {0.95f, 0.92f, 0.75f, 1});
  for (int i = 0; i < 40; ++i) p.Rect(64 - i / 2, 8 + i, i / 2, 1, {0.6f, 0.45f, 0.35f, 1});
  p.Rect(60, 44, 8, 4, {0.4f, 0.42f, 0.46f, 1});  // the fallen door
  p.Rect(0, 48, kWidth, 6, {0.1f, 0.02f, 0.02f, 1});
  return p.tex;
}

eng::TexturePtr MercTruck() {
  Painter p(609);
  p.Sky(0, 34, {0.2f, 0.16f, 0.3f, 1}, {0.85f, 0.5f, 0.3f, 1});
  p.Rect(0, 34, kWidth, 20, {0.22f, 0.18f, 0.14f, 1});
  p.Rect(0, 40, kWidth, 4, {0.12f, 0.11f, 0.1f, 1});  // the road
  p.Rect(30, 26, 28, 12, {0.25f, 0.3f, 0.22f, 1});    // the truck's box
  p.Rect(58, 29, 10, 9, {0.3f, 0.35f, 0.26f, 1});     // its cab
  p.Rect(61, 30, 5, 3, {0.9f, 0.75f, 0.5f, 1});       // a lit window
  p.Disc(36, 39, 3, {0.05f, 0.05f, 0.05f, 1});
  p.Disc(62, 39, 3, {0.05f, 0.05f, 0.05f, 1});
  p.Rect(52, 32, 2, 6, {0.8f, 0.1f, 0.1f, 1});  // the red scarf on the tailgate
  return p.tex;
}

eng::TexturePtr MercEnd() {
  Painter p(611);
  p.Sky(0, 26, {0.5f, 0.6f, 0.75f, 1}, {0.9f, 0.85f, 0.7f, 1});
  p.Rect(0, 26, kWidth, 28, {0.45f, 0.4f, 0.28f, 1});
  // One road narrowing to the horizon, a lone figure on it.
  for (int y = 26; y < kHeight; ++y) {
    const int half = 1 + (y - 26) / 2;
    p.Rect(48 - half, y, 2 * half, 1, {0.3f, 0.28f, 0.25f, 1});
  }
  p.Rect(47, 30, 2, 5, {0.15f, 0.12f, 0.1f, 1});
  p.Px(47, 29, {0.15f, 0.12f, 0.1f, 1});
  return p.tex;
}

eng::TexturePtr EscapeEnd() {
  Painter p(612);
  p.Sky(0, 32, {0.35f, 0.6f, 0.9f, 1}, {0.8f, 0.9f, 0.95f, 1});
  p.Disc(74, 12, 6, {1, 0.95f, 0.7f, 1});
  // Hills and grass.
  for (int x = 0; x < kWidth; ++x) {
    const int h = int(32 + 3 * std::sin(x * 0.09f) + 2 * std::sin(x * 0.23f));
    p.Rect(x, h, 1, kHeight - h, Mix({0.35f, 0.6f, 0.3f, 1}, {0.2f, 0.4f, 0.2f, 1}, p.rng.Range(0.0f, 1.0f)));
  }
  return p.tex;
}

eng::SpritePtr ToSprite(const eng::TexturePtr& t) {
  return t ? eng::Sprite::FromTexture(t) : nullptr;
}

}  // namespace

std::vector<eng::SpritePtr> Intro() { return {ToSprite(IntroShaft()), ToSprite(IntroChip()), ToSprite(IntroLayers())}; }

eng::TexturePtr CutsceneTexture(int index) {
  eng::TexturePtr t;
  switch (index) {
    case 0: case 1: case 2: case 3: case 4: case 5: t = Overlay(index); break;
    case 6: t = SurfaceBreach(); break;
    case 7: t = Biopod(); break;
    case 8: t = Escape(); break;
    case 9: t = MercTruck(); break;
    case 11: t = MercEnd(); break;
    case 12: t = EscapeEnd(); break;
    default: return nullptr;
  }
  return t;
}

eng::SpritePtr Cutscene(int index) { return ToSprite(CutsceneTexture(index)); }

}  // namespace story_pictures
