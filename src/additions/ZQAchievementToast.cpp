/*
 * Shows queued announcements one at a time in a sliding panel. Show creates the persistent
 * component when needed, adds to its queue and starts a routine if none is running; that routine
 * moves panelPosition through slide in, hold and slide out, and OnGUI draws whatever state it
 * finds. The routine and the drawing share only the component's fields, so the panel is drawn only
 * while panelActive is set.
 */
#include "additions/ZQAchievementToast.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiSystem.h"
#include "engine/sprite/Texture.h"

ZQAchievementToast* ZQAchievementToast::instance = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQAchievementToast", [] { ZQAchievementToast::instance = nullptr; });
  return true;
}();
}  // namespace

// Starts and ends with zero speed: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, and t = 0.5 gives
// 0.5.
float ZQAchievementToast::SlideEase(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 3 * t * t - 2 * t * t * t;
}

void ZQAchievementToast::Show(const std::string& title, const std::string& name) {
  if (!instance) {
    auto* go = eng::GameObject::Create(kObjectName);
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->DontDestroyOnLoad(go);
    go->AddComponent<ZQAchievementToast>();
  }
  // Relies on Awake having set instance during AddComponent.
  instance->queue.emplace_back(title, name);
  // A routine already at work picks up the new entry, because its loop looks at the queue again
  // after each panel.
  if (!instance->running) instance->StartRoutine(instance->ShowRoutine());
}

void ZQAchievementToast::Awake() { instance = this; }

void ZQAchievementToast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

eng::Routine ZQAchievementToast::ShowRoutine() {
  running = true;
  while (!queue.empty()) {
    // The pair is copied out, so the strings outlive the pop on the next line.
    auto [head, name] = queue.front();
    queue.pop_front();
    titleText = head;
    nameText = name;
    panelActive = true;
    co_await Slide(kHiddenY, kShownY);
    co_await eng::WaitRealSeconds(kHoldSeconds);
    co_await Slide(kShownY, kHiddenY);
    panelActive = false;
  }
  running = false;
}

eng::Routine ZQAchievementToast::Slide(float fromY, float toY) {
  // Real time: the toast keeps its pace under pause and game speed.
  for (float t = 0; t < 1; t += eng::Time::unscaledDeltaTime() / kSlideSeconds) {
    panelPosition = {kX, fromY + SlideEase(t) * (toY - fromY)};
    co_await eng::NextFrame();
  }
  // The loop leaves once t reaches 1 without drawing that step, so the exact end position is set
  // here.
  panelPosition = {kX, toY};
}

eng::Rect ZQAchievementToast::PanelRect(eng::Vector2 screen) const {
  // On 1920 x 1080 u is 1.5, so the shown panel is 450 x 111 at x = 1920 - 312 * 1.5 = 1452, y =
  // 1080 - 86 * 1.5 = 951. Hidden, y is 1080 + 6 * 1.5 = 1089, just below the screen.
  const float u = screen.y / kReferenceHeight;
  return {screen.x + (panelPosition.x - kPanelSize.x) * u, screen.y - (panelPosition.y + kPanelSize.y) * u,
          kPanelSize.x * u, kPanelSize.y * u};
}

void ZQAchievementToast::OnGUI() {
  eng::Stacking::SetLayer(this, ScreenLayers::kNotices);
  if (!panelActive) return;
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Vector2{1280, 720};
  const float u = screen.y / kReferenceHeight;
  const eng::Rect r = PanelRect(screen);
  eng::GUI::DrawTexture(r, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0.09f, 0.11f, 0.14f, 0.94f));
  auto line = [&](const std::string& text, float size, eng::Color color, float top) {
    eng::GUIStyle style;
    // Rounded to the nearest whole size and never below 1, however small the screen: 15 at u = 1.5
    // becomes 23.
    style.fontSize = std::max(1, static_cast<int>(size * u + 0.5f));
    style.normal.textColor = color;
    style.clipping = eng::TextClipping::Clip;
    eng::GUI::Label({r.x + 14 * u, r.y + top * u, r.width - 28 * u, 28 * u}, text, style);
  };
  line(titleText, 15, {0.62f, 0.68f, 0.74f, 1}, 12);
  line(nameText, 21, eng::Color::white(), 34);
}
