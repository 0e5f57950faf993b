#include "port/runtime/ZQLowEndFallbacks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "player/PlayerCamera.h"
#include "player/ScreenTextures.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"

namespace {

// Built on first use and shared from then on; the reset hook drops the references so that the next
// use builds them again.
struct FallbackStatics {
  eng::SpritePtr radialSprite;
  eng::MaterialPtr glowMaterial;
};

FallbackStatics& F() {
  static FallbackStatics f;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQLowEndFallbacks", [] { f = FallbackStatics{}; });
    return true;
  }();
  (void)reset;
  return f;
}

bool InGameScene() {
  auto* e = eng::Engine::currentOrNull();
  eng::Scene* s = e ? e->activeScene() : nullptr;
  return s && s->name() == "SampleScene";
}

}  // namespace

// --- Light proxies ------------------------------------------------------------------

void ZQMobileColorRecovery::Install() {
  // The preference defaults to 0, so the component is not created unless a non-zero value has been
  // stored beforehand.
  if (ZQPrefs::GetInt(kPreference, 0) == 0) return;
  if (eng::Engine::FindObjectOfType<ZQMobileColorRecovery>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQMobileColorRecovery>();
}

eng::SpritePtr ZQMobileColorRecovery::RadialSprite() {
  auto& f = F();
  if (!f.radialSprite) {
    constexpr int n = 128;
    auto tex = eng::Texture::Create(n, n);
    tex->name = "ZQ Low Spec Radial Light";
    tex->filterMode = eng::FilterMode::Bilinear;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // Maps each texel centre to the range -1 to 1 on both axes. The half-texel offset keeps
        // the disc symmetrical about the middle of the texture.
        const float u = (static_cast<float>(i) + 0.5f) / n * 2 - 1, v = (static_cast<float>(j) + 0.5f) / n * 2 - 1;
        // Falls from nearly 1 at the centre to 0 at the inscribed circle; the corners lie beyond
        // it and are clamped to 0. The power then softens the edge: halfway out, t is 0.5 and the
        // alpha about 0.23.
        const float t = std::clamp(1 - std::sqrt(u * u + v * v), 0.0f, 1.0f);
        tex->SetPixel(j, i, eng::Color{1, 1, 1, std::pow(t, 2.15f)});
      }
    // At 16 texels per unit the 128 texels span 8 units, which is the 8 that UpdateProxies divides
    // by.
    f.radialSprite = eng::Sprite::FromTexture(tex, 16);
  }
  return f.radialSprite;
}

eng::MaterialPtr ZQMobileColorRecovery::GlowMaterial() {
  auto& f = F();
  if (!f.glowMaterial) {
    eng::ShaderPtr s = eng::Shader::Find(kShader);
    // A missing or unsupported shader is not remembered, so the next scan asks for it again. Until
    // it is found, Scan creates no sprites.
    if (!s || !s->isSupported()) return nullptr;
    f.glowMaterial = std::make_shared<eng::Material>(s);
    f.glowMaterial->name = "ZQ Low Spec Light Glow";
  }
  return f.glowMaterial;
}

float ZQMobileColorRecovery::ReadRadius(const eng::Light2D* l) {
  // This engine's lights have one radius; the shape radius of other kinds does not exist here.
  float r = l ? l->pointLightOuterRadius : 0;
  // Written as a negated comparison so that NaN also takes the default of 5, along with zero and
  // negative radii.
  if (!(r > 0.01f)) r = 5;
  const eng::Vector3 s = l ? l->transform().lossyScale() : eng::Vector3{1, 1, 1};
  // Averages the two axis scales without their signs, so a mirrored light keeps its size. A radius
  // of 6 under a scale of (2, 1) gives 6 * 1.5 = 9. The floor of 0.1 keeps a collapsed scale from
  // giving zero.
  const float scale = std::max((std::abs(s.x) + std::abs(s.y)) * 0.5f, 0.1f);
  return std::clamp(r * scale, 0.75f, 45.0f);
}

void ZQMobileColorRecovery::Awake() {
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // The sprites are children of this persistent object, so a scene load does not remove them
    // along with their lights. Resetting nextScan makes the next active Update search at once.
    DestroyProxies();
    nextScan = 0;
  });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] {
    if (!ZQGraphicsQuality::LowSpec()) DestroyProxies();
    nextScan = 0;
  });
  RadialSprite();
  GlowMaterial();
}

void ZQMobileColorRecovery::OnDestroy() {
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
}

// Goes through the handles, so a sprite object that was destroyed elsewhere is skipped.
void ZQMobileColorRecovery::SetProxiesActive(bool active) {
  for (auto& [id, p] : proxies)
    if (eng::GameObject* go = p.gameObject.get()) go->SetActive(active);
}

void ZQMobileColorRecovery::DestroyProxies() {
  for (auto& [id, p] : proxies)
    if (eng::GameObject* go = p.gameObject.get()) eng::Engine::Destroy(go);
  proxies.clear();
}

