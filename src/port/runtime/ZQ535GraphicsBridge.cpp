/*
 * Moves loaded materials onto the "ZQ535/" shaders while the effective graphics mode is 1 and puts
 * the recorded state back when the mode ends. A scan tries three routes per material: character
 * materials take the project's own shader if it is usable, materials with a named profile get its
 * shader and values, and the rest are mapped by shader name. The two replacing routes keep
 * separate records under the material's instance id, and RestoreOriginals replays both. The
 * component syncs with the mode at start, on scene loads and about once a second; the one-shot
 * entries at the end reach the same SetActive.
 */
#include "port/runtime/ZQ535GraphicsBridge.h"

#include <cctype>
#include <limits>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"

ZQ535GraphicsBridge* ZQ535GraphicsBridge::instance = nullptr;
bool ZQ535GraphicsBridge::active = false;

namespace {

using Profile = ZQ535ApkMaterialParity::Profile;

// State of one material before its profile was applied. The maps hold just the profile's
// properties that the material had, so restoring leaves its other properties alone.
struct Snapshot {
  eng::ShaderPtr shader;
  std::map<std::string, float> floats;
  std::map<std::string, eng::Color> colors;
};

struct BridgeStatics {
  // Material instance id -> the shader it had before the bridge changed it.
  std::map<uint64_t, eng::ShaderPtr> originalShaders;
  std::map<uint64_t, Snapshot> snapshots;
};

// The first call registers the reset, so code that touches the bridge's static state calls B()
// early. The reset drops the records without writing to any material.
BridgeStatics& B() {
  static BridgeStatics b;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQ535GraphicsBridge", [] {
      b = BridgeStatics{};
      ZQ535GraphicsBridge::instance = nullptr;
      ZQ535GraphicsBridge::active = false;
    });
    return true;
  }();
  (void)reset;
  return b;
}

// The records hold ids instead of pointers because a material can be destroyed between a scan and
// the restore. Use the result at once and don't store it, as its pointers are raw.
std::unordered_map<uint64_t, eng::Material*> LiveById() {
  std::unordered_map<uint64_t, eng::Material*> m;
  for (eng::Material* mat : eng::Material::Loaded()) m[mat->instanceId()] = mat;
  return m;
}

// A missing and an unsupported shader both give null, which callers take as a reason to leave the
// material's shader as it is.
eng::ShaderPtr Usable(const std::string& name) {
  eng::ShaderPtr s = eng::Shader::Find(name);
  return s && s->isSupported() ? s : nullptr;
}

// Cuts one suffix at the very end: "FogMat (Instance)" becomes "FogMat", while a name with the
// text in the middle is returned unchanged.
std::string CutInstance(const std::string& name) {
  static const std::string kSuffix = " (Instance)";
  if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    return name.substr(0, name.size() - kSuffix.size());
  return name;
}

// Ignores case, unlike the profile lookup, which needs the exact spelling of its key.
bool IEquals(const std::string& a, const char* b) {
  const std::string bs(b);
  if (a.size() != bs.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bs[i]))) return false;
  return true;
}

constexpr const char* kPrefix = "ZQ535/Shader Graphs/";
const eng::Color W{1, 1, 1, 1};

// With empty lists, Apply swaps the shader and writes no values, and the snapshot holds the shader
// alone.
Profile ShaderOnly(const char* shader) { return Profile{std::string(kPrefix) + shader, {}, {}, {}, {}}; }

// Names and values are paired by position. A caller that passes its own names must pass as many
// values, in the same order, because the default list has a single zero.
Profile Sprite(const char* shader, std::vector<std::string> floats = {"_EnableExternalAlpha"},
               std::vector<float> values = {0}) {
  return Profile{std::string(kPrefix) + shader, std::move(floats), std::move(values),
                 {"_Color", "_Flip", "_RendererColor"}, {W, W, W}};
}

Profile LimbProfile(eng::Color dark, eng::Color light) {
  return Profile{std::string(kPrefix) + "Limb",
                 {"_EnableExternalAlpha", "_RandomSeed"},
                 {0, 0},
                 {"_BloodDark", "_BloodLight", "_Color", "_Flip", "_RendererColor"},
                 {dark, light, W, W, W}};
}

