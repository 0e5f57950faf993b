/*
 * Runs one sinking front with a haze above it and doses the player's body while it is above the
 * line. Awake claims the singleton, builds both renderers and parks the line; Activate only raises
 * a flag, and Update then shows, sizes and lowers the pair. Deactivate puts everything back to the
 * start, and Update calls it itself when the world is missing or being generated, so each layer
 * needs a new Activate.
 */
#include "creatures/RadiationLine.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"
#include "port/touch/ZQHaptics.h"

RadiationLine* RadiationLine::line = nullptr;

namespace {
float TopOfLayer() {
  WorldGeneration* W = WorldGeneration::world;
  return W ? static_cast<float>(W->halfHeight()) : 0.0f;
}

// The front: a bright sickly green edge over a haze that fades upward, with a
// flicker of brighter motes; 32 x 16 pixels, tiled across the layer.
eng::SpritePtr FrontSprite() {
  static eng::SpritePtr s;
  // Shared by later lines, and drawn again if the cached sprite has lost its texture.
  if (s && s->texture) return s;
  constexpr int kW = 32, kH = 16;
  auto tex = eng::Texture::Create(kW, kH);
  tex->name = "radiationfront";
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Rows from the bottom: the edge at 0..1, the haze above it.
      eng::Color c{0.55f, 1.0f, 0.25f, 0.55f * (1 - static_cast<float>(y) / kH) * (1 - static_cast<float>(y) / kH)};
      // The two lowest rows are the edge. Above them alpha falls with the square of the height,
      // from 0.42 in row 2 to 0.14 in row 8, and a fixed modulo pattern sets the motes: x 10, y 2
      // gives 70 + 22 = 92, a multiple of 23.
      if (y <= 1) c = {0.8f, 1.0f, 0.45f, y == 0 ? 0.95f : 0.75f};
      else if ((x * 7 + y * 11) % 23 == 0) c = {0.85f, 1.0f, 0.55f, 0.7f};
      tex->SetPixel(x, y, c);
    }
  // At 4 pixels a unit the picture is 8 by 4 units, so the height of 4 set in Update holds one row
  // of tiles. The pivot at the bottom puts the bright edge on the line itself.
  s = eng::Sprite::Create(tex, {0, 0, kW, kH}, {0.5f, 0}, 4);
  s->name = "radiationfront";
  return s;
}

// The haze: strongest at the front and gone at the top, stretched across and up.
eng::SpritePtr BackSprite() {
  static eng::SpritePtr s;
  if (s && s->texture) return s;
  constexpr int kH = 32;
  auto tex = eng::Texture::Create(4, kH);
  tex->name = "radiationhaze";
  for (int y = 0; y < kH; ++y) {
    // Dividing by kH - 1 brings the top row to exactly 0, so the haze ends without a visible rim.
    const float t = 1 - static_cast<float>(y) / (kH - 1);
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {0.45f, 0.9f, 0.3f, 0.3f * t});
  }
  s = eng::Sprite::Create(tex, {0, 0, 4, kH}, {0.5f, 0}, 4);
  s->name = "radiationhaze";
  return s;
}

eng::MaterialPtr NamedMaterial(const char* shader, const char* name) {
  auto m = eng::Material::Create(shader);
  m->name = name;
  return m;
}
}  // namespace

RadiationLine* RadiationLine::Ensure() {
  if (line) return line;
  // Relies on Awake to store the new component in line.
  return eng::GameObject::Create("RadiationLine")->AddComponent<RadiationLine>();
}

void RadiationLine::Awake() {
  // A line that loses the claim builds nothing, so its front and back stay null.
  if (!eng::ClaimSingleton(line, this, false)) return;
  auto* go = eng::GameObject::Create("RadiationFront", gameObject());
  front = go->AddComponent<eng::SpriteRenderer>();
  front->sprite = FrontSprite();
  front->drawMode = eng::SpriteDrawMode::Tiled;
  front->lit = false;  // it glows in the dark of the caves
  front->sortingOrder = 150;
  front->SetSharedMaterial(NamedMaterial(kFrontShader, kFrontMaterial));
  auto* haze = eng::GameObject::Create("RadiationBack", gameObject());
  back = haze->AddComponent<eng::SpriteRenderer>();
  back->sprite = BackSprite();
  back->drawMode = eng::SpriteDrawMode::Sliced;  // stretched: the column has no border
  back->lit = false;
  back->sortingOrder = 149;
  auto backMat = NamedMaterial(kBackShader, kBackMaterial);
  backMat->SetFloat("_RadHeight", kBackHeight);
  back->SetSharedMaterial(backMat);
  Deactivate();
}

void RadiationLine::OnDestroy() { eng::ReleaseSingleton(line, this); }

void RadiationLine::Deactivate() {
  transform().SetPosition({0, TopOfLayer() + 2, 0});
  timeGone = 0;
  active = false;
  if (front) front->SetEnabled(false);
  if (back) back->SetEnabled(false);
}

void RadiationLine::Activate() {
  if (ZQQoLMobileRuntime::Active() && ZQQoLMobileRuntime::DisableRadline()) {
    Deactivate();
    return;
  }
  active = true;
}

void RadiationLine::Update() {
  if (!active) return;
  WorldGeneration* W = WorldGeneration::world;
  if (!W || !W->worldExists() || W->generatingWorld) {
    Deactivate();
    return;
  }
  if (front) {
    front->SetEnabled(true);
    front->size = {static_cast<float>(W->width) + 8, 4};
  }
  if (back) {
    // Read back from the material, so a changed "_RadHeight" resizes the haze and 0 hides it.
    const float h = back->sharedMaterial()->GetFloat("_RadHeight");
    back->SetEnabled(h > 0);
    back->size = {static_cast<float>(W->width) + 8, std::min(h, 1000.0f)};
  }
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const bool awake = !body || body->conscious();
  // Counts units sunk, not seconds: 10 seconds add 15 while the player is awake and 3 while
  // unconscious.
  timeGone += eng::Time::deltaTime() * kSinkSpeed * (awake ? 1.0f : kUnconsciousFactor);
  // The bob is stronger than the sinking, so the front climbs back at times: it is 5.38 below the
  // top when timeGone is 2.38, but 4.14 below at 7.14.
  const float y = TopOfLayer() - timeGone - 3 * std::sin(0.66f * timeGone);
  transform().SetPosition({0, y, 0});
  if (!body) return;
  const float by = body->transform().position().y;
  // Sent on both sides of the line, fading to 0 at 75 units; 15 units away gives 0.8.
  ZQHaptics::RadiationLine(std::clamp(1 - std::abs(by - y) / 75, 0.0f, 1.0f), by > y);
  if (by <= y) return;
  // Four units above the line add 0.12 sickness a second with an intensity of 0.2; from 10 units
  // up it stays at 0.3 and 0.5.
  const float dy = std::min(by - y, kMaxDose);
  body->radiationSickness += dy * 0.03f * eng::Time::deltaTime();
  body->eyeScareTime = 1;
  // The camera is not null here, since body was taken from it.
  PlayerCamera::main->SetIrradiateIntensity(dy * 0.05f);
}
