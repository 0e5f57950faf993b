/*
 * Paints small pixel pictures in memory and assembles them into a UI canvas. The drawing functions
 * share one canvas type and a position hash, so the same arguments give the same picture each
 * time. Build fills the world's picture lists first, then creates the parts and stores each rect
 * under its part index. Jitter is separate and is the one function whose result depends on earlier
 * calls.
 */
#include "world/LoadingPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "world/WorldGeneration.h"

namespace loading_picture {
namespace {

// A pixel's own noise (the picture must not draw on the game's generator).
float Noise(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so large products are harmless here. The low 16 bits
  // of the hash are scaled to 0 to 1, both ends included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Linear blend of all four channels, alpha too: t 0 gives `a`, 1 gives `b`. `t` is not clamped.
eng::Color Mix(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A point-filtered picture drawn pixel by pixel, row 0 at the top.
struct Canvas {
  eng::TexturePtr tex;
  int w, h;
  Canvas(int width, int height) : tex(eng::Texture::Create(width, height)), w(width), h(height) {
    tex->filterMode = eng::FilterMode::Point;
  }
  // Writes outside the picture are dropped, so shapes may overhang the edge without checks of
  // their own.
  void Set(int x, int row, eng::Color c) {
    if (x >= 0 && x < w && row >= 0 && row < h) tex->SetPixel(x, row, c);  // row 0 is the top
  }
  // Pictures stay point-filtered unless `smooth` asks for blended pixels, which suits gradients
  // but would blur pixel art.
  eng::SpritePtr Done(const char* name, bool smooth = false) {
    if (smooth) tex->filterMode = eng::FilterMode::Bilinear;
    auto s = eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 16);
    s->name = name;
    return s;
  }
};

// Rock, shadow and the layer's own accent (moss, ice, crystal, magma, the lab's alarm red).
struct Palette {
  eng::Color rock, dark, accent;
};
// One row per layer index, built on first use. The array access is unchecked, so callers clamp the
// index first.
const std::array<Palette, kLayers>& Palettes() {
  static const std::array<Palette, kLayers> p{{
      {{0.42f, 0.36f, 0.30f, 1}, {0.18f, 0.15f, 0.13f, 1}, {0.55f, 0.75f, 0.35f, 1}},
      {{0.40f, 0.40f, 0.42f, 1}, {0.16f, 0.16f, 0.18f, 1}, {0.35f, 0.60f, 0.90f, 1}},
      {{0.70f, 0.58f, 0.38f, 1}, {0.35f, 0.27f, 0.16f, 1}, {0.90f, 0.80f, 0.50f, 1}},
      {{0.62f, 0.40f, 0.28f, 1}, {0.30f, 0.17f, 0.12f, 1}, {0.95f, 0.60f, 0.30f, 1}},
      {{0.35f, 0.30f, 0.24f, 1}, {0.14f, 0.11f, 0.09f, 1}, {0.70f, 0.50f, 0.80f, 1}},
      {{0.62f, 0.74f, 0.84f, 1}, {0.25f, 0.33f, 0.42f, 1}, {0.85f, 0.95f, 1.00f, 1}},
      {{0.36f, 0.26f, 0.40f, 1}, {0.14f, 0.09f, 0.16f, 1}, {0.95f, 0.45f, 0.60f, 1}},
      {{0.26f, 0.30f, 0.40f, 1}, {0.09f, 0.10f, 0.15f, 1}, {0.50f, 0.90f, 1.00f, 1}},
      {{0.30f, 0.20f, 0.18f, 1}, {0.12f, 0.06f, 0.05f, 1}, {1.00f, 0.45f, 0.12f, 1}},
      {{0.28f, 0.12f, 0.14f, 1}, {0.10f, 0.03f, 0.04f, 1}, {0.35f, 0.55f, 1.00f, 1}},
      {{0.38f, 0.36f, 0.34f, 1}, {0.15f, 0.14f, 0.13f, 1}, {0.95f, 0.90f, 0.70f, 1}},
      {{0.55f, 0.55f, 0.58f, 1}, {0.20f, 0.20f, 0.22f, 1}, {0.90f, 0.15f, 0.12f, 1}},
  }};
  return p;
}

// Skin (or fur) of each character at the pod's window and on the climber.
eng::Color Skin(int charType) {
  // The clamp maps a negative type to the first colour and one past the end to the last.
  static const eng::Color c[kCharacters] = {{0.78f, 0.64f, 0.55f, 1}, {0.62f, 0.72f, 0.80f, 1}, {0.55f, 0.40f, 0.28f, 1}};
  return c[std::clamp(charType, 0, kCharacters - 1)];
}

eng::SpritePtr ShaftWalls() {
  Canvas c(64, 36);
  const eng::Color edge{0.05f, 0.04f, 0.04f, 0.9f}, streak{1, 1, 1, 0.28f};
  for (int x = 0; x < c.w; ++x) {
    // Columns 0 to 6 and 57 to 63 are wall, seven on each side.
    const bool wall = x < 7 || x > 56;
    // Decided once per column with a fixed row, so a streak runs down the whole column instead of
    // scattering as dots.
    const bool line = !wall && Noise(x, 0, 91) < 0.12f;
    for (int y = 0; y < c.h; ++y) {
      // Dividing the row by 3 gives three neighbouring rows the same noise, which makes small
      // blocks. The streaks below use 6 in the same way, and about three in ten of their pieces
      // are left out as gaps.
      if (wall) c.Set(x, y, Mix(edge, {0.2f, 0.17f, 0.15f, 0.9f}, Noise(x, y / 3, 92) * 0.6f));
      else if (line && Noise(x, y / 6, 93) < 0.7f) c.Set(x, y, streak);
    }
  }
  return c.Done("LoadingShaftWalls");
}

eng::SpritePtr Frame() {
  Canvas c(64, 36);
  for (int x = 0; x < c.w; ++x)
    for (int y = 0; y < c.h; ++y) {
      // Distance from the centre per axis, 0 in the middle and near 1 at the border, measured at
      // pixel centres.
      const float dx = std::fabs((x + 0.5f) / c.w - 0.5f) * 2, dy = std::fabs((y + 0.5f) / c.h - 0.5f) * 2;
      // The larger of the two makes the darkening follow the rectangle's sides rather than a
      // circle.
      const float d = std::max(dx, dy);
      // Clear up to 0.6, then darker outward. At column 0, `d` is about 0.98, which gives an alpha
      // of about 0.82.
      c.Set(x, y, {0, 0, 0, std::clamp((d - 0.6f) / 0.4f, 0.0f, 1.0f) * 0.85f});
    }
  return c.Done("LoadingFrame", true);
}

eng::SpritePtr Sparks() {
  Canvas c(32, 8);
  const eng::Color hot{1, 0.85f, 0.35f, 1}, warm{1, 0.5f, 0.15f, 0.9f};
  for (int x = 0; x < c.w; ++x)
    for (int y = 0; y < c.h; ++y) {
      // One noise value picks both colours: below 0.06 hot, from there to 0.12 warm, so each
      // covers about 6% and the rest stays unpainted.
      const float n = Noise(x, y, 77);
      if (n < 0.06f) c.Set(x, y, hot);
      else if (n < 0.12f) c.Set(x, y, warm);
    }
  return c.Done("LoadingSparks");
}

// Returns the image so that the caller can set its sprite, and hands the rect back through `rect`
// for layout. `index` must be below `kParts`.
eng::ui::Image* Part(eng::GameObject* parent, int index, eng::ui::RectTransform** rect) {
  static const char* names[kParts] = {"Backdrop", "ShaftWalls", "Pod", "Frame", "Sparks"};
  auto* go = eng::GameObject::Create(names[index], parent);
  *rect = go->AddComponent<eng::ui::RectTransform>();
  auto* img = go->AddComponent<eng::ui::Image>();
  // The picture's parts take no pointer hits.
  img->raycastTarget = false;
  return img;
}

}  // namespace

eng::SpritePtr LayerBackdrop(int layer) {
  const int l = std::clamp(layer, 0, kLayers - 1);
  const Palette& p = Palettes()[static_cast<size_t>(l)];
  Canvas c(96, 54);
  // Each layer has its own seed, so the walls differ between layers but not between runs.
  const uint32_t seed = 1000u + static_cast<uint32_t>(l);
  for (int x = 0; x < c.w; ++x) {
    // The middle lies between columns 47 and 48, which keeps the shaft symmetric: below 13 covers
    // columns 35 to 60.
    const float shaft = std::fabs(x - 47.5f);
    for (int y = 0; y < c.h; ++y) {
      eng::Color px;
      // The blend toward black falls from about 0.74 beside the middle to about 0.44 at the
      // shaft's edge.
      if (shaft < 13) {
        // The open shaft: dark, darkest in its middle, faint dust.
        px = Mix(p.dark, {0, 0, 0, 1}, 0.75f - shaft / 40);
        if (Noise(x, y, seed + 7) < 0.01f) px = Mix(px, p.rock, 0.5f);
      } else {
        // The walls: strata that wander, shaded toward the shaft, specks of the accent.
        const int band = (y + static_cast<int>(Noise(x / 6, 0, seed) * 4)) / 5;
        // Bands are five rows high and shift by up to four rows from one six-column block to the
        // next. The blend toward shadow ranges from 0.25 to 0.85: mostly by band, with a little
        // grain per pixel.
        px = Mix(p.rock, p.dark, 0.25f + 0.45f * Noise(band, 1, seed) + 0.15f * Noise(x, y, seed + 1));
        // Darkens the three wall columns nearest the shaft on each side.
        if (shaft < 16) px = Mix(px, p.dark, 0.6f);
        // Comes last so that accent specks keep their full colour, even in the shaded columns.
        if (Noise(x, y, seed + 2) < 0.025f) px = p.accent;
      }
      c.Set(x, y, px);
    }
  }
  return c.Done("LoadingBackdrop");
}

// Painted in layers, each over the one before: hull, stripe, window, face, fins. Changing the
// order changes what stays visible.
eng::SpritePtr FallingPod(int charType) {
  Canvas c(16, 24);
  const eng::Color outline{0.08f, 0.08f, 0.1f, 1}, steel{0.55f, 0.6f, 0.66f, 1}, lit{0.75f, 0.8f, 0.85f, 1},
      shade{0.35f, 0.38f, 0.44f, 1}, glass{0.12f, 0.2f, 0.3f, 1}, red{0.8f, 0.2f, 0.15f, 1}, stripe{0.95f, 0.55f, 0.12f, 1};
  // Takes pixel centres, not indices. The hull covers columns 1 to 13 and rows 2 to 20.
  auto inside = [](float x, float y) {
    // A capsule: rounded nose on top, rounded bottom.
    const float cx = 7.5f, r = 6;
    if (x < cx - r || x > cx + r) return false;
    if (y < 8) return (x - cx) * (x - cx) + (y - 8) * (y - 8) <= r * r + 4;
    // The factor 2.2 flattens the bottom: it ends about 4 rows below row 17, while the nose rises
    // about 6 above row 8.
    if (y > 17) return (x - cx) * (x - cx) + (y - 17) * (y - 17) * 2.2f <= r * r + 2;
    return true;
  };
  for (int x = 0; x < c.w; ++x)
    for (int y = 0; y < c.h; ++y) {
      if (!inside(x + 0.5f, y + 0.5f)) continue;
      // A hull pixel is outline when one of its four direct neighbours lies outside the shape.
      const bool edge = !inside(x - 0.5f, y + 0.5f) || !inside(x + 1.5f, y + 0.5f) || !inside(x + 0.5f, y - 0.5f) ||
                        !inside(x + 0.5f, y + 1.5f);
      c.Set(x, y, edge ? outline : x < 5 ? lit : x > 10 ? shade : steel);
    }
  for (int x = 2; x < 14; ++x) {
    c.Set(x, 15, stripe);
    c.Set(x, 16, outline);
  }
  // The window, with the character looking out.
  for (int x = 0; x < c.w; ++x)
    for (int y = 0; y < c.h; ++y) {
      const float d = std::hypot(x + 0.5f - 7.5f, y + 0.5f - 9.5f);
      // From the centre outward: skin below 2.2, a thin rim of glass up to 2.6, then the dark ring
      // up to 3.4.
      if (d <= 3.4f) c.Set(x, y, d > 2.6f ? outline : d < 2.2f ? Skin(charType) : glass);
    }
  // These face details go over the window just painted, so they must follow it.
  c.Set(6, 9, outline);
  c.Set(9, 9, outline);
  c.Set(7, 11, Mix(Skin(charType), outline, 0.5f));
  c.Set(8, 11, Mix(Skin(charType), outline, 0.5f));
  // Fins.
  for (int y = 18; y < 24; ++y) {
    // Fins gain a column every two rows: one pixel wide at row 18, three at row 23, where they
    // reach columns 0 and 15.
    const int reach = y - 18;
    for (int k = 0; k <= reach / 2; ++k) {
      c.Set(1 - k + 1, y, red);
      c.Set(14 + k - 1, y, red);
    }
  }
  return c.Done("LoadingPod");
}

// Collects the figure in a mask first, because the outline can be found only once the whole shape
// is known.
eng::SpritePtr Climber(int charType) {
  Canvas c(16, 24);
  const eng::Color body{0.96f, 0.96f, 0.96f, 1}, outline{0.45f, 0.45f, 0.48f, 1}, rope{0.85f, 0.8f, 0.7f, 1};
  bool mask[24][16] = {};
  // Bounds-checked, since the mask is a plain array indexed row first.
  auto dot = [&](int x, int y) {
    if (x >= 0 && x < 16 && y >= 0 && y < 24) mask[y][x] = true;
  };
  // Head (ears for the furred one), torso, one hand high on the rope and one at the chest,
  // one leg hanging and one braced on the rope.
  for (int y = 4; y <= 8; ++y)
    for (int x = 4; x <= 8; ++x)
      if (!((y == 4 || y == 8) && (x == 4 || x == 8))) dot(x, y);
  if (charType == 2) {
    dot(4, 3);
    dot(8, 3);
  }
  dot(6, 9);
  for (int y = 10; y <= 15; ++y)
    for (int x = 4; x <= 8; ++x) dot(x, y);
  dot(9, 9), dot(10, 8), dot(9, 12), dot(10, 12);
  for (int y = 16; y <= 22; ++y) dot(5, y);
  dot(7, 16), dot(8, 17), dot(9, 18), dot(10, 19);
  if (charType == 1)  // the pack on the back
    for (int y = 10; y <= 14; ++y) dot(3, y);
  // From row 14 to 18 it sits in columns 3, 3, 2, 2, 1, so it slants away from the back.
  if (charType == 2)  // the tail
    for (int y = 14; y <= 18; ++y) dot(3 - (y - 14) / 2, y);
  // The rope goes down before the figure. The hands and the foot at column 10 then lay their
  // outline over it in column 11.
  for (int y = 0; y < 24; ++y) c.Set(11, y, rope);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) {
      if (mask[y][x]) {
        c.Set(x, y, body);
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // All eight neighbours count, so the outline also closes around diagonal steps such as
          // the braced leg.
          if ((dx || dy) && nx >= 0 && nx < 16 && ny >= 0 && ny < 24 && mask[ny][nx]) near = true;
        }
      if (near) c.Set(x, y, outline);
    }
  c.Set(7, 6, {0.1f, 0.1f, 0.12f, 1});  // the eye, toward the rope
  return c.Done("LoadingClimber");
}

// Moves the accent 35% toward white, so the tinted climber stays bright: layer 0's red goes from
// 0.55 to about 0.71.
eng::Color LayerTint(int layer) {
  const Palette& p = Palettes()[static_cast<size_t>(std::clamp(layer, 0, kLayers - 1))];
  return Mix(p.accent, {1, 1, 1, 1}, 0.35f);
}

void Build(WorldGeneration& w, eng::GameObject* loadingObject) {
  // The lists are cleared and refilled, so repeated calls do not grow them. They are filled even
  // without a loading object.
  w.podImages.clear();
  // Pods take slots 0 to 2 and climbers 3 to 5, so a climber's slot is its character type plus
  // `kCharacters`.
  for (int ct = 0; ct < kCharacters; ++ct) w.podImages.push_back(FallingPod(ct));
  for (int ct = 0; ct < kCharacters; ++ct) w.podImages.push_back(Climber(ct));
  w.layerGenerationImages.clear();
  w.layerGenerationCharColors.clear();
  for (int l = 0; l < kLayers; ++l) {
    w.layerGenerationImages.push_back(LayerBackdrop(l));
    w.layerGenerationCharColors.push_back(LayerTint(l));
  }
  // Sized before the early return, so the slots exist as null pointers even when no parts are
  // built.
  w.genRects.assign(kParts, nullptr);
  if (!loadingObject) return;
  if (!loadingObject->GetComponent<eng::ui::RectTransform>()) loadingObject->AddComponent<eng::ui::RectTransform>();
  // The canvas, scaler, image and audio source are added without looking for existing ones, so
  // call this once per loading object.
  auto* canvas = loadingObject->AddComponent<eng::ui::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  auto* scaler = loadingObject->AddComponent<eng::ui::CanvasScaler>();
  scaler->uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  // The black backing behind the picture.
  loadingObject->AddComponent<eng::ui::Image>()->color = {0, 0, 0, 1};
  eng::ui::RectTransform* r = nullptr;
  Part(loadingObject, 0, &r)->sprite = w.layerGenerationImages[0];
  r->Stretch();
  w.genRects[0] = r;
  Part(loadingObject, 1, &r)->sprite = ShaftWalls();
  r->Stretch({0, 0}, {9, 0});  // wider than the screen by the shake's reach
  w.genRects[1] = r;
  Part(loadingObject, 2, &r)->sprite = w.podImages[0];
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // Eight times the 16 by 24 picture on both axes, which keeps its pixels square.
  r->SetSizeDelta({128, 192});
  w.genRects[2] = r;
  Part(loadingObject, 3, &r)->sprite = Frame();
  r->Stretch();
  w.genRects[3] = r;
  Part(loadingObject, 4, &r)->sprite = Sparks();
  r->SetAnchors({0.5f, 0.66f}, {0.5f, 0.66f});
  // Four times the 32 by 8 picture, and as wide as the pod.
  r->SetSizeDelta({128, 32});
  w.genRects[4] = r;
  // Only prepared here: autoplay is off, and the source is handed over through `genPodSource` to
  // be started later.
  auto* src = loadingObject->AddComponent<eng::AudioSource>();
  src->playOnAwake = false;
  src->loop = true;
  src->volume = 0.45f;
  src->clip = eng::AudioClip::Load(kPodSound);
  w.genPodSource = src;
}

float Jitter(float lo, float hi) {
  // An xorshift state shared by all calls. It must start nonzero, because zero would stay zero
  // forever.
  static uint32_t state = 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The low 24 bits fit a float exactly and map to `lo` at 0 and `hi` at the maximum, so both ends
  // can occur.
  return lo + (hi - lo) * static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

}  // namespace loading_picture
