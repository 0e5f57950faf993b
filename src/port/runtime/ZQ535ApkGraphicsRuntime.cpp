/*
 * Writes fixed look values into the loaded materials while the effective graphics mode is 1, and
 * tells shaders about that mode through a global float. The runtime component drives it: Start and
 * each scene load run the full Apply, and a load also arms five lighter tuning passes that Update
 * spreads over the next seconds. Apply switches on the graphics profile, tunes the materials, then
 * calls the shader bridge. Materials are picked by name prefix, and a property a material lacks is
 * skipped.
 */
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"

#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "port/runtime/ZQ535GraphicsBridge.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"

ZQ535ApkGraphicsRuntime* ZQ535ApkGraphicsRuntime::instance = nullptr;

namespace {

// Runs during static initialisation, so the reset is registered before any object exists. Clearing
// the pointer lets Install create a new component after a reset.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQ535ApkGraphicsRuntime", [] { ZQ535ApkGraphicsRuntime::instance = nullptr; });
  return true;
}();

// A string shorter than the prefix fails at its end: "Fog" against "FogMat" stops at index 3. The
// casts to unsigned char are needed because tolower is undefined for negative char values.
bool StartsWithIgnoringCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() ||
        std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

using P = ZQ535ApkExtractedParity;

// The table can be applied again at any time, because it writes constants and doesn't build on the
// material's current values.
void TuneMain(eng::Material* m) {
  P::F(m, "_Brightness", 0);
  P::F(m, "_WorldBrightness", 1);
  P::F(m, "_ColorTemp", -1);
  P::F(m, "_TempStrength", 0.11f);
  P::F(m, "_GammaPop", 0.036f);
  P::F(m, "_FilmFog", 0.023f);
  P::F(m, "_FilmStrength", 0.2f);
  P::F(m, "_VignetteStrength", 0.5f);
  P::F(m, "_VignettePower", 1.6f);
  P::F(m, "_LightBoost", 1.25f);
  P::F(m, "_PixelSize", 1.47f);
  P::F(m, "_DitherAmount", 1);
  P::F(m, "_DitherLevels", 234);
  P::F(m, "_DitherScale", 2);
  P::F(m, "_DitherRange", 1.2f);
  P::F(m, "_GrainBase", 0.15f);
  P::F(m, "_GrainStrength", 0.01f);
  P::F(m, "_GrainFloor", 0.12f);
  P::F(m, "_GrainSpeed", 18);
  P::F(m, "_OGGrainStrength", 0.055f);
  P::F(m, "_OGGrainScale", 0.77f);
  P::F(m, "_PainStrength", 4);
  P::F(m, "_PainOpacity", 0.9f);
  P::C(m, "_FilmTint", 0.72f, 0.8f, 0.74f, 1);
  P::C(m, "_DarknessColor", 0.02f, 0.03f, 0.1f, 1);
  P::C(m, "_PainColor", 0.8f, 0.05f, 0.05f, 1);
}

void TuneBonus(eng::Material* m) {
  P::F(m, "_BlurMax", 2.5f);
  P::F(m, "_BlurRadius", 0.0132f);
  P::F(m, "_DropletBlur", 0.025f);
  P::F(m, "_DropletCells", 10);
  P::F(m, "_DropletFill", 0.711f);
  P::F(m, "_DropletSize", 0.9f);
  P::F(m, "_DropletStrength", 0.035f);
  P::F(m, "_DropletTiling", 2.2f);
  P::F(m, "_SickAmp", 0.02f);
  P::F(m, "_SickStrength", 0.72f);
}

void TuneDamage(eng::Material* m) {
  P::F(m, "_ChromaAmount", 0.102f);
  P::F(m, "_ChromaMax", 0.035f);
  P::F(m, "_EdgeWarp", -0.188f);
  P::F(m, "_EyeBlur", 1.96f);
  P::F(m, "_EyeBlurRadius", 0.0112f);
  P::F(m, "_RadStatic", 0.88f);
  P::F(m, "_RadStrength", 2);
  P::F(m, "_VeinStrength", 1.18f);
  P::C(m, "_RadTint", 0.5f, 0.95f, 0.4f, 1);
}

void TuneFog(eng::Material* m) {
  P::F(m, "_AmbientFloor", 0.12f);
  P::F(m, "_ClearRadius", 4.5f);
  P::F(m, "_FadeWidth", 40);
  P::F(m, "_FogDensity", 3);
  P::F(m, "_LightMult", 0.62f);
  P::F(m, "_NoiseScale", 0.093f);
}

// Reached by names that start with "Limb", such as "Limb (Instance)". "TraderLimbMat" contains the
// word but doesn't start with it, so it isn't tuned here.
void TuneLimb(eng::Material* m) {
  P::F(m, "_DamageMaster", 1);
  P::F(m, "_SkinWoundGain", 0.35f);
  P::F(m, "_MuscleWoundGain", 0.7f);
  P::F(m, "_BloodInWound", 0.446f);
  P::F(m, "_WetDarken", 0.22f);
  P::F(m, "_WetSheen", 0.5f);
  P::F(m, "_WoundNoiseScale", 10);
}

