/*
 * Repairs the pause panel and shuts pause screens down on demand. Update looks for the panel each
 * frame and, when it differs from the last one, adds a touch shield and rewires its settings
 * buttons. CloseForSelfDestruct works apart from that, through the pause handler, the camera and
 * the freeze service. Steps run inside Guarded, so an exception in one does not stop the next.
 */
#include "port/frontend/ZQPauseMenuFix.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PauseHandler.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQNativePauseState.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/touch/ZQPointerTouchShield.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"

namespace {
template <class F> void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}
}  // namespace

void ZQPauseMenuFix::Bootstrap() {
  if (eng::Engine::FindObjectOfType<ZQPauseMenuFix>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQPauseMenuFix>();
}

void ZQPauseMenuFix::CloseForSelfDestruct(bool closeSettings) {
  // Every step runs whatever the one before did, so time always resumes.
  if (closeSettings) Guarded([] { ZQSevenSettingsRouter::MarkClosed(); });
  Guarded([] {
    if (PauseHandler* p = PauseHandler::main) {
      p->isPaused = false;
      p->pauseProgress = 0;
      if (p->pauseContainer) p->pauseContainer->SetActive(false);
    }
  });
  Guarded([] {
    if (PlayerCamera* cam = PlayerCamera::main)
      if (cam->brightnessPanel) cam->brightnessPanel->SetActive(false);
  });
  // Must come before the scale is set: while Frozen stays true, the pause service's LateUpdate
  // would put the scale back to 0.
  Guarded([] { ZQNativePauseState::ForceResume(); });
  eng::Time::SetTimeScale(1);
  Guarded([] { ZQUnifiedTouchModeManager::ReleaseEverything(); });
}

eng::GameObject* ZQPauseMenuFix::FindPanel() {
  if (PauseHandler* p = PauseHandler::main)
    if (p->pauseContainer) return p->pauseContainer;
  PlayerCamera* cam = PlayerCamera::main;
  return cam ? cam->brightnessPanel : nullptr;
}

// Needs the whole label to match: " Settings " passes after the caller's trim and lower-casing,
// "settings menu" does not.
bool ZQPauseMenuFix::IsSettingsLabel(const std::string& label) {
  for (const char* l : {"settings", "setting", "options", "설정", "設定", "设置"})
    if (label == l) return true;
  return false;
}

std::string ZQPauseMenuFix::ReadButtonText(eng::ui::Button* button) {
  if (!button) return {};
  auto* t = button->gameObject()->GetComponentInChildren<eng::ui::Text>(true);
  return t ? t->text() : std::string();
}

void ZQPauseMenuFix::RouteSettingsButton(eng::GameObject* panel) {
  if (!panel) return;
  for (auto* b : panel->GetComponentsInChildren<eng::ui::Button>(true)) {
    // The same panel can be visited again after another one was shown; the marker keeps its
    // buttons from being rewired.
    if (b->GetComponent<ZQSevenPauseSettingsMarker>()) continue;
    if (!IsSettingsLabel(eng::ToLower(eng::Trim(ReadButtonText(b))))) continue;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] { ZQSevenSettingsRouter::OpenFromPause(); });
    b->gameObject()->AddComponent<ZQSevenPauseSettingsMarker>();
  }
}

void ZQPauseMenuFix::Update() {
  eng::GameObject* panel = nullptr;
  Guarded([&] { panel = FindPanel(); });
  if (!panel || lastPanel == panel) return;
  // Stored before the repairs, so a step that throws is not tried again on every frame.
  lastPanel = panel;
  Guarded([&] { EnsureTouchShield(panel); });
  Guarded([&] { RouteSettingsButton(panel); });
}

void ZQPauseMenuFix::EnsureTouchShield(eng::GameObject* panel) {
  if (!panel || panel->GetComponentInChildren<ZQPointerTouchShield>(true)) return;
  auto* go = eng::GameObject::Create(kShieldName, panel);
  go->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* img = go->AddComponent<eng::ui::Image>();
  // Practically invisible, yet still a raycast target that can catch fingers.
  img->color = {0, 0, 0, 0.001f};
  img->raycastTarget = true;
  go->AddComponent<ZQPointerTouchShield>();
  go->transform().SetAsLastSibling();
}
