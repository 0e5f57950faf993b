/*
 * Stateless helpers that link the crystal effects to the player, the camera and the sound system.
 * Without a main camera, a shake or flash does nothing, so effects can call both unconditionally.
 */
#include "creatures/CrystalEffectKit.h"

#include "body/Body.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"

namespace crystalkit {

eng::Vector2 Pos(const CrystalBehaviour& c) { return hazard::Pos2(c.transform()); }

// A null object and a failed lookup both give null, so callers need a single test.
Body* BodyOf(eng::GameObject* other) {
  Body* b = nullptr;
  return other && Utils::GetBody(other, b) ? b : nullptr;
}

Body* Player() { return hazard::PlayerBody(); }

void Shake(float amount) {
  if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(amount);
}

void FlashBrief() {
  if (PlayerCamera* pc = PlayerCamera::main) pc->StartRoutine(pc->FlashBrief());
}

eng::Color SpriteColor(const CrystalBehaviour& c) { return c.sprite ? c.sprite->color : eng::Color::white(); }

void PlayAt(const CrystalBehaviour& c, const std::string& clip, bool flat) { Sound::Play(clip, Pos(c), flat, !flat); }

void Laugh(eng::Vector2 at) { Sound::Play("observerlaugh", at, true, false, nullptr, 1, 1, true, true); }

}  // namespace crystalkit