void ZQMobileColorRecovery::Update() {
  if (!ZQGraphicsQuality::LowSpec() || !InGameScene()) {
    SetProxiesActive(false);
    return;
  }
  // Switches everything back on after a pause; UpdateProxies then hides the sprites whose light is
  // inactive, so it has to run second.
  SetProxiesActive(true);
  const float now = eng::Time::unscaledTime();
  if (now >= nextScan) {
    nextScan = now + 2.5f;
    Scan();
  }
  UpdateProxies();
}

void ZQMobileColorRecovery::Scan() {
  eng::SpritePtr sprite = RadialSprite();
  eng::MaterialPtr mat = GlowMaterial();
  if (!sprite || !mat) return;
  // Collects the ids of the lights that still qualify in this pass. Whatever is missing from it at
  // the end loses its sprite.
  std::set<uint64_t> seen;
  for (eng::Light2D* l : eng::Engine::FindObjectsOfType<eng::Light2D>(true)) {
    eng::GameObject* go = l->gameObject();
    if (!go->scene() || go->scene()->name() != "SampleScene" || l->lightType == eng::Light2DType::Global ||
        !go->activeInHierarchy())
      continue;
    const uint64_t id = l->instanceId();
    // Recorded before the limit check, so lights that already have a sprite keep it when the limit
    // is reached. New lights beyond kMaxProxies wait until a later scan finds room.
    seen.insert(id);
    if (proxies.count(id) || proxies.size() >= kMaxProxies) continue;
    auto* child = eng::GameObject::Create("ZQ Low Light - " + go->name(), gameObject());
    auto* sr = child->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->SetSharedMaterial(mat);
    sr->sortingOrder = 30000;
    sr->lit = false;  // a glow of its own: the light layer does not darken it
    proxies[id] = Proxy{eng::Handle<eng::Light2D>(l), eng::Handle<eng::GameObject>(child), sr};
  }
  // Lights that were destroyed or became inactive lose their sprite here. The iterator moves on
  // through the result of erase, since the erased one is no longer valid.
  for (auto it = proxies.begin(); it != proxies.end();) {
    if (!seen.count(it->first) || !it->second.source.get()) {
      if (eng::GameObject* go = it->second.gameObject.get()) eng::Engine::Destroy(go);
      it = proxies.erase(it);
    } else {
      ++it;
    }
  }
}

void ZQMobileColorRecovery::UpdateProxies() {
  for (auto& [id, p] : proxies) {
    eng::Light2D* l = p.source.get();
    eng::GameObject* go = p.gameObject.get();
    if (!l || !go) continue;
    // Between two scans a light can be switched off; its sprite follows in the same frame instead
    // of waiting for the next search.
    go->SetActive(l->gameObject()->activeInHierarchy());
    const eng::Vector3 pos = l->transform().position();
    go->transform().SetPosition({pos.x, pos.y, pos.z - 0.01f});
    // The sprite's width becomes twice the light's radius: radius 8 gives 2 * 8 / 8 = 2, or 16
    // units across. ReadRadius returns 0.75 to 45, so the result stays between about 0.19 and
    // 11.25, inside these limits.
    const float s = std::clamp(2 * ReadRadius(l) / 8, 0.15f, 18.0f);
    go->transform().SetLocalScale({s, s, 1});
    // Intensity 1 gives 0.075 + 0.055 = 0.13. Intensity 0 gives 0.055, raised to 0.06, so an
    // active light keeps a faint glow, and from about 3.27 upward the alpha stays at 0.3.
    const float a = std::clamp(std::max(l->intensity, 0.0f) * 0.075f + 0.055f, 0.06f, 0.3f);
    p.renderer->color = {l->color.r, l->color.g, l->color.b, a};
  }
}

// --- Screen-effect fallbacks --------------------------------------------------------

void ZQStableScreenEffects::Install() {
  if (ZQPrefs::GetInt(kPreference, 0) == 0) return;
  if (eng::Engine::FindObjectOfType<ZQStableScreenEffects>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQStableScreenEffects>();
}

void ZQStableScreenEffects::Awake() {
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  canvas = eng::GameObject::Create("Canvas", gameObject());
  auto* c = canvas->AddComponent<eng::ui::Canvas>();
  c->renderMode = eng::ui::RenderMode::ScreenSpaceOverlay;
  c->SetSortingOrder(kSortingOrder);
  auto* scaler = canvas->AddComponent<eng::ui::CanvasScaler>();
  scaler->uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // Matching by height alone keeps the scale independent of how wide the screen is.
  scaler->matchWidthOrHeight = 1;
  // Each layer fills the canvas, starts transparent and ignores raycasts, so it cannot swallow
  // touches meant for the interface below.
  auto layer = [this](const char* name) {
    auto* go = eng::GameObject::Create(name, canvas);
    go->AddComponent<eng::ui::RectTransform>()->Stretch();
    auto* img = go->AddComponent<eng::ui::Image>();
    img->raycastTarget = false;
    img->color = {0, 0, 0, 0};
    return img;
  };
  pain = layer("Pain Texture");
  frost = layer("Screen Ice");
  dirt = layer("Dirt Texture");
  droplets = layer("PC Droplet Texture");
  damageNoise = layer("Radiation Brain Texture");
  tint = layer("Low Oxygen Tint");
  darkness = layer("Blindness and Bloodloss");
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) { RefreshVisibility(); });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] { RefreshVisibility(); });
  RefreshVisibility();
}

