/*
 * Keeps the gameplay scene visible by supplying a global light, mending light layers and sprite
 * materials, and giving lamps a soft halo. One persistent component owns the work: a scene load
 * starts a short series of repairs, and Update repeats them at long intervals. RepairActiveScene
 * surveys the lights first, because the ambient light may only be switched once every other global
 * light has been seen, and then mends shaders before replacing materials. The fallback materials
 * and the halo sprite are built on first use and shared. Each halo component then follows its own
 * light without further help from the repairs.
 */
#include "port/runtime/ZQWorldVisualRecovery.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "world/WorldGeneration.h"

ZQWorldVisualRecovery* ZQWorldVisualRecovery::instance = nullptr;

namespace {

struct RecoveryStatics {
  eng::MaterialPtr spriteLitFallback, spriteUnlitFallback;
  eng::SpritePtr glowSprite;
};

// The reset drops the shared assets and clears the instance pointer too, so that Install can
// create a new component afterwards.
RecoveryStatics& R() {
  static RecoveryStatics r;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQWorldVisualRecovery", [] {
      r = RecoveryStatics{};
      ZQWorldVisualRecovery::instance = nullptr;
    });
    return true;
  }();
  (void)reset;
  return r;
}

// Blanks removed, lower case: how lamp and eye names are compared.
std::string Squash(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Has(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }
// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the suffix.
bool EndsWith(const std::string& s, const std::string& t) {
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

eng::Scene* ActiveScene() {
  auto* e = eng::Engine::currentOrNull();
  return e ? e->activeScene() : nullptr;
}

bool InGameScene() {
  eng::Scene* s = ActiveScene();
  return s && s->name() == ZQWorldVisualRecovery::GameplayScene;
}

bool BelongsToScene(const eng::GameObject* go, const eng::Scene* scene) { return go && scene && go->scene() == scene; }

// Gives null both for a shader that is not found and for one that is not supported, so callers
// need a single test.
eng::ShaderPtr UsableShader(const char* name) {
  eng::ShaderPtr s = eng::Shader::Find(name);
  return s && s->isSupported() ? s : nullptr;
}

// May return either of two shaders, and null if neither is usable. Code that sets lit-only
// properties must therefore check that they exist.
eng::ShaderPtr GetSafeSpriteLitShader() {
  if (auto s = UsableShader(ZQWorldVisualRecovery::SafeLitShader)) return s;
  return UsableShader("Sprites/Default");
}

}  // namespace

// The intensity given to the ambient light. New gets zero, and the repair also disables the light
// there.
float ZQWorldVisualRecovery::MinimumLightIntensity() {
  if (ZQGraphicsModeConfig::UseNewGraphics()) return 0;
  return ZQGraphicsQuality::LowSpec() ? 0.34f : 0.46f;
}

// The floor written into the "_MinimumBrightness" property of sprite materials; unlike the light
// intensity it stays above zero under New.
float ZQWorldVisualRecovery::MinimumBrightness() {
  if (ZQGraphicsModeConfig::UseNewGraphics()) return 0.16f;
  return ZQGraphicsQuality::LowSpec() ? 0.31f : 0.34f;
}

bool ZQWorldVisualRecovery::IsCharacterEyeLight(const eng::Transform* t) {
  if (!t) return false;
  const std::string n = Squash(t->gameObject()->name());
  // "Left Eye Light" becomes "lefteyelight" and contains the first word. "Eyes Light" becomes
  // "eyeslight", where the extra s breaks that match, so it needs its own test.
  return Has(n, "eyelight") || n == "eyeslight";
}

bool ZQWorldVisualRecovery::LooksLikeVisibleLamp(const eng::Transform* t) {
  static const char* const kWords[] = {"flashlight", "headlamp", "lantern",  "lightbulb", "emergencylight", "lifepodlight",
                                       "ceilinglight", "roselight", "campfire", "torch", "spaceheater", "coil"};
  // Looks at the light's own object and at most four ancestors, as the telling name is often on a
  // parent. An eye light at a level ends the search before the lamp words are tried there.
  for (int level = 0; t && level < 5; ++level, t = t->parent()) {
    const std::string n = Squash(t->gameObject()->name());
    if (Has(n, "eyelight")) return false;
    for (const char* w : kWords)
      if (Has(n, w)) return true;
    // Matched only at the end of the name: "Desk Lamp" passes, "Lamp Post" does not.
    if (EndsWith(n, "lamp") || EndsWith(n, "bulb")) return true;
  }
  return false;
}

// Returns true only if the list was rewritten. It does nothing without a live instance, so Awake
// must set that pointer before its first refresh.
bool ZQWorldVisualRecovery::EnsureLightLayers(eng::Light2D* light) {
  if (!light || !instance || IsCharacterEyeLight(&light->transform())) return false;
  std::vector<int> ids;
  for (const std::string& name : eng::SortingLayer::layers()) ids.push_back(eng::SortingLayer::NameToID(name));
  if (ids.empty()) return false;
  const std::vector<int>& current = light->targetSortingLayers;
  // An empty list or a single unknown id causes the whole list to be replaced by all layers. A
  // shorter list of valid ids is kept, so lights limited to certain layers stay limited.
  bool rewrite = current.empty();
  for (int id : current)
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) rewrite = true;
  if (!rewrite) return false;
  light->targetSortingLayers = ids;
  return true;
}