void TuneRain(eng::Material* m) {
  P::F(m, "_FarMix", 0.7f);
  P::F(m, "_RainOpacity", 0.08f);
  P::F(m, "_RainScrollFar", 0.22f);
  P::F(m, "_RainScrollNear", 0.35f);
  P::F(m, "_RainSlant", 0.12f);
  P::C(m, "_RainTint", 0.32262f, 0.38956f, 0.4717f, 1);
  P::V(m, "_RainTileNear", 2.5f, 1.4f, 0, 0);
}

void TuneWall(eng::Material* m) {
  P::F(m, "_CloudCoverage", 0.45f);
  P::F(m, "_CloudOpacity", 0.8f);
  P::F(m, "_CloudScale", 0.05f);
  P::F(m, "_CloudSoftness", 0.28f);
  P::F(m, "_CloudSpeed", 0.01f);
  P::F(m, "_RainScale", 0.08f);
  P::F(m, "_RainSpeed", 1.4f);
  P::F(m, "_RainStrength", 0.35f);
  P::F(m, "_SelfLit", 0.7f);
}

}  // namespace

// A null material is ignored as well, and the null test has to come first because HasProperty is
// called through the pointer.
void ZQ535ApkExtractedParity::F(eng::Material* m, const char* name, float v) {
  if (m && m->HasProperty(name)) m->SetFloat(name, v);
}

void ZQ535ApkExtractedParity::C(eng::Material* m, const char* name, float r, float g, float b, float a) {
  if (m && m->HasProperty(name)) m->SetColor(name, eng::Color{r, g, b, a});
}

void ZQ535ApkExtractedParity::V(eng::Material* m, const char* name, float x, float y, float z, float w) {
  if (m && m->HasProperty(name)) m->SetVector(name, eng::Vector4{x, y, z, w});
}

// The global float is set in both branches, so shaders that read it follow a mode change at the
// next pass even when no material is touched.
void ZQ535ApkExtractedParity::ApplyMaterialTuning() {
  if (ZQGraphicsModeConfig::EffectiveMode() != 1) {
    eng::Shader::SetGlobalFloat(GlobalFloat, 0);
    return;
  }
  eng::Shader::SetGlobalFloat(GlobalFloat, 1);
  struct Table {
    const char* prefix;
    void (*tune)(eng::Material*);
  };
  // No prefix here begins with another one, so the order of the rows doesn't matter. "WallHole"
  // covers both "WallHole" and "WallHoleMat". A new row that extends an existing prefix would have
  // to stand before it, because the first match wins.
  static const Table kTables[] = {{"MainPassScreen", TuneMain}, {"BonusPassMat", TuneBonus}, {"DmgMat", TuneDamage},
                                  {"FogMat", TuneFog},          {"Limb", TuneLimb},          {"RainMat", TuneRain},
                                  {"WallHole", TuneWall}};
  for (eng::Material* m : eng::Material::Loaded()) {
    if (!m || m->HasProperty(kKeepMarker)) continue;
    for (const Table& t : kTables)
      if (StartsWithIgnoringCase(m->name, t.prefix)) {
        t.tune(m);
        break;
      }
  }
}

void ZQ535ApkExtractedParity::Apply() {
  const bool vuz = ZQGraphicsModeConfig::EffectiveMode() == 1;
  eng::Shader::SetGlobalFloat(GlobalFloat, vuz ? 1.0f : 0.0f);
  if (!vuz) return;
  ZQVuzGraphicsProfile::SetActive(true);
  // Mipmap limit, filtering and detail bias have no counterpart in this renderer.
  ApplyMaterialTuning();
  // Comes last and may swap shaders after the tuning above. After a scene load, the passes in
  // Update then tune the materials again under their new shaders.
  ZQ535LegacyParityBridge::TryApply();
}

void ZQ484GraphicsParity::Apply() {
  if (ZQGraphicsModeConfig::EffectiveMode() != 1) return;
  ZQVuzGraphicsProfile::SetActive(true);
  ZQSevenGraphicsGuard::Apply();
}

// --- The runtime component ---------------------------------------------------------

void ZQ535ApkGraphicsRuntime::Install() {
  // The pointer is set in Awake, not here, so this check works once the first component has
  // awoken.
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQ535ApkGraphicsRuntime>();
}

void ZQ535ApkGraphicsRuntime::Awake() {
  // A second component removes its own object and returns before it registers a listener, so the
  // first one stays in charge.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // The callback captures this, which is why the object must outlive scene changes and why
  // OnDestroy has to remove the listener.
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // Zero makes the first pass due at the next Update. With a load at 10.0 s, the five passes
    // fall at about 10.0, 10.55, 11.1, 11.65 and 12.2 s, then Update goes idle.
    next = 0;
    passes = 5;
    ZQ535ApkExtractedParity::Apply();
  });
}

void ZQ535ApkGraphicsRuntime::Start() {
  if (instance == this) ZQ535ApkExtractedParity::Apply();
}

void ZQ535ApkGraphicsRuntime::Update() {
  if (instance != this || passes < 1) return;
  const float now = eng::Time::unscaledTime();
  if (now < next) return;
  // Counted from now and not from the missed due time, so a long frame delays the passes and
  // doesn't bunch them. Unscaled time keeps them running while the game's time scale is zero.
  next = now + 0.55f;
  --passes;
  ZQ535ApkExtractedParity::ApplyMaterialTuning();
}

void ZQ535ApkGraphicsRuntime::OnDestroy() {
  // A duplicate destroyed by Awake stops here; otherwise it would clear the pointer of the
  // component still in use.
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}
