#include "player/SnowBackdrop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"

namespace {
constexpr int kTile = 64;          // pixels of one tile of flakes
constexpr float kPixelsPerUnit = 8;  // a tile is 8 units a side
constexpr float kTileUnits = kTile / kPixelsPerUnit;
}  // namespace

eng::SpritePtr SnowBackdrop::Flakes() {
  static eng::SpritePtr s;
  if (s && s->texture) return s;
  auto tex = eng::Texture::Create(kTile, kTile);
  tex->name = "snowflakes";
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) tex->SetPixel(x, y, eng::Color::clear());
  // A fixed scatter (no draw from the game's generator): big flakes and small ones.
  uint32_t h = 0x9e3779b9u;
  for (int i = 0; i < 46; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    const int x = static_cast<int>(h % kTile), y = static_cast<int>((h >> 8) % kTile);
    const bool big = i % 4 == 0;
    const float a = big ? 0.85f : 0.55f;
    tex->SetPixel(x, y, {0.92f, 0.95f, 1, a});
    if (big) {
      tex->SetPixel((x + 1) % kTile, y, {0.92f, 0.95f, 1, a * 0.6f});
      tex->SetPixel(x, (y + 1) % kTile, {0.92f, 0.95f, 1, a * 0.6f});
    }
  }
  s = eng::Sprite::Create(tex, {0, 0, kTile, kTile}, {0.5f, 0.5f}, kPixelsPerUnit);
  s->name = "snowflakes";
  return s;
}

eng::GameObject* SnowBackdrop::Create(eng::GameObject* camera) {
  auto* go = eng::GameObject::Create("BackgroundSnow", camera);
  go->transform().SetLocalPosition({0, 0, 3});
  auto* snow = go->AddComponent<SnowBackdrop>();
  snow->flakes = go->AddComponent<eng::SpriteRenderer>();
  snow->flakes->sprite = Flakes();
  snow->flakes->drawMode = eng::SpriteDrawMode::Tiled;
  snow->flakes->sortingOrder = kSortingOrder;
  auto mat = eng::Material::Create(kShader);
  mat->name = kMaterial;
  snow->flakes->SetSharedMaterial(mat);
  go->SetActive(false);
  return go;
}

void SnowBackdrop::Update() {
  if (!flakes) return;
  // Wide and tall enough for the view and one tile of travel.
  float halfH = 12, halfW = 22;
  if (auto* cam = eng::Camera::main()) {
    halfH = cam->orthographicSize;
    halfW = halfH * cam->aspect();
  }
  flakes->size = {2 * halfW + 2 * kTileUnits, 2 * halfH + 2 * kTileUnits};
  // The field slides within one tile, so that the tiles seem to fall for ever.
  const float t = eng::Time::time();
  const float dy = std::fmod(t * kFallSpeed, kTileUnits), dx = std::fmod(t * kDrift, kTileUnits);
  flakes->transform().SetLocalPosition({dx, -dy, 3});
}
