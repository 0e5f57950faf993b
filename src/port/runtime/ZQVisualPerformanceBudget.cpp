/*
 * Trims particle, light and UI cost to suit the current graphics mode, and undoes it on demand.
 * Update reads the mode, undoes old changes if it switched, culls UI in low-spec mode, then at
 * timed scans thins particles and strips lights. The original values sit in one static record, so
 * the static Restore and the component work on the same data. A value must be recorded before it
 * is changed and written back before its record is dropped, or a reduced value would be taken for
 * the original.
 */
#include "port/runtime/ZQVisualPerformanceBudget.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiMask.h"
#include "player/PlayerCamera.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"

namespace {

using Budget = ZQVisualPerformanceBudget;

struct BudgetStatics {
  // Keyed by instance id, with a handle beside the saved values so that an entry whose object is
  // gone can be skipped on restore.
  std::map<uint64_t, std::pair<eng::Handle<eng::ParticleSystem>, Budget::ParticleDefaults>> particles;
  std::map<uint64_t, std::pair<eng::Handle<eng::Light2D>, Budget::LightDefaults>> lights;
  std::vector<eng::Handle<eng::ui::Graphic>> culledUi;
  std::vector<eng::Handle<eng::ui::Graphic>> uiGraphics;
};

// The first call also registers the reset hook, so Install calls this before it creates the
// component.
BudgetStatics& S() {
  static BudgetStatics s;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQVisualPerformanceBudget", [] { s = BudgetStatics{}; });
    return true;
  }();
  (void)reset;
  return s;
}

void RestoreUiCull() {
  for (auto& h : S().culledUi)
    if (eng::ui::Graphic* g = h.get()) g->cull = false;
  S().culledUi.clear();
}

bool Contains(const std::vector<eng::Handle<eng::ui::Graphic>>& v, const eng::ui::Graphic* g) {
  return std::any_of(v.begin(), v.end(), [g](const auto& h) { return h.get() == g; });
}

}  // namespace

void ZQVisualPerformanceBudget::Install() {
  S();
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQVisualPerformanceBudget>();
}

// Only looping effects qualify, and then the name decides: "Ground Fog 2" is lowered and matches
// "fog", while a one-shot "Dust Burst" is refused.
bool ZQVisualPerformanceBudget::IsDecorative(const eng::ParticleSystem* ps) {
  // This engine's particles have no collision or trigger modules.
  if (!ps || !ps->loop) return false;
  std::string n = ps->gameObject()->name();
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* w : {"fog", "smoke", "dust", "rain", "snow", "steam", "ambient", "pollen", "spore"})
    if (n.find(w) != std::string::npos) return true;
  return false;
}

void ZQVisualPerformanceBudget::ApplyParticle(eng::ParticleSystem* ps, bool low, bool zq) {
  if ((!low && !zq) || !IsDecorative(ps)) return;
  // try_emplace leaves an existing entry alone, so a later scan cannot overwrite the originals
  // with values already reduced.
  auto [it, fresh] = S().particles.try_emplace(ps->instanceId());
  if (fresh) {
    it->second.first = eng::Handle<eng::ParticleSystem>(ps);
    it->second.second = {ps->maxParticles, ps->rateOverTimeMultiplier, ps->rateOverDistanceMultiplier, ps->cullingMode};
  }
  const ParticleDefaults& d = it->second.second;
  // Results are worked out from the saved values, so repeated scans do not compound. A saved
  // maximum of 1000 and time rate of 2 become 32 and 0.3 in low-spec mode, otherwise 256 and 1.3;
  // a maximum of 20 stays 20. Low wins when both flags are set.
  ps->maxParticles = std::min(d.max, low ? 32 : 256);
  ps->cullingMode = eng::ParticleCullingMode::Pause;
  ps->rateOverTimeMultiplier = d.rateTime * (low ? 0.15f : 0.65f);
  ps->rateOverDistanceMultiplier = d.rateDistance * (low ? 0.15f : 0.65f);
}

void ZQVisualPerformanceBudget::Restore() {
  auto& s = S();
  for (auto& [id, entry] : s.particles)
    if (eng::ParticleSystem* ps = entry.first.get()) {
      ps->maxParticles = entry.second.max;
      ps->cullingMode = entry.second.culling;
      ps->rateOverTimeMultiplier = entry.second.rateTime;
      ps->rateOverDistanceMultiplier = entry.second.rateDistance;
    }
  for (auto& [id, entry] : s.lights)
    if (eng::Light2D* l = entry.first.get()) {
      l->volumeIntensity = entry.second.volume;
      l->shadowsEnabled = entry.second.shadows;
    }
  // Forgotten only after the write-back; the next scan records afresh whatever the objects hold
  // then.
  s.particles.clear();
  s.lights.clear();
  RestoreUiCull();
}