// One material is shared by all users, so a change to it shows on each of them. Failure is not
// cached: a null result means the next call tries the shaders again.
eng::MaterialPtr ZQWorldVisualRecovery::GetSpriteUnlitFallback() {
  auto& r = R();
  if (!r.spriteUnlitFallback) {
    eng::ShaderPtr s = UsableShader("Sprites/Default");
    if (!s) s = UsableShader("Universal Render Pipeline/2D/Sprite-Unlit-Default");
    if (!s) return nullptr;
    r.spriteUnlitFallback = std::make_shared<eng::Material>(s);
    r.spriteUnlitFallback->name = "ZQ Runtime Sprite Unlit";
  }
  return r.spriteUnlitFallback;
}

eng::MaterialPtr ZQWorldVisualRecovery::GetSpriteLitFallback() {
  auto& r = R();
  if (!r.spriteLitFallback) {
    eng::ShaderPtr s = GetSafeSpriteLitShader();
    if (!s) return nullptr;
    r.spriteLitFallback = std::make_shared<eng::Material>(s);
    r.spriteLitFallback->name = "ZQ Runtime Safe Sprite Lit";
  }
  return r.spriteLitFallback;
}

eng::SpritePtr ZQWorldVisualRecovery::GetGlowSprite() {
  auto& r = R();
  if (!r.glowSprite) {
    constexpr int n = 64;
    auto tex = eng::Texture::Create(n, n);
    tex->name = "ZQ Soft Lamp Halo";
    tex->filterMode = eng::FilterMode::Bilinear;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // 31.5 is the midpoint of pixel indices 0 to 63, which keeps the halo symmetrical.
        const float di = static_cast<float>(i) - 31.5f, dj = static_cast<float>(j) - 31.5f;
        // Falls from nearly 1 at the centre to 0 at the rim. Sixteen pixels out, t is 0.5 and
        // alpha about 0.16; in the corners the distance exceeds 32, and the clamp keeps pow from
        // getting a negative base, which would give NaN.
        const float t = std::clamp(1 - std::sqrt(di * di + dj * dj) / 32.0f, 0.0f, 1.0f);
        tex->SetPixel(j, i, eng::Color{1, 1, 1, std::pow(t, 2.6f)});
      }
    r.glowSprite = eng::Sprite::FromTexture(tex, 32);
    r.glowSprite->name = "ZQ Soft Lamp Halo Sprite";
  }
  return r.glowSprite;
}

// A missing material or shader counts as broken, so renderers without one also receive the
// fallback.
bool ZQWorldVisualRecovery::MaterialIsBroken(const eng::Material* m) {
  if (!m || !m->shader()) return true;
  const std::string& name = m->shader()->name();
  // A shader the renderer does not know is a placeholder: nothing draws it.
  if (!eng::Shader::Find(name) || !m->shader()->isSupported()) return true;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Has(lower, "internalerrorshader");
}

void ZQWorldVisualRecovery::Install() {
  R();
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQWorldVisualRecovery>();
}

void ZQWorldVisualRecovery::Awake() {
  // A second copy removes itself before adding any listener; OnDestroy relies on this and skips
  // the clean-up for it.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // Stopping the pending routine means that two quick scene loads leave one repair series
    // running, not two.
    if (delayedRepair) StopRoutine(delayedRepair);
    delayedRepair = StartRoutine(RepairAfterLoad());
  });
  settingListener_ = ZQGraphicsQuality::AddSettingChanged([this] {
    // Only the light intensity follows the setting at once. The materials' brightness floor is
    // updated by the next repair.
    if (ambientLight) ambientLight->intensity = MinimumLightIntensity();
  });
  RefreshForScene();
}

void ZQWorldVisualRecovery::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGraphicsQuality::RemoveSettingChanged(settingListener_);
  instance = nullptr;
}

