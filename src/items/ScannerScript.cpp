/*
 * Builds the radar display from templates and runs its sweep. While progress climbs to 1, Update
 * probes random points along the current ray through Sample, which leaves a coloured dot for each
 * ground hit, and turns the line to the same angle. After that it only counts timeDone, fades the
 * face and the line, and destroys the display. The code that creates a display should set pos and,
 * if needed, range before the first Update, since samples are taken from there.
 */
#include "items/ScannerScript.h"

#include <cmath>

#include "core/Sound.h"
#include "core/UIUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "world/BuildingEntity.h"

ScannerScript* ScannerScript::main = nullptr;

namespace {

constexpr float kDeg = 3.14159265f / 180;
// Twice the radius of 190 plus a margin of 20 gives a square of 400 interface units.
constexpr int kBackSize = 2 * static_cast<int>(ScannerScript::kDisplayRadius) + 20;

// The radar's face, our own picture: the lower quarter it sweeps, with rings
// every quarter of the range, on a dark glass disc.
eng::SpritePtr RadarPicture() {
  // Drawn on the first call and shared by later displays.
  static eng::SpritePtr sprite;
  if (sprite) return sprite;
  const int n = kBackSize / 2;  // drawn at half size, scaled up by the image
  auto tex = eng::Texture::Create(n, n);
  tex->name = "scannerback";
  const float c = n / 2.0f, r = ScannerScript::kDisplayRadius / 2;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Offsets are taken from pixel centres, with row 0 treated as the top, so dy is negative
      // below the middle. Here n is 200, c is 100 and r is 95.
      const float dx = x + 0.5f - c, dy = c - (y + 0.5f), d = std::hypot(dx, dy);
      if (d > r + 3) continue;
      eng::Color col{0.02f, 0.09f, 0.05f, 0.75f};
      if (d > r) col = {0.25f, 0.55f, 0.35f, 1};
      // The wedge where the drop is at least as large as the sideways offset spans 45 degrees to
      // each side of straight down, which matches the angles Sample uses.
      const bool inSweep = dy < 0 && std::abs(dx) <= -dy;
      if (inSweep && d <= r) {
        col = {0.03f, 0.2f, 0.09f, 0.85f};
        // Rings fall where d has just passed a multiple of r / 4 = 23.75 pixels, so at about 24,
        // 48 and 71. The next line draws the wedge's two edges, where the sideways offset and the
        // drop are nearly equal.
        if (std::fmod(d, r / 4) < 1) col = {0.2f, 0.6f, 0.3f, 0.9f};
        if (std::abs(std::abs(dx) + dy) < 0.8f) col = {0.2f, 0.6f, 0.3f, 0.9f};
      }
      tex->SetPixel(x, y, col);
    }
  tex->filterMode = eng::FilterMode::Point;
  sprite = eng::Sprite::FromTexture(tex, 1);
  return sprite;
}

eng::ui::RectTransform* Rect(eng::GameObject* go, eng::Vector2 anchor, eng::Vector2 pivot, eng::Vector2 at,
                             eng::Vector2 size) {
  return UIUtil::PlaceRect(go, anchor, anchor, pivot, at, size);
}

eng::ui::Image* Picture(eng::GameObject* go, eng::SpritePtr sprite, eng::Color colour) {
  auto* img = go->AddComponent<eng::ui::Image>();
  img->sprite = std::move(sprite);
  img->color = colour;
  img->raycastTarget = false;
  return img;
}

eng::GameObject* BuildDisplay(const eng::TemplateContext& ctx) {
  auto* root = eng::GameObject::Create("ScannerUI", ctx.parent);
  // Upper right of the view, below the time-speed row and left of the depth meter.
  Rect(root, {1, 1}, {1, 1}, {-100, -90}, {kBackSize, kBackSize});
  auto* back = eng::GameObject::Create("ScanBack", root);
  auto* backRect = Rect(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kBackSize, kBackSize});
  Picture(back, RadarPicture(), eng::Color::white());
  auto* centre = eng::GameObject::Create("ScanCenter", root);
  // A zero-sized rectangle in the middle: dots become its children, so their anchored positions
  // are plain offsets from the radar's centre.
  auto* centreRect = Rect(centre, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
  auto* line = eng::GameObject::Create("ScanLine", root);
  // The pivot at the top middle makes the line hang from the centre and turn about its upper end.
  auto* lineRect = Rect(line, {0.5f, 0.5f}, {0.5f, 1}, {}, {3, ScannerScript::kDisplayRadius});
  Picture(line, eng::Sprite::Solid(1, 1, {0.5f, 1, 0.6f, 1}, 1), eng::Color::white());
  auto* s = root->AddComponent<ScannerScript>();
  s->scanBack = backRect;
  s->scanLine = lineRect;
  s->scanCenter = centreRect;
  return root;
}

