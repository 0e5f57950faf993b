/*
 * Carries the stored low-spec preference into the engine, with ApplyNow as the single place where
 * the parts are set. SetLowSpec writes the preference, forces ApplyNow on the live instance and
 * then calls the listeners, so they find the new mode in force. A scene load takes the slower path
 * through ApplySoon and its routine. Captured defaults, listeners and the list of suspended
 * cameras sit in one static block that outlives the component and is cleared by the engine's reset
 * hook.
 */
#include "port/runtime/ZQGraphicsQuality.h"

#include <algorithm>
#include <map>

#include "core/Settings.h"
#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "player/PixelPerfectCamera.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/touch/ZQMobileZoomController.h"

ZQGraphicsQuality* ZQGraphicsQuality::instance = nullptr;

namespace {

struct QualityStatics {
  std::map<int, ZQGraphicsQuality::Handler> handlers;
  int nextHandler = 1;
  bool cpuDefaultsCaptured = false;
  float defaultMaximumDeltaTime = 0.3333f;
  int defaultVelocityIterations = 8, defaultPositionIterations = 3;
  // These pointers are compared but not dereferenced, so an entry whose camera is gone does no
  // harm by staying in the list.
  std::vector<const PixelPerfectCamera*> suspendedPixels;
  int sceneLoads = 0;
};

QualityStatics& Q() {
  static QualityStatics q;
  // The static initialiser runs once, so the reset hook is registered a single time however often
  // Q() is called.
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQGraphicsQuality", [] {
      q = QualityStatics{};
      ZQGraphicsQuality::instance = nullptr;
    });
    return true;
  }();
  (void)reset;
  return q;
}

bool Suspended(const PixelPerfectCamera* p) {
  auto& v = Q().suspendedPixels;
  return std::find(v.begin(), v.end(), p) != v.end();
}

}  // namespace

bool ZQGraphicsQuality::LowSpec() { return ZQPrefs::GetInt(PreferenceKey, 0) != 0; }

void ZQGraphicsQuality::SetLowSpec(bool enabled, bool save) {
  ZQPrefs::SetInt(PreferenceKey, enabled ? 1 : 0);
  if (save) ZQPrefs::Save();
  if (instance) instance->ApplyNow(true);
  // A copy: a listener may unsubscribe while it is told.
  auto handlers = Q().handlers;
  for (auto& [id, h] : handlers)
    if (h) h();
}

int ZQGraphicsQuality::AddSettingChanged(Handler h) {
  // Ids start at 1 and count upward, so a removed id is not handed out again before a reset.
  const int id = Q().nextHandler++;
  Q().handlers[id] = std::move(h);
  return id;
}

void ZQGraphicsQuality::RemoveSettingChanged(int id) { Q().handlers.erase(id); }

void ZQGraphicsQuality::ApplySoon() {
  if (!instance) return;
  // A routine still waiting is stopped first, so several requests in a row end in one delayed
  // apply.
  if (instance->pendingApply) instance->StopRoutine(instance->pendingApply);
  instance->pendingApply = instance->StartRoutine(instance->DelayedApply());
}

// Applies twice, in the next frame and again at its end, so that cameras and settings which change
// during that frame are covered too. Both calls are forced because the mode itself may not have
// changed.
eng::Routine ZQGraphicsQuality::DelayedApply() {
  co_await eng::NextFrame();
  ApplyNow(true);
  co_await eng::EndOfFrame();
  ApplyNow(true);
  pendingApply = {};
}

void ZQGraphicsQuality::SetPresentationBudget(bool lowCost) {
  if (lowCost) eng::Shader::EnableKeyword(kLowCostKeyword);
  else eng::Shader::DisableKeyword(kLowCostKeyword);
}

bool ZQGraphicsQuality::WasPixelCameraSuspended(const PixelPerfectCamera* pixel) { return pixel && Suspended(pixel); }