Profile MuzzleFlash() {
  Profile p;
  p.shaderName = std::string(kPrefix) + "Emissivesprite";
  p.floatNames = {"_AlphaClip", "_AlphaToMask", "_Blend", "_BlendOp", "_CameraFadingEnabled", "_CameraFarFadeDistance",
                  "_CameraNearFadeDistance", "_ColorMode", "_Cull", "_Cutoff", "_DistortionBlend",
                  "_DistortionEnabled", "_DistortionStrength", "_DistortionStrengthScaled", "_DstBlend",
                  "_DstBlendAlpha", "_EnableExternalAlpha", "_FlipbookBlending", "_FlipbookMode", "_Mode",
                  "_QueueOffset", "_SoftParticlesEnabled", "_SoftParticlesFarFadeDistance",
                  "_SoftParticlesNearFadeDistance", "_SrcBlend", "_SrcBlendAlpha", "_Surface", "_ZWrite"};
  // Must stay as long as floatNames, 28 entries each: Apply indexes this list by the name's
  // position without a bounds check. The sixth name, _CameraFarFadeDistance, takes the sixth
  // value, 2. Inserting a name without its value would shift the ones after it.
  p.floatValues = {0, 0, 0, 0, 0, 2, 1, 0, 2, 0.5f, 0.5f, 0, 1, 0.1f, 10, 10, 0, 0, 0, 0, 0, 0, 1, 0, 5, 1, 1, 0};
  p.colorNames = {"_BaseColor", "_BaseColorAddSubDiff", "_CameraFadeParams", "_Color",
                  "_EmissionColor", "_Flip", "_RendererColor", "_SoftParticleFadeParams"};
  p.colorValues = {W, {0, 0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0, 0}, W, {0, 0, 0, 1}, W, W,
                   {0, 0, 0, 0}};
  return p;
}

// Built at the first call and not changed afterwards, so pointers handed out by Find stay valid.
// Keys are material names without the instance suffix.
const std::map<std::string, Profile>& Profiles() {
  static const std::map<std::string, Profile> profiles = [] {
    std::map<std::string, Profile> m;
    m["AberMat"] = Sprite("AberrationShader");
    m["AlgaeShader"] = ShaderOnly("AlgaeShader");
    m["BonusPassMat"] = ShaderOnly("BonusPass");
    m["CrystalShimmer"] = ShaderOnly("CrystalShimmer");
    m["DirtWaterShader"] = ShaderOnly("DirtWaterShader");
    m["DmgMat"] = Sprite("DamageScreen");
    m["FogMat"] = Sprite("FogVolume");
    m["HoverShader"] = ShaderOnly("HoverShader");
    m["HumanMaterial"] = ShaderOnly("HumanShader");
    // During a scan this entry is a fallback: ApplyToLoadedMaterials gets here for "Limb" only if
    // the project's own limb shader isn't usable. The same holds for "HumanMaterial" and
    // "TraderLimbMat".
    m["Limb"] = LimbProfile({0.7254902f, 0.44494283f, 0.07058825f, 1}, {1, 0.85783035f, 0, 1});
    m["LiquidFillMaterial"] = ShaderOnly("LiquidFill");
    m["MagmaShader"] = ShaderOnly("MagmaShader");
    m["MainPassScreen"] = Sprite("ScreenPass", {"_Consiousness", "_EnableExternalAlpha"}, {1, 0});
    m["MuzzleFlash"] = MuzzleFlash();
    m["ObserverShader"] = ShaderOnly("ObserverShader");
    m["OilShader"] = ShaderOnly("OilShader");
    m["RadBack"] = Sprite("RadBackground", {"_EnableExternalAlpha", "_RadHeight"}, {0, 93.38f});
    m["RadLine"] = ShaderOnly("RadLine");
    m["RainMat"] = ShaderOnly("RainShader");
    m["SapShader"] = ShaderOnly("SapShader");
    m["ScreenSpaceDistortMat"] = Sprite("ScreenSpaceDistortion", {"_DistortStrength", "_EnableExternalAlpha"}, {0.1f, 0});
    m["Snowfall"] = ShaderOnly("Snowfall");
    m["ThornbackMaterial"] = ShaderOnly("ProgressiveDestructShader");
    m["TraderLimbMat"] = LimbProfile({0.6509434f, 0.38033986f, 0.08904415f, 0}, {1, 0.801364f, 0.09905658f, 0});
    m["WallHole"] = Profile{std::string(kPrefix) + "WallHole", {"_Float"}, {0}, {"_GroundColor"},
                            {{0.11320745f, 0.09665356f, 0.09665356f, 0}}};
    // Shares its shader with "WallHole" but is a separate key, because the lookup compares whole
    // names and the two materials get different values.
    m["WallHoleMat"] = Profile{std::string(kPrefix) + "WallHole",
                               {"_EnableExternalAlpha", "_Float"},
                               {0, 0},
                               {"_Color", "_Flip", "_GroundColor", "_RendererColor"},
                               {W, W, {0.11320742f, 0.09665351f, 0.09665351f, 1}, W}};
    m["WaterMaterial"] = ShaderOnly("WaterShader");
    return m;
  }();
  return profiles;
}