std::size_t ZQVisualPerformanceBudget::RememberedParticles() { return S().particles.size(); }
std::size_t ZQVisualPerformanceBudget::RememberedLights() { return S().lights.size(); }
std::size_t ZQVisualPerformanceBudget::CulledUi() { return S().culledUi.size(); }

void ZQVisualPerformanceBudget::OnEnable() {
  auto& e = eng::Engine::current();
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    Restore();
    nextScan = 0;
  });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] {
    Restore();
    nextScan = 0;
  });
}

void ZQVisualPerformanceBudget::OnDisable() {
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
  Restore();
}

void ZQVisualPerformanceBudget::Update() {
  const bool low = ZQGraphicsQuality::LowSpec();
  const bool newGraphics = ZQGraphicsModeConfig::UseNewGraphics();
  const bool mali = ZQSevenGraphicsGuard::UseMaliSafeLighting();
  const bool zq = !newGraphics;
  // The modes use different factors, so old changes are undone first, and the zero deadline lets
  // the scan below run at once.
  if (low != lastLow || zq != lastZq) {
    Restore();
    nextScan = 0;
    lastLow = low;
    lastZq = zq;
  }
  bool thin = false;
  if (low) {
    CullInvisibleUi();
    thin = true;
  } else {
    RestoreUiCull();
    thin = zq;
    // With New on and no Mali guard, particles and lights keep their own values. With the guard,
    // thin is false and only the lights are changed.
    if (newGraphics && !mali) return;
  }
  const float now = eng::Time::unscaledTime();
  if (now < nextScan) return;
  nextScan = now + (low ? 7.0f : (mali && newGraphics ? 2.0f : 10.0f));
  if (thin)
    for (eng::ParticleSystem* ps : eng::Engine::FindObjectsOfType<eng::ParticleSystem>(false)) ApplyParticle(ps, low, zq);
  for (eng::Light2D* l : eng::Engine::FindObjectsOfType<eng::Light2D>(false)) {
    auto [it, fresh] = S().lights.try_emplace(l->instanceId());
    if (fresh) it->second = {eng::Handle<eng::Light2D>(l), {l->volumeIntensity, l->shadowsEnabled}};
    // Written at every scan, so a light whose volume or shadows came back on is switched off
    // again.
    l->volumeIntensity = 0;
    l->shadowsEnabled = false;
  }
}

void ZQVisualPerformanceBudget::CullInvisibleUi() {
  auto& s = S();
  PlayerCamera* pc = PlayerCamera::main;
  eng::GameObject* canvas = pc ? pc->mainCanvas : nullptr;
  if (!canvas) {
    RestoreUiCull();
    cachedCanvas = nullptr;
    return;
  }
  const float now = eng::Time::unscaledTime();
  // The cached list can be up to 1.5 seconds old. Culls are lifted before it is replaced, since a
  // graphic missing from the new list would otherwise stay hidden; the loop below culls again in
  // the same call.
  if (cachedCanvas.get() != canvas || now >= nextUiRebuild) {
    RestoreUiCull();
    cachedCanvas = eng::Handle<eng::GameObject>(canvas);
    nextUiRebuild = now + 1.5f;
    s.uiGraphics.clear();
    for (eng::ui::Graphic* g : canvas->GetComponentsInChildren<eng::ui::Graphic>(false)) s.uiGraphics.emplace_back(g);
  }
  for (auto& h : s.uiGraphics) {
    eng::ui::Graphic* g = h.get();
    // Graphics carrying a mask are never culled here, even when fully transparent.
    if (!g || g->GetComponent<eng::ui::Mask>() || g->GetComponent<eng::ui::RectMask2D>()) continue;
    // An alpha of 1/255 (about 0.0039) counts as invisible, 2/255 does not.
    const bool invisible = !g->enabled() || !g->gameObject()->activeInHierarchy() || g->color.a <= 0.004f;
    if (invisible) {
      g->cull = true;
      if (!Contains(s.culledUi, g)) s.culledUi.emplace_back(g);
    } else if (Contains(s.culledUi, g)) {
      // Only graphics recorded by this pass are shown again; a cull flag set elsewhere on a
      // visible graphic is left as it is.
      s.culledUi.erase(std::remove_if(s.culledUi.begin(), s.culledUi.end(), [g](const auto& x) { return x.get() == g; }),
                       s.culledUi.end());
      g->cull = false;
    }
  }
}