void ZQGraphicsQuality::ApplyPixelCameraQuality(eng::Camera* camera, bool low) {
  // Cameras that render into a texture or use perspective are left alone.
  if (!camera || !camera->orthographic || camera->targetTexture) return;
  auto* pixel = camera->GetComponent<PixelPerfectCamera>();
  if (!pixel) return;
  auto& list = Q().suspendedPixels;
  if (low) {
    if (pixel->enabled()) {
      // The size is read before the pixel camera is switched off and written back afterwards, so
      // the visible area stays the same across the switch.
      const float size = camera->orthographicSize;
      pixel->SetEnabled(false);
      camera->orthographicSize = size;
      if (!Suspended(pixel)) list.push_back(pixel);
    }
    return;
  }
  auto it = std::find(list.begin(), list.end(), pixel);
  // A pixel camera that was not suspended here is not switched on here either; some other code may
  // have turned it off.
  if (it == list.end()) return;
  list.erase(it);
  // While zoomed in the zoom keeps it off and restores it at zoom 1.
  if (ZQMobileZoomController::CurrentZoom() <= 1.0005f) pixel->SetEnabled(true);
}

void ZQGraphicsQuality::ApplyCpuBudget(bool low) {
  auto& q = Q();
  // The defaults must be captured before the first change. Captured later, they would hold the
  // reduced values and leaving low-spec mode could not restore the originals.
  if (!q.cpuDefaultsCaptured) {
    q.cpuDefaultsCaptured = true;
    q.defaultMaximumDeltaTime = eng::Time::maximumDeltaTime();
    q.defaultVelocityIterations = eng::Physics2D::velocityIterations;
    q.defaultPositionIterations = eng::Physics2D::positionIterations;
  }
  // With a fixed step of 0.02 and a default maximum of 0.3333, the frame time is limited to 0.1,
  // or five physics steps. Each min keeps a default that is already lower.
  if (low) {
    eng::Time::SetMaximumDeltaTime(
        std::min(q.defaultMaximumDeltaTime, 5.0f * std::max(eng::Time::fixedDeltaTime(), 0.02f)));
    eng::Physics2D::velocityIterations = std::min(q.defaultVelocityIterations, 4);
    eng::Physics2D::positionIterations = std::min(q.defaultPositionIterations, 2);
  } else {
    eng::Time::SetMaximumDeltaTime(q.defaultMaximumDeltaTime);
    eng::Physics2D::velocityIterations = q.defaultVelocityIterations;
    eng::Physics2D::positionIterations = q.defaultPositionIterations;
  }
}

void ZQGraphicsQuality::ApplyNow(bool force) {
  const bool low = LowSpec();
  // The count of scene loads stands in for a scene handle, and -1 means no active scene. An
  // unforced call with the same count and mode returns early.
  const int h = eng::Engine::current().activeScene() ? Q().sceneLoads : -1;
  if (!force && lastAppliedLowSpec == low && lastAppliedSceneHandle == h) return;
  lastAppliedLowSpec = low;
  lastAppliedSceneHandle = h;
  ApplyCpuBudget(low);
  ZQFrameRatePolicy::Apply();
  SetPresentationBudget(low || !ZQGraphicsModeConfig::UseNewGraphics());
  for (eng::Camera* c : eng::Camera::allCameras()) ApplyPixelCameraQuality(c, low);
}

void ZQGraphicsQuality::Install() {
  Q();
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQGraphicsQuality>();
}

void ZQGraphicsQuality::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    ++Q().sceneLoads;
    ApplySoon();
  });
  ApplyNow(true);
}

void ZQGraphicsQuality::OnDestroy() {
  // A duplicate destroyed by Awake also arrives here; it registered no listener and must not clear
  // the real instance.
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}

// For example 60000 / 1001 is about 59.94 and gives 60, while 121 / 2 is 60.5 and also gives 60,
// the even neighbour. A zero denominator gives 0.
int ZQFrameRatePolicy::RoundedRate(double numerator, double denominator) {
  if (denominator == 0) return 0;
  return static_cast<int>(eng::RoundHalfEven(numerator / denominator));
}

void ZQFrameRatePolicy::Apply() {
  if (eng::Application::isMobilePlatform()) {
    Settings::ApplyMobileFrameRatePolicy();
    return;
  }
  // On a desktop the player's own entries decide (vsync, frame-rate cap).
  if (!Settings::initialized()) return;
  if (auto* v = Settings::GetSetting<SettingBool>("vsync")) v->Apply();
  if (auto* f = Settings::GetSetting<SettingInt>("framerate")) f->Apply();
}