// Values that gameplay drives every frame: a profile never overwrites them.
bool GameplayDriven(const std::string& property, const std::string& shader) {
  // The scan repeats about once a second, so a profile value for one of these would keep
  // overwriting what gameplay has just set. _Brightness is held back for the ScreenPass shader
  // alone; under another shader a profile may set it.
  if (property == "_DropletNoise" || property == "_BrightMult" || property == "_SaturationMult") return true;
  return property == "_Brightness" && shader == std::string(kPrefix) + "ScreenPass";
}

}  // namespace

// --- Material profiles --------------------------------------------------------------

const Profile* ZQ535ApkMaterialParity::Find(const std::string& materialName) {
  const auto& p = Profiles();
  auto it = p.find(CutInstance(materialName));
  return it == p.end() ? nullptr : &it->second;
}

// Returns true when the profile took the material, and the scan then skips the mapping by shader
// name. The shader is checked before a snapshot is made, so a false result leaves neither a record
// nor a change.
bool ZQ535ApkMaterialParity::Apply(eng::Material* m) {
  if (!m) return false;
  const Profile* profile = Find(m->name);
  if (!profile) return false;
  eng::ShaderPtr shader = Usable(profile->shaderName);
  if (!shader) return false;
  auto& snaps = B().snapshots;
  // On a repeated scan try_emplace finds the existing entry and fresh is false. Without that, the
  // second scan would record the replacement shader as the original one.
  auto [it, fresh] = snaps.try_emplace(m->instanceId());
  Snapshot& snap = it->second;
  if (fresh) snap.shader = m->shader();
  // Old values must be read before SetShader and before the writes below. The count check keeps
  // the first value seen, so later scans don't replace it with the profile's own.
  for (const std::string& n : profile->floatNames)
    if (m->HasProperty(n) && !snap.floats.count(n)) snap.floats[n] = m->GetFloat(n);
  for (const std::string& n : profile->colorNames)
    if (m->HasProperty(n) && !snap.colors.count(n)) snap.colors[n] = m->GetColor(n);
  // The shader goes in before the values, so that the HasProperty checks below ask about the new
  // shader's properties.
  m->SetShader(shader);
  for (size_t i = 0; i < profile->floatNames.size(); ++i) {
    const std::string& n = profile->floatNames[i];
    if (m->HasProperty(n) && !GameplayDriven(n, shader->name())) m->SetFloat(n, profile->floatValues[i]);
  }
  for (size_t i = 0; i < profile->colorNames.size(); ++i)
    if (m->HasProperty(profile->colorNames[i])) m->SetColor(profile->colorNames[i], profile->colorValues[i]);
  return true;
}