void ZQWorldVisualRecovery::Update() {
  if (instance != this || !InGameScene()) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextRepair) return;
  nextRepair = now + (ZQGraphicsQuality::LowSpec() ? 45.0f : 30.0f);
  RepairActiveScene();
}

eng::Routine ZQWorldVisualRecovery::RepairAfterLoad() {
  co_await eng::NextFrame();
  RefreshForScene();
  // The repairs run after one frame, then about 0.6 and 2.4 seconds later, to catch objects that
  // appear only after the load.
  co_await eng::WaitRealSeconds(0.6f);
  RepairActiveScene();
  co_await eng::WaitRealSeconds(1.8f);
  RepairActiveScene();
  delayedRepair = {};
}

void ZQWorldVisualRecovery::RefreshForScene() {
  if (InGameScene()) {
    EnsureAmbientLight();
    RepairActiveScene();
  } else if (ambientLight) {
    // The light hangs under the persistent object and outlives the gameplay scene, so it has to be
    // switched off elsewhere.
    ambientLight->SetEnabled(false);
  }
}

// Creates nothing if the world generator already has an ambient light. The check is repeated at
// each repair, since the generator may not exist yet on the first one.
void ZQWorldVisualRecovery::EnsureAmbientLight() {
  if (ambientLight) return;
  if (WorldGeneration* w = WorldGeneration::world; w && w->ambientLight) return;
  auto* go = eng::GameObject::Create(kAmbientName, gameObject());
  auto* l = go->AddComponent<eng::Light2D>();
  l->lightType = eng::Light2DType::Global;
  l->color = {0.68f, 0.74f, 0.86f, 1};
  l->intensity = MinimumLightIntensity();
  ambientLight = l;
  EnsureLightLayers(l);
}

void ZQWorldVisualRecovery::RepairActiveScene() {
  eng::Scene* scene = ActiveScene();
  if (!scene || scene->name() != GameplayScene) return;
  EnsureAmbientLight();
  const bool newGraphics = ZQGraphicsModeConfig::UseNewGraphics();
  bool otherGlobal = false;
  for (eng::Light2D* l : eng::Engine::FindObjectsOfType<eng::Light2D>(true)) {
    if (!BelongsToScene(l->gameObject(), scene)) continue;
    // The own ambient light must not count here, or it would switch itself off at the next repair.
    if (l != ambientLight && l->lightType == eng::Light2DType::Global && l->enabled() &&
        l->gameObject()->activeInHierarchy())
      otherGlobal = true;
    if (IsCharacterEyeLight(&l->transform())) {
      // Removes a halo that was added before the object was recognised as an eye light, for
      // example after a rename.
      if (auto* halo = l->GetComponent<ZQEmissiveLightGlow>()) eng::Engine::Destroy(halo);
      // A cap, not a fixed value: 0.6 becomes 0.24, while 0.1 stays.
      if (!newGraphics) l->intensity = std::min(l->intensity, 0.24f);
      continue;
    }
    EnsureLightLayers(l);
    if (l->lightType == eng::Light2DType::Point && LooksLikeVisibleLamp(&l->transform())) {
      // Outside New a lamp at practically zero is raised to 1; a dim lamp at 0.05 keeps its value.
      if (!newGraphics && l->intensity <= 0.001f) l->intensity = 1;
      // Added in both modes. The test keeps repeated repairs from stacking halos on one lamp.
      if (!l->GetComponent<ZQEmissiveLightGlow>()) l->gameObject()->AddComponent<ZQEmissiveLightGlow>();
    }
  }
  if (ambientLight) {
    ambientLight->SetEnabled(!newGraphics && !otherGlobal);
    ambientLight->intensity = MinimumLightIntensity();
    EnsureLightLayers(ambientLight);
  }
  RepairUnsafeSpriteLitMaterials();
  RepairBrokenSpriteMaterials();
}

void ZQWorldVisualRecovery::RepairUnsafeSpriteLitMaterials() {
  eng::ShaderPtr safe = GetSafeSpriteLitShader();
  if (!safe) return;
  const float floor = MinimumBrightness();
  // The materials in use: every renderer's shared one, and the default sprite material.
  std::vector<eng::MaterialPtr> seen{eng::Material::DefaultSprite()};
  // Materials are shared between renderers, so each is collected once and a single shader swap
  // mends all its users.
  for (eng::Renderer* r : eng::Renderer::All()) {
    eng::MaterialPtr m = r->sharedMaterial();
    if (std::find(seen.begin(), seen.end(), m) == seen.end()) seen.push_back(m);
  }
  for (const eng::MaterialPtr& m : seen) {
    if (!m || !m->shader()) continue;
    const std::string& name = m->shader()->name();
    if ((IEquals(name, PackageLitShader) || IEquals(name, LegacyFakeLitShader)) && m->shader() != safe) m->SetShader(safe);
    // Sprites/Default may be standing in as the safe shader, hence the property test. The
    // tolerance avoids needless writes: a change from 0.34 to 0.31 is written, rounding noise is
    // not.
    if (m->shader() == safe && m->HasProperty("_MinimumBrightness") &&
        std::abs(m->GetFloat("_MinimumBrightness") - floor) > 0.001f)
      m->SetFloat("_MinimumBrightness", floor);
  }
}

