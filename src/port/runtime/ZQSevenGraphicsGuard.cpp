/*
 * Puts the effective graphics mode into force and explains a refusal of New to the player. The
 * guard applies the mode at start and after scene loads: it sets shader globals, switches 2D
 * lights and the legacy repairs, and records the result in preferences. The profile component then
 * re-asserts New's state about twice a second, calling back into the guard to undo drift. Both
 * share the lazily created state behind G(), which holds the switched-off lights and the cached
 * device and support answers. The warning window is drawn from flags that a separate refresh fills
 * in, and its button selects the ZQ mode.
 */
#include "port/runtime/ZQSevenGraphicsGuard.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/runtime/ZQEnvironmentVisibilityTuner.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQLowEndFallbacks.h"
#include "world/WorldGeneration.h"

ZQSevenGraphicsGuard* ZQSevenGraphicsGuard::instance = nullptr;
ZQVuzGraphicsProfile* ZQVuzGraphicsProfile::instance = nullptr;
bool ZQVuzGraphicsProfile::active = false;

namespace {

// maliSafe is -1 until the question is first asked, then 0 or 1. checkedReason is empty when New
// is supported.
struct GuardStatics {
  int64_t warningTouchFrame = -1;
  std::vector<eng::Light2D*> advancedDisabledByZq;
  int maliSafe = -1;
  const void* checkedPipeline = nullptr;
  float nextSupportCheck = 0;
  bool checkedSupport = false;
  std::string checkedReason;
};

// The first call registers the reset, which is why both installers call this before looking at
// their instance. The reset also clears the instance pointers; left set, they would make the next
// Install return early.
GuardStatics& G() {
  static GuardStatics g;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQSevenGraphicsGuard", [] {
      g = GuardStatics{};
      ZQSevenGraphicsGuard::instance = nullptr;
      ZQVuzGraphicsProfile::instance = nullptr;
      ZQVuzGraphicsProfile::active = false;
    });
    return true;
  }();
  (void)reset;
  return g;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of non-ASCII names can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Contains(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

constexpr const char* kNoRenderer = "No renderer is active, so the New graphics profile has nothing to draw with.";
constexpr const char* kMissingShader = "A required New graphics shader is unavailable: ";
constexpr const char* kNoLitShader = "The renderer's lit sprite shader is not supported by this GPU.";

// Returns the first failure found, or an empty string when New can be used. The texts double as
// keys for ShownReason, which compares against the same constants.
std::string RunSupportTest() {
  if (!eng::RenderSystem::current()) return kNoRenderer;
  for (const auto& name : ZQSevenGraphicsGuard::RequiredNewShaders())
    if (!eng::Shader::Find(name)) return kMissingShader + name;
  if (!eng::Shader::Find("ZQ/2D/Safe Lit")) return kNoLitShader;
  return {};
}

// Which scene's lights the ZQ mode switched off: pointers die with their scene.
bool Alive(eng::Light2D* l) {
  // The pointer is compared and not dereferenced, so it may belong to a light that has already
  // been destroyed.
  for (auto* x : eng::Engine::FindObjectsOfType<eng::Light2D>(true))
    if (x == l) return true;
  return false;
}

}  // namespace

const std::vector<std::string>& ZQSevenGraphicsGuard::RequiredNewShaders() {
  static const std::vector<std::string> names = {
      "ZQ535/Shader Graphs/ScreenPass",      "ZQ535/Shader Graphs/BonusPass",
      "ZQ535/Shader Graphs/DamageScreen",    "ZQ535/Shader Graphs/AberrationShader",
      "ZQ535/Shader Graphs/ProgressiveDestructShader", "ZQ535/Shader Graphs/FogVolume"};
  return names;
}