void ZQStableScreenEffects::OnDestroy() {
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
}

void ZQStableScreenEffects::RefreshVisibility() {
  // Tests the requested mode, not the effective one: Auto that falls back to 2 does not show these
  // layers. The canvas is a child, so hiding it leaves this component's Update running and able to
  // show it again.
  if (canvas) canvas->SetActive(ZQGraphicsModeConfig::Mode() == 2 && ZQGraphicsQuality::LowSpec() && InGameScene());
}

void ZQStableScreenEffects::Clear() {
  for (eng::ui::Image* img : {pain, frost, dirt, droplets, damageNoise, tint, darkness})
    if (img) img->color = {0, 0, 0, 0};
}

void ZQStableScreenEffects::Update() {
  RefreshVisibility();
  if (!canvas || !canvas->activeSelf()) return;
  PlayerCamera* pc = PlayerCamera::main;
  // Without a camera there are no values to read, and the last colours would otherwise stay on the
  // screen.
  if (!pc) {
    Clear();
    return;
  }
  const eng::Material* m = pc->mainScreenPass.get();
  const eng::Material* d = pc->damagePass.get();
  // The readers return the given default when the material or the property is missing. The
  // defaults mean no effect, which is why consciousness uses 1 and the others 0.
  auto fm = [m](const char* n, float def) { return m && m->HasProperty(n) ? m->GetFloat(n) : def; };
  auto fd = [d](const char* n, float def) { return d && d->HasProperty(n) ? d->GetFloat(n) : def; };
  // A texture the material does not carry falls back to `standIn` (frost and dirt that keep the middle
  // of the view clear), so no layer washes the whole frame.
  auto texture = [](eng::ui::Image* img, const eng::Material* mat, const char* n, eng::TexturePtr (*standIn)() = nullptr) {
    if (!mat) return;
    eng::TexturePtr t = mat->GetTexture(n);
    if (!t && standIn) t = standIn();
    // A new sprite is made when the texture differs from the current one, not on every frame.
    if (t && (!img->sprite || img->sprite->texture != t)) img->sprite = eng::Sprite::FromTexture(t);
  };
  const float t = eng::Time::unscaledTime();
  texture(pain, m, ScreenTextures::kPainTexture);
  texture(frost, m, ScreenTextures::kFrostTexture, &ScreenTextures::FrostEdges);
  texture(dirt, m, ScreenTextures::kDirtTexture, &ScreenTextures::DirtSpots);
  const float painV = std::clamp(fm("_Pain", 0), 0.0f, 1.0f);
  const float frostV = std::clamp(fm("_FrostAmount", 0), 0.0f, 1.0f);
  const float dirtV = std::clamp(fm("_Dirtyness", 0), 0.0f, 1.0f);
  const float rad = std::clamp(fd("_RadAmount", 0), 0.0f, 1.0f);
  const float brain = std::clamp(fd("_BrainDamage", 0), 0.0f, 1.0f);
  // These three are not clamped singly; their weighted sum below is. With 0.5 for each, the
  // darkness is 0.49 + 0.18 + 0.07 = 0.74.
  const float blind = fd("_Blind", 0), bloodloss = fd("_Bloodloss", 0), consciousness = fm("_Consciousness", 1);
  // The sine makes the layer pulse about once every 0.9 seconds; at full pain the alpha swings
  // between 0.10 and 0.26.
  pain->color = {1, 0.18f, 0.14f, painV * (0.18f + 0.08f * std::sin(7 * t))};
  frost->color = {1, 1, 1, frostV * 0.42f};
  dirt->color = {0.44f, 0.35f, 0.25f, dirtV * 0.58f};
  droplets->color = {0, 0, 0, 0};
  // Radiation and brain damage share one image, so the stronger one picks the texture and colour,
  // and a tie goes to radiation. With 0.5 against 0.3 the layer turns green at alpha 0.21.
  if (rad >= brain) {
    texture(damageNoise, d, "_RadTex");
    damageNoise->color = {0.28f, 1, 0.42f, rad * 0.42f};
  } else {
    texture(damageNoise, d, "_BrainTex");
    damageNoise->color = {0.74f, 0.6f, 1, brain * 0.34f};
  }
  // The layer's texture does not drift: this UI's images have no UV rectangle.
  darkness->color = {0, 0, 0, std::clamp(blind * 0.98f + bloodloss * 0.36f + (1 - consciousness) * 0.14f, 0.0f, 1.0f)};
  // Held transparent like the droplet layer; both names are also among those
  // ZQEnvironmentVisibilityTuner blanks.
  tint->color = {0, 0, 0, 0};
}
