#include "minigames/SplintLimb.h"

#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void SplintLimb::Awake() {
  limb = GetComponent<Limb>();
  if (limb) limb->splinted = true;
  HandleMessage("OnDismember", [this](const std::any&) { TakeOff(); });
}

void SplintLimb::Update() {
  if (!limb) return;
  const float dt = eng::Time::deltaTime();
  limb->boneHealTimer -= 1.5f * Limb::boneHealSpeed * dt;
  limb->dislocationTimer -= Limb::dislocationHealSpeed * dt;
  condition -= conditionLossMinute / 60.0f * dt;
}

void SplintLimb::TakeOff() {
  if (limb) limb->splinted = false;
  eng::Engine::Destroy(this);
}

void SplintLimb::OnDestroy() {
  if (limb) limb->splinted = false;
}
