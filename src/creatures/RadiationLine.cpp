#include "creatures/RadiationLine.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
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
}  // namespace

RadiationLine* RadiationLine::Ensure() {
  if (line) return line;
  return eng::GameObject::Create("RadiationLine")->AddComponent<RadiationLine>();
}

void RadiationLine::Awake() {
  if (!eng::ClaimSingleton(line, this, false)) return;
  Deactivate();
}

void RadiationLine::OnDestroy() { eng::ReleaseSingleton(line, this); }

void RadiationLine::Deactivate() {
  transform().SetPosition({0, TopOfLayer() + 2, 0});
  timeGone = 0;
  active = false;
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
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const bool awake = !body || body->conscious();
  timeGone += eng::Time::deltaTime() * kSinkSpeed * (awake ? 1.0f : kUnconsciousFactor);
  const float y = TopOfLayer() - timeGone - 3 * std::sin(0.66f * timeGone);
  transform().SetPosition({0, y, 0});
  if (!body) return;
  const float by = body->transform().position().y;
  ZQHaptics::RadiationLine(std::clamp(1 - std::abs(by - y) / 75, 0.0f, 1.0f), by > y);
  if (by <= y) return;
  const float dy = std::min(by - y, kMaxDose);
  body->radiationSickness += dy * 0.03f * eng::Time::deltaTime();
  body->eyeScareTime = 1;
  PlayerCamera::main->SetIrradiateIntensity(dy * 0.05f);
}