bool ZQSevenGraphicsGuard::SupportsVuzGraphics(std::string* reason) {
  auto& g = G();
  const void* pipeline = eng::RenderSystem::current();
  const float now = eng::Time::realtimeSinceStartup();
  // The answer is reused for five seconds unless the renderer pointer changes. A test at 12 s
  // serves callers until 17 s, while a new renderer forces a fresh test at once.
  if (pipeline != g.checkedPipeline || now >= g.nextSupportCheck) {
    g.checkedPipeline = pipeline;
    g.checkedReason = RunSupportTest();
    g.checkedSupport = g.checkedReason.empty();
    g.nextSupportCheck = now + 5.0f;
  }
  if (reason) *reason = g.checkedReason;
  return g.checkedSupport;
}

std::string ZQSevenGraphicsGuard::ShownReason(const std::string& reason) {
  using L = ZQPortLocaleV106;
  if (reason == kNoRenderer) return L::L("활성화된 렌더러가 없어 New 그래픽 프로필이 그릴 수 없습니다.", kNoRenderer);
  if (reason == kNoLitShader) return L::L("이 GPU는 렌더러의 조명 스프라이트 셰이더를 지원하지 않습니다.", kNoLitShader);
  // This reason carries the shader's name after the fixed text, so it is matched by prefix. The
  // fixed part is translated and the name is appended unchanged.
  if (eng::StartsWith(reason, kMissingShader))
    return L::L("필요한 New 그래픽 셰이더를 사용할 수 없습니다: ", kMissingShader) +
           reason.substr(std::string(kMissingShader).size());
  return reason;
}

// The GPU argument is ignored; the decision rests on the other two strings, joined and
// lower-cased. Besides the fixed words, "mt" followed by four digits at the start of a word
// counts: "MT6897" matches, "smt6897" does not.
bool ZQSevenGraphicsGuard::IsKnownUnsupportedAndroidDevice(bool android, const std::string&, const std::string& cpu,
                                                           const std::string& hardware) {
  if (!android) return false;
  const std::string s = Lower(cpu + " " + hardware);
  if (Contains(s, "poco x7 pro") || Contains(s, "2412dpc0ag") || Contains(s, "2412dpc0ai")) return true;
  if (Contains(s, "mediatek") || Contains(s, "dimensity") || Contains(s, "helio")) return true;
  static const std::regex mt("\\bmt\\d{4}");
  return std::regex_search(s, mt);
}

bool ZQSevenGraphicsGuard::IsIntegratedDesktopGpu(const std::string& gpuName) {
  if (eng::Application::isMobilePlatform()) return false;
  const std::string gpu = Lower(gpuName);
  // Exclusions keep separate cards out of the integrated class. A name with "intel" and "arc"
  // fails this test, and one with "rx vega" fails the last, while "vega" without the "rx" counts
  // as integrated.
  if (Contains(gpu, "intel") && !Contains(gpu, "arc")) return true;
  if (Contains(gpu, "radeon(tm) graphics") || Contains(gpu, "radeon graphics")) return true;
  return Contains(gpu, "vega") && !Contains(gpu, "rx vega");
}

// Worked out once and kept until the statics are reset. On Android the GPU name is tried first,
// then the device strings; elsewhere the integrated GPU test decides, since that test answers
// false on mobile platforms.
bool ZQSevenGraphicsGuard::UseMaliSafeLighting() {
  auto& g = G();
  if (g.maliSafe >= 0) return g.maliSafe == 1;
  const auto& facts = eng::Application::facts();
  const std::string gpu = Lower(facts.graphicsDeviceName);
  bool result = false;
  if (facts.platform == "Android") {
    result = Contains(gpu, "mali") || Contains(gpu, "immortalis") ||
             IsKnownUnsupportedAndroidDevice(true, gpu, facts.operatingSystem, facts.deviceModel);
  }
  if (!result && IsIntegratedDesktopGpu(gpu)) result = true;
  g.maliSafe = result ? 1 : 0;
  return result;
}

