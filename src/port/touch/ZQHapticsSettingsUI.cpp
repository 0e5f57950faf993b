/*
 * Adds a haptics switch with a status text to the run settings screen of the menu scene and keeps
 * both in step with the preferences. The component outlives scenes but the widgets do not, so each
 * scene load drops the pointers and the menu scene builds them again. A click goes through
 * OnToggleChanged to ZQHaptics, and Refresh brings the stored state back to the screen. Refresh
 * also runs on a timer, since the output can change without any preference changing.
 */
#include "port/touch/ZQHapticsSettingsUI.h"

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/runtime/ZQRunScreenSwitch.h"
#include "port/touch/ZQHaptics.h"
#include "run/PreRunScript.h"

ZQHapticsSettingsUI* ZQHapticsSettingsUI::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQHapticsSettingsUI", [] { ZQHapticsSettingsUI::instance = nullptr; });
  return true;
}();

bool InMenuScene() {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s && eng::EqualsIgnoreCase(s->name(), "PreGen");
}
}  // namespace

void ZQHapticsSettingsUI::Install() {
  (void)kReset;
  if (instance || eng::Engine::FindObjectOfType<ZQHapticsSettingsUI>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQHapticsSettingsUI>();
}

void ZQHapticsSettingsUI::Awake() {
  // A component that loses the claim registers no listeners, and OnDestroy returns early for it,
  // so there is nothing to remove.
  if (!eng::ClaimSingleton(instance, this)) return;
  eng::Engine& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  eng::Handle<ZQHapticsSettingsUI> self(this);
  sceneListener_ = e.AddSceneLoadedListener([self](const std::string& name, eng::LoadSceneMode) {
    if (auto* s = self.get()) s->OnSceneLoaded(name);
  });
  // The callback holds a handle instead of a bare pointer, so a call that comes after this
  // component has gone does nothing.
  settingListener_ = ZQHaptics::AddSettingChanged([self] {
    if (auto* s = self.get()) s->Refresh();
  });
  if (e.activeScene()) OnSceneLoaded(e.activeScene()->name());
}

void ZQHapticsSettingsUI::OnDestroy() {
  if (instance != this) return;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQHaptics::RemoveSettingChanged(settingListener_);
  instance = nullptr;
}

void ZQHapticsSettingsUI::OnSceneLoaded(const std::string& name) {
  // These widgets belonged to the screen of the previous scene. They are cleared before the build
  // starts, because BuildSoon stops at once if a toggle is still set.
  hapticsToggle = nullptr;
  label = status = nullptr;
  attachedScreen = nullptr;
  if (eng::EqualsIgnoreCase(name, "PreGen")) StartRoutine(BuildSoon());
}

eng::Routine ZQHapticsSettingsUI::BuildSoon() {
  // The menu may not have its settings screen ready on the frame the scene loads, so the build is
  // tried once a frame up to a limit. Update also tries while the toggle is missing.
  for (int i = 0; i < kMaxBuildTries && !hapticsToggle; ++i) {
    TryBuild();
    if (hapticsToggle) break;
    co_await eng::NextFrame();
  }
  Refresh();
}

void ZQHapticsSettingsUI::Update() {
  if (!InMenuScene()) return;
  if (!hapticsToggle) TryBuild();
  const float now = eng::Time::unscaledTime();
  if (now >= nextRefresh) {
    nextRefresh = now + kRefreshInterval;
    Refresh();
  }
}

bool ZQHapticsSettingsUI::TryBuild() {
  PreRunScript* m = PreRunScript::instance;
  if (!m || !m->runSettingsScreen) return false;
  // The same screen with a toggle already on it is left alone; building again would add a second
  // listener to the switch.
  if (attachedScreen == m->runSettingsScreen && hapticsToggle) return true;
  ZQRunScreenSwitch s = ZQRunScreenSwitch::Build(m->runSettingsScreen, kToggleName, kLabelName, kStatusName);
  hapticsToggle = s.toggle;
  // Set before the listener is added and without notifying, so showing the stored state does not
  // count as a click and plays no confirmation.
  hapticsToggle->SetIsOnWithoutNotify(ZQHaptics::Enabled());
  eng::Handle<ZQHapticsSettingsUI> self(this);
  hapticsToggle->onValueChanged.AddListener([self](bool on) {
    if (auto* g = self.get()) g->OnToggleChanged(on);
  });
  label = s.label;
  status = s.status;
  attachedScreen = m->runSettingsScreen;
  Refresh();
  return true;
}

void ZQHapticsSettingsUI::OnToggleChanged(bool enabled) {
  // The confirmation is asked for here because this path is reached only by a change of the toggle
  // that notifies its listeners.
  ZQHaptics::SetEnabled(enabled, true);
  Refresh();
}

std::string ZQHapticsSettingsUI::StatusText(ZQHaptics::OutputTarget output) {
  using L = ZQPortLocaleV106;
  using O = ZQHaptics::OutputTarget;
  switch (output) {
    case O::Off: return L::L("꺼짐", "OFF");
    case O::Phone: return L::L("스마트폰", "PHONE");
    case O::Controller: return L::L("컨트롤러", "CONTROLLER");
    case O::ControllerWithoutRumble: return L::L("컨트롤러 (진동 없음)", "CONTROLLER (NO RUMBLE)");
  }
  // Reached only by a value outside the enum, which is shown as off.
  return L::L("꺼짐", "OFF");
}

void ZQHapticsSettingsUI::Refresh() {
  // The screen went with its menu (a scene load under way): forget what was built on it.
  PreRunScript* m = PreRunScript::instance;
  // This has to run before the pointers are used below. It also covers a screen replaced within
  // the same scene, after which Update builds the switch on the new one.
  if (attachedScreen && (!m || m->runSettingsScreen != attachedScreen)) {
    hapticsToggle = nullptr;
    label = status = nullptr;
    attachedScreen = nullptr;
  }
  const bool on = ZQHaptics::Enabled();
  // Setting the toggle silently breaks the circle in which a refresh would call OnToggleChanged,
  // which saves and refreshes again.
  if (hapticsToggle && hapticsToggle->isOn() != on) hapticsToggle->SetIsOnWithoutNotify(on);
  using L = ZQPortLocaleV106;
  // The texts are set again at each refresh, so a change of language shows up without a rebuild.
  if (label) label->SetText(L::L("햅틱 피드백", "HAPTIC FEEDBACK"));
  if (status) status->SetText(StatusText(ZQHaptics::CurrentOutput()));
}