void ZQ535ApkMaterialParity::RestoreAll() {
  auto& snaps = B().snapshots;
  const auto live = LiveById();
  for (auto& [id, snap] : snaps) {
    auto it = live.find(id);
    // The material has been destroyed since its snapshot, so there is nothing to put back.
    if (it == live.end()) continue;
    eng::Material* m = it->second;
    // The old shader returns first, and the values are then tested against its properties.
    if (snap.shader) m->SetShader(snap.shader);
    for (auto& [n, v] : snap.floats)
      if (m->HasProperty(n)) m->SetFloat(n, v);
    for (auto& [n, c] : snap.colors)
      if (m->HasProperty(n)) m->SetColor(n, c);
  }
  // Emptied so that the next activation records the materials as they are then, including changes
  // made in the meantime.
  snaps.clear();
}

std::size_t ZQ535ApkMaterialParity::SnapshotCount() { return B().snapshots.size(); }

// --- The bridge ---------------------------------------------------------------------

const std::map<std::string, std::string>& ZQ535GraphicsBridge::ShaderMap() {
  static const std::map<std::string, std::string> map = [] {
    static const char* const kNames[] = {
        "Shader Graphs/HumanShader",   "Shader Graphs/MagmaShader",     "Shader Graphs/AlgaeShader",
        "Hidden/LiquidOneEntity",      "Shader Graphs/Emissivesprite",  "Shader Graphs/DirtWaterShader",
        "Shader Graphs/ScreenSpaceDistortion", "Shader Graphs/CrystalShimmer", "Custom/FLIPMetaball",
        "Shader Graphs/Limb",          "Shader Graphs/OilShader",       "Shader Graphs/SapShader",
        "Shader Graphs/WaterShader",   "Shader Graphs/LiquidFill",      "Shader Graphs/ProgressiveDestructShader",
        "Shader Graphs/WallHole",      "Shader Graphs/RainShader",      "Shader Graphs/RadBackground",
        "Shader Graphs/Snowfall",      "Shader Graphs/HoverShader",     "Shader Graphs/RadLine",
        "Shader Graphs/ObserverShader", "Shader Graphs/FogShader",      "Shader Graphs/FogVolume",
        "Shader Graphs/ScreenPass",    "Shader Graphs/AberrationShader", "Shader Graphs/DamageScreen",
        "Shader Graphs/BonusPass"};
    std::map<std::string, std::string> m;
    // The target is the old name with "ZQ535/" in front: "Shader Graphs/OilShader" leads to
    // "ZQ535/Shader Graphs/OilShader".
    for (const char* n : kNames) m[n] = std::string("ZQ535/") + n;
    // The exception to that rule, so it has to follow the loop, which has already entered the
    // regular name. Both fog shaders now lead to FogVolume.
    m["Shader Graphs/FogShader"] = "ZQ535/Shader Graphs/FogVolume";
    return m;
  }();
  return map;
}

// Can be run again over materials it has already handled: profiles write the same constants again,
// mapped materials are recognised by their shader's prefix, and the first records are kept.
void ZQ535GraphicsBridge::ApplyToLoadedMaterials() {
  auto& originals = B().originalShaders;
  for (eng::Material* m : eng::Material::Loaded()) {
    if (!m || !m->shader()) continue;
    // The characters keep the project's own shaders while those are usable.
    const std::string key = [&] {
      const std::string& n = m->name;
      // Cuts at the first occurrence, so "Limb (Instance) (Instance)" still gives "Limb".
      const size_t cut = n.find(" (Instance)");
      return cut == std::string::npos ? n : n.substr(0, cut);
    }();
    const char* wanted = nullptr;
    if (IEquals(key, "Limb") || IEquals(key, "TraderLimbMat")) wanted = "Shader Graphs/Limb";
    else if (IEquals(key, "HumanMaterial")) wanted = "Shader Graphs/HumanShader";
    if (wanted) {
      // If the project's shader isn't usable, the material falls through to its profile below
      // instead of being skipped.
      if (eng::ShaderPtr s = Usable(wanted)) {
        if (m->shader() != s) m->SetShader(s);
        continue;
      }
    }
    // Stands before the prefix test on purpose: a profiled material already has a "ZQ535/" shader
    // after the first scan, and the test would keep its values from being written again.
    if (ZQ535ApkMaterialParity::Apply(m)) continue;
    const std::string& n = m->shader()->name();
    if (n.empty() || n.rfind("ZQ535/", 0) == 0) continue;
    auto it = ShaderMap().find(n);
    if (it == ShaderMap().end()) continue;
    eng::ShaderPtr mapped = Usable(it->second);
    if (!mapped) continue;
    // Recorded just before the swap and after the Usable check, so a material whose replacement
    // isn't available gets no entry.
    originals.try_emplace(m->instanceId(), m->shader());
    m->SetShader(mapped);
  }
}