void ZQSevenGraphicsGuard::DisableAdvancedBehaviours() {
  auto& list = G().advancedDisabledByZq;
  for (auto* l : eng::Engine::FindObjectsOfType<eng::Light2D>(true)) {
    // Lights that are already off are left out of the list, so returning to New does not switch on
    // a light that something else had turned off.
    if (!l->enabled()) continue;
    l->SetEnabled(false);
    // A light can be switched on again between two calls. It is then disabled afresh but keeps its
    // single place in the list.
    if (std::find(list.begin(), list.end(), l) == list.end()) list.push_back(l);
  }
}

void ZQSevenGraphicsGuard::RestoreAdvancedBehaviours() {
  auto& list = G().advancedDisabledByZq;
  // Undone in reverse order. Lights that went away with their scene are skipped, because touching
  // them through the stored pointer would be invalid.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (Alive(*it)) (*it)->SetEnabled(true);
  // With the list empty, another call does nothing, which lets EnforceVuzSelection repeat this
  // cheaply.
  list.clear();
}

std::size_t ZQSevenGraphicsGuard::DisabledByZqCount() { return G().advancedDisabledByZq.size(); }

void ZQSevenGraphicsGuard::SetLegacyRepairsEnabled(bool enabled) {
  for (auto* c : eng::Engine::FindObjectsOfType<ZQMobileColorRecovery>(true)) c->SetEnabled(enabled);
  for (auto* c : eng::Engine::FindObjectsOfType<ZQEnvironmentVisibilityTuner>(true)) c->SetEnabled(enabled);
}

// Mode 1 is New, and other values take the ZQ branch. The lights and the legacy repairs move in
// opposite directions: New restores the lights and turns the repairs off, ZQ does the reverse. As
// this also runs after scene loads, lights of a newly loaded scene are switched off in the ZQ mode
// too.
void ZQSevenGraphicsGuard::Apply() {
  const int e = ZQGraphicsModeConfig::EffectiveMode();
  if (e == 1) {
    eng::Shader::SetGlobalFloat("_ZQ_535_EXTRACTED", 1);
    ZQVuzGraphicsProfile::SetActive(true);
    SetLegacyRepairsEnabled(false);
    RestoreAdvancedBehaviours();
  } else {
    eng::Shader::SetGlobalFloat("_ZQ_535_EXTRACTED", 0);
    ZQVuzGraphicsProfile::SetActive(false);
    DisableAdvancedBehaviours();
    SetLegacyRepairsEnabled(true);
  }
  // Mode 2 asks for the presentation budget even when the low-spec setting is off.
  ZQGraphicsQuality::SetPresentationBudget(e == 2 || ZQGraphicsQuality::LowSpec());
  ZQPrefs::SetInt("zq.rebase.native7019graphics", e == 1 ? 1 : 0);
  ZQPrefs::SetInt("zq.vuz.graphics", e == 1 ? 1 : 0);
  // The world's backdrop colour depends on the mode and the lighting class.
  auto& in = WorldGeneration::backgroundColorInputs;
  in.newGraphics = e == 1;
  in.mobilePlatform = eng::Application::isMobilePlatform();
  in.maliSafeLighting = UseMaliSafeLighting();
}

// Called from the profile's periodic check. It repeats the parts of Apply that other code may have
// undone since, and leaves the ZQ mode untouched.
void ZQSevenGraphicsGuard::EnforceVuzSelection() {
  if (ZQGraphicsModeConfig::EffectiveMode() != 1) return;
  SetLegacyRepairsEnabled(false);
  RestoreAdvancedBehaviours();
  ZQPrefs::SetInt("zq.rebase.native7019graphics", 1);
  ZQPrefs::SetInt("zq.vuz.graphics", 1);
}

void ZQSevenGraphicsGuard::RefreshCompatibilityWarning() {
  if (!instance) return;
  std::string reason;
  // The support test comes last, so it is skipped when the player has chosen mode 2 or already
  // answered the warning. The reason stays empty in those cases and is stored just when the
  // warning shows.
  instance->showWarning = ZQGraphicsModeConfig::Mode() != 2 && !ZQGraphicsModeConfig::WarningDecisionMade() &&
                          !SupportsVuzGraphics(&reason);
  instance->unsupportedReason = instance->showWarning ? reason : std::string();
}

