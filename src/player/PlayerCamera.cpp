#include "player/PlayerCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

PlayerCamera* PlayerCamera::main = nullptr;

void PlayerCamera::Awake() { eng::ClaimSingleton(main, this); }

void PlayerCamera::OnDestroy() { eng::ReleaseSingleton(main, this); }

void PlayerCamera::DoAlert(const std::string& text, bool important) {
  alertText_ = text;
  alertImportant_ = important;
  alertTime_ = 6;
}

bool PlayerCamera::HealthPanelOpen() const { return woundView && woundView->activeInHierarchy(); }

void PlayerCamera::Update() {
  if (alertTime_ > 0) alertTime_ -= eng::Time::unscaledDeltaTime();
}
