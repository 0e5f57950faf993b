/*
 * Keeps version text in the menu's label through two components that poll it on separate timers.
 * One writes the build's text only when the label shows neither known version, while the other
 * writes the visible version on each of its turns. With both running the label therefore settles
 * on the visible version.
 */
#include "port/frontend/ZQVersionServices.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "run/PreRunScript.h"

ZQVersionRuntimeAuthority* ZQVersionRuntimeAuthority::instance = nullptr;
ZQ701RuntimeVersionAuthority* ZQ701RuntimeVersionAuthority::instance = nullptr;

namespace {
eng::ui::Text* Label() {
  // Looked up anew on each refresh, so no label pointer is held across scene changes; without a
  // menu the result is null.
  PreRunScript* menu = PreRunScript::instance;
  return menu ? menu->versionText : nullptr;
}

template <class T>
void InstallService(const char* name) {
  // The search also finds a component that has not claimed the static pointer.
  if (T::instance || !eng::Engine::FindObjectsOfType<T>(true).empty()) return;
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<T>();
  eng::Engine::current().DontDestroyOnLoad(go);
}

}  // namespace

void ZQVersionRuntimeAuthority::Install() { InstallService<ZQVersionRuntimeAuthority>(kObjectName); }
std::string ZQVersionRuntimeAuthority::BuildText() { return "v" + eng::Application::version() + " (Demo)"; }
void ZQVersionRuntimeAuthority::Awake() { eng::ClaimSingleton(instance, this); }
void ZQVersionRuntimeAuthority::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQVersionRuntimeAuthority::LateUpdate() {
  const float now = eng::Time::unscaledTime();
  if (now < nextRefresh) return;
  // Moved on before the label check, so a missing label is also looked for only once per interval.
  nextRefresh = now + 0.2f;
  eng::ui::Text* label = Label();
  if (!label) return;
  // The other service's text counts as written: both together would otherwise
  // make the label flicker between two versions.
  const std::string& shown = label->text();
  const std::string mine = BuildText();
  if (shown != mine && shown != ZQV91VersionLabel::VisibleVersion) label->SetText(mine);
}

void ZQ701RuntimeVersionAuthority::Install() { InstallService<ZQ701RuntimeVersionAuthority>(kObjectName); }
void ZQ701RuntimeVersionAuthority::Awake() { eng::ClaimSingleton(instance, this); }
void ZQ701RuntimeVersionAuthority::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQ701RuntimeVersionAuthority::LateUpdate() {
  const float now = eng::Time::unscaledTime();
  if (now < next) return;
  next = now + 0.25f;
  if (eng::ui::Text* label = Label()) label->SetText(ZQV91VersionLabel::VisibleVersion);
}