void ZQSevenGraphicsGuard::Install() {
  G();
  if (instance) return;
  // A guard that already exists is adopted instead of creating a second one. For a new one, Awake
  // claims the instance.
  if (auto* existing = eng::Engine::FindObjectOfType<ZQSevenGraphicsGuard>(true)) {
    instance = existing;
    return;
  }
  eng::GameObject::Create(kObjectName)->AddComponent<ZQSevenGraphicsGuard>();
}

void ZQSevenGraphicsGuard::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(this);  // only the second component
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([](const std::string&, eng::LoadSceneMode) { Apply(); });
}

void ZQSevenGraphicsGuard::Start() {
  // A duplicate rejected in Awake must not apply the mode again.
  if (instance != this) return;
  Apply();
  RefreshCompatibilityWarning();
}

void ZQSevenGraphicsGuard::OnDestroy() {
  // A rejected duplicate registered no listener and does not own the instance, so it must leave
  // both alone.
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}

void ZQSevenGraphicsGuard::OnGUI() {
  if (!showWarning) return;
  eng::GUI::SetDepth(kGuiDepth);
  using L = ZQPortLocaleV106;
  // Built on the first draw of the warning, where the current GUI skin is read, and kept
  // afterwards.
  if (!stylesReady_) {
    stylesReady_ = true;
    const eng::GUISkin* skin = eng::GUI::skin();
    warningBox = ZQRecoveredUiTheme::BoxStyle();
    warningTitle = skin->label;
    warningTitle.alignment = eng::TextAnchor::MiddleCenter;
    warningTitle.fontStyle = eng::FontStyle::Bold;
    warningTitle.fontSize = 28;
    warningText = skin->label;
    warningText.alignment = eng::TextAnchor::UpperLeft;
    warningText.wordWrap = true;
    warningText.fontSize = 20;
    warningButton = ZQRecoveredUiTheme::ButtonStyle();
    warningButton.alignment = eng::TextAnchor::MiddleCenter;
    warningButton.wordWrap = true;
    warningButton.fontStyle = eng::FontStyle::Bold;
    warningButton.fontSize = 18;
  }
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Screen::size();
  // Sizes are designed for a height of 1080. A height of 1440 gives a scale of 1.33, 720 gives
  // 0.67 and is raised to 0.72, and 2160 gives 2 and is held at 1.45.
  const float s = std::clamp(screen.y / 1080.0f, 0.72f, 1.45f);
  const eng::Rect a = eng::Screen::safeArea();
  const float w = std::min(760 * s, 0.9f * a.width), h = std::min(430 * s, 0.78f * a.height);
  const float x = a.x + a.width * 0.5f - w * 0.5f;
  // The safe area counts y from the bottom and the GUI from the top, hence the flip. With a height
  // of 1080, a safe area from 40 to 1040 and a box 430 high, y is 1080 - 540 - 215 = 325.
  const float y = screen.y - (a.y + a.height * 0.5f) - h * 0.5f;
  eng::GUI::Box({x, y, w, h}, "", warningBox);
  eng::GUI::Label({x + 30 * s, y + 24 * s, w - 60 * s, 62 * s},
                  L::L4("그래픽 호환성 경고", "Graphics Compatibility Warning", "图形兼容性警告", "グラフィック互換性警告"),
                  warningTitle);
  eng::GUI::Label({x + 36 * s, y + 105 * s, w - 72 * s, 190 * s},
                  L::L4("이 기기에서 NEW 그래픽을 지원하지 않아 ZQ 그래픽으로 자동 전환했습니다.\n\n감지 결과: ",
                        "New graphics are not supported on this device. ZQ graphics have been selected "
                        "automatically.\n\nDetected: ",
                        "此设备不支持 New 图形，已自动切换到 ZQ 图形。\n\n检测结果：",
                        "この端末はNewグラフィックに未対応のためZQへ自動切替しました。\n\n検出結果：") +
                      ShownReason(unsupportedReason),
                  warningText);
  const eng::Rect b{x + 36 * s, y + h - 92 * s, w - 72 * s, 58 * s};
  const std::string label = L::L4("ZQ 그래픽으로 전환", "Use ZQ Graphics", "切换到 ZQ 图形", "ZQグラフィックに切り替える");
  const bool wasEnabled = eng::GUI::enabled();
  const bool touching = eng::Input::touchCount() > 0;
  // While a finger is down the button is drawn disabled, leaving the press to the touch test
  // below. The former enabled state is put back straight after.
  if (wasEnabled && touching) eng::GUI::SetEnabled(false);
  bool pressed = eng::GUI::Button(b, label, warningButton);
  eng::GUI::SetEnabled(wasEnabled);
  const eng::Event* ev = eng::Event::current();
  // OnGUI can run several times in a frame. Testing in the repaint pass and remembering the frame
  // number makes one lifted finger count as one press.
  if (!pressed && wasEnabled && ev && ev->type == eng::EventType::Repaint &&
      G().warningTouchFrame != eng::Time::frameCount()) {
    for (const auto& t : eng::Input::touches()) {
      if (t.phase != eng::TouchPhase::Ended) continue;
      // Touch positions count from the bottom, the button's rectangle from the top.
      const float gx = t.position.x, gy = screen.y - t.position.y;
      if (gx >= b.x && gx < b.x + b.width && gy >= b.y && gy < b.y + b.height) {
        G().warningTouchFrame = eng::Time::frameCount();
        pressed = true;
        break;
      }
    }
  }
  if (!pressed) return;
  ZQGraphicsModeConfig::SetMode(2);
  // Recording the decision keeps later refreshes from showing the warning again.
  ZQGraphicsModeConfig::SetWarningDecisionMade(true);
  showWarning = false;
}