// A scan handles a material through either its profile or the shader map, so the two records are
// restored one after the other. Clearing them makes a second call do nothing.
void ZQ535GraphicsBridge::RestoreOriginals() {
  auto& originals = B().originalShaders;
  const auto live = LiveById();
  for (auto& [id, shader] : originals) {
    auto it = live.find(id);
    if (it != live.end() && shader) it->second->SetShader(shader);
  }
  originals.clear();
  ZQ535ApkMaterialParity::RestoreAll();
}

std::size_t ZQ535GraphicsBridge::RecordedCount() { return B().originalShaders.size(); }

void ZQ535GraphicsBridge::SetActive(bool enabled) {
  // Makes sure the reset is registered before active changes, even if no material is ever
  // recorded.
  B();
  eng::Shader::SetGlobalFloat(GlobalFloat, enabled ? 1.0f : 0.0f);
  // A change to off restores and a change to on scans. Repeating on scans again, while repeating
  // off just writes the global float.
  if (enabled != active) {
    active = enabled;
    if (!enabled) {
      RestoreOriginals();
      return;
    }
    ApplyToLoadedMaterials();
    return;
  }
  if (enabled) ApplyToLoadedMaterials();  // a re-scan picks up materials loaded since
}

// The mode is read afresh at each sync, so a changed setting takes effect at the next scan without
// a notification.
void ZQ535GraphicsBridge::SyncFromSetting() { SetActive(ZQGraphicsModeConfig::EffectiveMode() == 1); }

void ZQ535GraphicsBridge::Install() {
  // Stands before the early return so that the reset is registered in either case.
  B();
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQ535GraphicsBridge>();
}

void ZQ535GraphicsBridge::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // The sync on the next line already scans, so the periodic scan in LateUpdate is put off by
    // one second.
    nextScan = eng::Time::unscaledTime() + 1;
    SyncFromSetting();
  });
}

void ZQ535GraphicsBridge::Start() {
  if (instance == this) SyncFromSetting();
}

// Scans late in the frame, after the Update calls, so materials made there are already included.
// Unscaled time keeps the scan going while the game is paused by its time scale.
void ZQ535GraphicsBridge::LateUpdate() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextScan) return;
  nextScan = now + 1;
  SyncFromSetting();
}

void ZQ535GraphicsBridge::OnDestroy() {
  if (instance != this) return;
  // The engine may already be gone at shutdown, hence the call that can return null.
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}

// --- One-shot entries ---------------------------------------------------------------

void ZQ535GraphicsParity::Apply() {
  // When the mode is no longer 1, this entry also switches the bridge off, which restores the
  // recorded materials at once instead of at the next periodic scan.
  if (ZQGraphicsModeConfig::EffectiveMode() != 1) {
    ZQ535GraphicsBridge::SetActive(false);
    return;
  }
  ZQVuzGraphicsProfile::SetActive(true);
  ZQ535GraphicsBridge::SetActive(true);
  // The camera flags, filtering and detail bias have no counterpart in this renderer.
}

void ZQ535LegacyParityBridge::TryApply() {
  // The extracted parity pass calls this last, so its tuning is already done if something throws
  // here, and the scene listener that started it returns normally.
  try {
    ZQ535GraphicsParity::Apply();
  } catch (...) {
    // The New entry never stops its caller.
  }
}