// Runs after the shader swap, so a material mended there keeps its own settings and is not
// replaced by the shared fallback.
void ZQWorldVisualRecovery::RepairBrokenSpriteMaterials() {
  eng::MaterialPtr fallback = GetSpriteLitFallback();
  if (!fallback) return;
  eng::Scene* scene = ActiveScene();
  for (eng::Renderer* r : eng::Renderer::All()) {
    if (!BelongsToScene(r->gameObject(), scene)) continue;
    auto* sprite = dynamic_cast<eng::SpriteRenderer*>(r);
    const bool tiles = dynamic_cast<eng::TilemapRenderer*>(r) != nullptr;
    // Only tilemaps and sprite renderers that hold a sprite are touched; other renderer types keep
    // their material even if it looks broken.
    if (!tiles && !(sprite && sprite->sprite)) continue;
    if (MaterialIsBroken(r->sharedMaterial().get())) r->SetSharedMaterial(fallback);
  }
}

// --- Lamp halo ----------------------------------------------------------------------

void ZQEmissiveLightGlow::Awake() {
  source = GetComponent<eng::Light2D>();
  auto* child = eng::GameObject::Create(kHaloName, gameObject());
  child->transform().SetLocalPosition({0, 0, 0});
  child->transform().SetLocalRotation(0);
  glow = child->AddComponent<eng::SpriteRenderer>();
  glow->sprite = ZQWorldVisualRecovery::GetGlowSprite();
  if (auto m = ZQWorldVisualRecovery::GetSpriteUnlitFallback()) glow->SetSharedMaterial(m);
  glow->lit = false;  // the lamp's own glow is not darkened by the scene
  glow->sortingOrder = 1;
  // Takes the nearest sprite on this object or above it and draws the halo one step in front:
  // order 5 gives 6. Without such a sprite, the order of 1 set above remains.
  for (eng::Transform* t = &transform(); t; t = t->parent()) {
    if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>(); sr && sr != glow) {
      glow->sortingLayerID = sr->sortingLayerID;
      glow->sortingOrder = std::clamp(sr->sortingOrder + 1, -32000, 32000);
      break;
    }
  }
  UpdateGlow();
}

// Runs in the late step so that intensity changes made in Update show in the same frame.
void ZQEmissiveLightGlow::LateUpdate() { UpdateGlow(); }

void ZQEmissiveLightGlow::UpdateGlow() {
  if (!source || !glow) return;
  const bool shown = source->enabled() && source->gameObject()->activeInHierarchy() && source->intensity > 0.02f;
  glow->SetEnabled(shown);
  if (!shown) return;
  // A light just above the 0.02 cut-off is treated as 0.25, so a visible halo never gets
  // vanishingly small, and very strong lights stop growing at 3.
  const float i = std::clamp(source->intensity, 0.25f, 3.0f);
  // At intensity 1 the colour factor is 1.24 and the size below 0.70; at 3 or more they are 1.56
  // and about 0.83.
  const float c = 1.08f + 0.16f * i;
  glow->color = {source->color.r * c, source->color.g * c, source->color.b * c, 0.22f};
  const float size = std::clamp(0.52f + 0.18f * std::sqrt(i), 0.58f, 0.94f);
  const eng::Vector3 s = transform().lossyScale();
  // Dividing by the lamp's world scale keeps the halo's size independent of it: size 0.70 under a
  // scale of 2 gives a local 0.35. The lower bound prevents division by zero on a flattened
  // object.
  glow->transform().SetLocalScale(
      {size / std::max(std::abs(s.x), 0.001f), size / std::max(std::abs(s.y), 0.001f), 1});
}

void ZQEmissiveLightGlow::OnDestroy() {
  // The halo is a separate child object, so removing just this component, as the eye light repair
  // does, would otherwise leave it behind.
  if (glow && glow->gameObject()) eng::Engine::Destroy(glow->gameObject());
  glow = nullptr;
}