// --- New profile --------------------------------------------------------------

void ZQVuzGraphicsProfile::SetActive(bool enabled) {
  // The flag must be set first, because ReapplyGlobals derives the float and the keyword from it.
  active = enabled;
  ReapplyGlobals();
  ZQPrefs::SetInt("zq.vuz.graphics", enabled ? 1 : 0);
}

void ZQVuzGraphicsProfile::ReapplyGlobals() {
  eng::Shader::SetGlobalFloat(GlobalFloat, active ? 1.0f : 0.0f);
  if (active) eng::Shader::EnableKeyword(Keyword);
  else eng::Shader::DisableKeyword(Keyword);
}

void ZQVuzGraphicsProfile::Install() {
  G();
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQVuzGraphicsProfile>();
}

void ZQVuzGraphicsProfile::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    ReapplyGlobals();
    // Makes the next LateUpdate check at once instead of waiting out the interval.
    nextAuthorityCheck = 0;
  });
  ReapplyGlobals();
}

void ZQVuzGraphicsProfile::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}

void ZQVuzGraphicsProfile::LateUpdate() {
  const float now = eng::Time::unscaledTime();
  if (now < nextAuthorityCheck) return;
  nextAuthorityCheck = now + 0.45f;
  if (ZQGraphicsModeConfig::EffectiveMode() == 1) {
    // If the flag or the global was lost, the whole switch is repeated, preference included.
    // Otherwise setting the global and keyword again is enough; 0.5 merely separates off (0) from
    // on (1).
    if (!active || eng::Shader::GetGlobalFloat(GlobalFloat) < 0.5f) SetActive(true);
    else ReapplyGlobals();
    eng::Shader::SetGlobalFloat("_ZQ_535_EXTRACTED", 1);
    ZQSevenGraphicsGuard::EnforceVuzSelection();
  } else {
    if (active) SetActive(false);
    eng::Shader::SetGlobalFloat("_ZQ_535_EXTRACTED", 0);
  }
}
