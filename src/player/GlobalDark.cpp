#include "player/GlobalDark.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"

GlobalDark* GlobalDark::main = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("GlobalDark", [] { GlobalDark::main = nullptr; });
  return true;
}();
}  // namespace

void GlobalDark::CheckForDark() {
  (void)kReset;
  if (main) return;
  eng::GameObject::Create(kObjectName)->AddComponent<GlobalDark>();
}

void GlobalDark::Awake() {
  main = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
}

void GlobalDark::OnDestroy() {
  if (main == this) main = nullptr;
}

void GlobalDark::ForceClear() {
  darkening = false;
  darkProgress = 0;
}

void GlobalDark::Update() {
  float target = darkening ? 1.0f : 0.0f;
  float step = speedMult * std::min(eng::Time::unscaledDeltaTime(), 0.1f) * 1.5f;
  if (darkProgress < target) darkProgress = std::min(target, darkProgress + step);
  else darkProgress = std::max(target, darkProgress - step);
  if (darkProgress >= 1 && !stayDark) darkening = false;
}

void GlobalDark::OnGUI() {
  eng::GUI::SetDepth(kGuiDepth);
  if (darkProgress <= 0) return;
  auto* gui = eng::GuiSystem::active();
  eng::Vector2 size = gui ? gui->screenSize() : eng::Vector2{1920, 1080};
  eng::GUI::DrawTexture({0, 0, size.x, size.y}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0, darkProgress));
}
