/*
 * Attaches a toggle to the menu's run-settings screen and keeps it in step with the low-spec
 * preference. A load of the menu scene starts a routine that retries TryBuild until the screen
 * exists, with Update as a fallback. A player's flip goes through OnChanged to ZQGraphicsQuality,
 * whose listener calls Refresh; changes made elsewhere reach Refresh by the same listener. The
 * widgets belong to the menu, so their raw pointers must be dropped when that screen goes.
 */
#include "port/runtime/ZQGraphicsSettingsUI.h"

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQRunScreenSwitch.h"
#include "port/touch/ZQHaptics.h"
#include "run/PreRunScript.h"

ZQGraphicsSettingsUI* ZQGraphicsSettingsUI::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQGraphicsSettingsUI", [] { ZQGraphicsSettingsUI::instance = nullptr; });
  return true;
}();

bool InMenuScene() {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s && eng::EqualsIgnoreCase(s->name(), "PreGen");
}
}  // namespace

void ZQGraphicsSettingsUI::Install() {
  (void)kReset;
  if (instance || eng::Engine::FindObjectOfType<ZQGraphicsSettingsUI>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQGraphicsSettingsUI>();
}

void ZQGraphicsSettingsUI::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  eng::Engine& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // The callbacks hold a handle instead of a bare this, so a call that arrives after the component
  // is gone finds null and does nothing.
  eng::Handle<ZQGraphicsSettingsUI> self(this);
  sceneListener_ = e.AddSceneLoadedListener([self](const std::string& name, eng::LoadSceneMode) {
    if (auto* s = self.get()) s->OnSceneLoaded(name);
  });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([self] {
    if (auto* s = self.get()) s->Refresh();
  });
  // The first scene may already be active, in which case its load event has passed and is handled
  // here by hand.
  if (e.activeScene()) OnSceneLoaded(e.activeScene()->name());
}

void ZQGraphicsSettingsUI::OnDestroy() {
  if (instance != this) return;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
  instance = nullptr;
}

void ZQGraphicsSettingsUI::OnSceneLoaded(const std::string& name) {
  lowSpecToggle = nullptr;
  label = status = nullptr;
  attachedScreen = nullptr;
  if (eng::EqualsIgnoreCase(name, "PreGen")) StartRoutine(BuildSoon());
}

eng::Routine ZQGraphicsSettingsUI::BuildSoon() {
  // Tries once per frame for up to 180 frames, as the menu's script or its screen may not exist
  // right after the load.
  for (int i = 0; i < kMaxBuildTries && !lowSpecToggle; ++i) {
    TryBuild();
    if (lowSpecToggle) break;
    co_await eng::NextFrame();
  }
  Refresh();
}

void ZQGraphicsSettingsUI::Update() {
  if (!lowSpecToggle && InMenuScene()) TryBuild();
}

bool ZQGraphicsSettingsUI::TryBuild() {
  PreRunScript* m = PreRunScript::instance;
  if (!m || !m->runSettingsScreen) return false;
  // Building again on the same screen would add a second switch, so an attached one counts as
  // success.
  if (attachedScreen == m->runSettingsScreen && lowSpecToggle) return true;
  ZQRunScreenSwitch s = ZQRunScreenSwitch::Build(m->runSettingsScreen, kToggleName, kLabelName, kStatusName);
  lowSpecToggle = s.toggle;
  // Set without notifying, since a normal change would run OnChanged, which saves the preference
  // and triggers the haptic feedback.
  lowSpecToggle->SetIsOnWithoutNotify(ZQGraphicsQuality::LowSpec());
  eng::Handle<ZQGraphicsSettingsUI> self(this);
  lowSpecToggle->onValueChanged.AddListener([self](bool on) {
    if (auto* g = self.get()) g->OnChanged(on);
  });
  label = s.label;
  status = s.status;
  attachedScreen = m->runSettingsScreen;
  Refresh();
  return true;
}

void ZQGraphicsSettingsUI::OnChanged(bool lowSpec) {
  ZQGraphicsQuality::SetLowSpec(lowSpec, true);
  ZQHaptics::Confirm();
  Refresh();
}

void ZQGraphicsSettingsUI::Refresh() {
  // The screen went with its menu (a scene load under way): forget what was built on it.
  PreRunScript* m = PreRunScript::instance;
  // The old screen pointer is only compared with the current one, not followed, because the object
  // behind it may already be destroyed.
  if (attachedScreen && (!m || m->runSettingsScreen != attachedScreen)) {
    lowSpecToggle = nullptr;
    label = status = nullptr;
    attachedScreen = nullptr;
  }
  const bool low = ZQGraphicsQuality::LowSpec();
  if (lowSpecToggle && lowSpecToggle->isOn() != low) lowSpecToggle->SetIsOnWithoutNotify(low);
  using L = ZQPortLocaleV106;
  if (label) label->SetText(L::L("저사양 모드", "LOW-SPEC MODE"));
  if (status) status->SetText(low ? L::L("성능 우선", "PERFORMANCE") : L::L("PC 그래픽", "PC GRAPHICS"));
}