eng::GameObject* BuildDot(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("ScanDot", ctx.parent);
  Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {5, 5});
  Picture(go, eng::Sprite::Solid(1, 1, eng::Color::white(), 1), eng::Color::white());
  return go;
}

void SetAlpha(eng::ui::RectTransform* rt, float a) {
  // Replaces the whole colour, which loses nothing because both faded images are tinted white.
  if (auto* img = rt ? rt->GetComponent<eng::ui::Image>() : nullptr) img->color = {1, 1, 1, a};
}

}  // namespace

void ScannerScript::RegisterTemplates() {
  static bool once = false;
  if (!once) {
    once = true;
    // The reset hook is added once per process, while the templates are checked one by one below,
    // so repeated calls add nothing twice.
    eng::Statics::RegisterReset("ScannerScript", [] { main = nullptr; });
  }
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, BuildDisplay);
  if (!eng::Templates::Exists(kDotTemplate)) eng::Templates::Register(kDotTemplate, BuildDot);
}

// The angle is in radians, and positive values turn counter-clockwise with y pointing up.
eng::Vector2 ScannerScript::rotate(eng::Vector2 v, float delta) {
  const float c = std::cos(delta), s = std::sin(delta);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void ScannerScript::Awake() { main = this; }

void ScannerScript::OnDestroy() {
  // A newer display may have taken over main by the time an older one goes; the test keeps its
  // pointer intact.
  if (main == this) main = nullptr;
}

void ScannerScript::Sample() {
  // Progress 0 to 1 maps to -45 to 45 degrees, so the ray swings from lower left to lower right.
  const float theta = (progress - 0.5f) * 90 * kDeg;
  const eng::Vector2 dir = rotate({0, -1}, theta);
  // With the default range of 80 this probes 4 to 80 world units away. Distances are even along
  // the ray, so dots thin out towards the rim.
  const float distance = range * eng::Random::Range(0.05f, 1.0f);
  const eng::Vector2 point = pos + dir * distance;
  eng::Collider2D* hit = eng::Physics2D::OverlapPoint(point, eng::LayerMask::GetMask({"Ground"}));
  if (!hit || !scanCenter) return;
  eng::GameObject* dot = eng::Templates::Instantiate(kDotTemplate, {}, 0, scanCenter->gameObject());
  if (!dot) return;
  const bool building = hit->gameObject()->GetComponent<BuildingEntity>() != nullptr;
  if (auto* img = dot->GetComponent<eng::ui::Image>())
    img->color = building ? eng::Color{1, 0, 0, 1} : eng::Color{0, 1, 0, 1};
  if (auto* rt = dot->GetComponent<eng::ui::RectTransform>())
    rt->SetAnchoredPosition(dir * distance / range * kDisplayRadius);
  eng::Engine::Destroy(dot, eng::Random::Range(5.0f, 20.0f));
  // Beeps on every fifth dot, at the scanned point, so dense ground sounds busier than open air.
  if (++cool >= 5) {
    cool = 0;
    Sound::Play("scannerbeep", pos, true, false);
  }
}

void ScannerScript::Update() {
  const float dt = eng::Time::deltaTime();
  progress += dt * 0.33f;
  if (progress <= 1) {
    // Ties the number of probes to time, not to frames, at about 600 a second: a frame of 0.0125 s
    // takes ceil(7.5) = 8. Probes of one frame share the same ray.
    const int n = static_cast<int>(std::ceil(dt * 600));
    for (int i = 0; i < n; ++i) Sample();
    if (scanLine) scanLine->transform().SetLocalRotation((progress - 0.5f) * 90);
    return;
  }
  timeDone += dt;
  // The value stays above 1 for the first ten seconds, is 0.5 at 15 and reaches 0 at 20, when the
  // display is destroyed.
  SetAlpha(scanBack, 2 - 0.1f * timeDone);
  SetAlpha(scanLine, 2 - 0.1f * timeDone);
  if (timeDone > 20) eng::Engine::Destroy(gameObject());
}
