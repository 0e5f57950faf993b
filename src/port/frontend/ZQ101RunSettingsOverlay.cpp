#include "port/frontend/ZQ101RunSettingsOverlay.h"

#include <algorithm>

#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "run/SaveSystem.h"
#include "run/PreRunScript.h"
#include "run/RunSettings.h"

ZQ101RunSettingsOverlay* ZQ101RunSettingsOverlay::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQ101RunSettingsOverlay", [] { ZQ101RunSettingsOverlay::instance = nullptr; });
  return true;
}();

using L = ZQPortLocaleV106;

// Preset names as the screen shows them (Korean, English).
std::string PresetLabel(const std::string& name) {
  if (name == "normal") return L::L("보통", "Normal");
  if (name == "relaxed") return L::L("느긋함", "Relaxed");
  if (name == "paradise") return L::L("낙원", "Paradise");
  if (name == "desolate") return L::L("황량함", "Desolate");
  if (name == "unchipped") return L::L("칩 없음", "Unchipped");
  if (name == "endless") return L::L("끝없음", "Endless");
  return name;
}
const char* const kCharacters[3] = {"Experiment", "Zazav", "Dune"};
}  // namespace

void ZQ101RunSettingsOverlay::Open(PreRunScript* menu) {
  (void)kReset;
  if (!menu) return;
  if (!instance) eng::GameObject::Create(kHostName)->AddComponent<ZQ101RunSettingsOverlay>();
  instance->menu = menu;
  instance->open = true;
}

void ZQ101RunSettingsOverlay::Awake() { instance = this; }

void ZQ101RunSettingsOverlay::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQ101RunSettingsOverlay::Close() { open = false; }

void ZQ101RunSettingsOverlay::StartRun() {
  Close();
  if (menu) menu->StartRun();
}

void ZQ101RunSettingsOverlay::Update() {
  if (open && ZQInput::GetKeyDown(eng::KeyCode::Escape)) Close();
}

void ZQ101RunSettingsOverlay::OnGUI() {
  if (!open || !menu) return;
  eng::GUI::SetDepth(kGuiDepth);
  auto* gui = eng::GuiSystem::active();
  eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  const float W = scr.x, H = scr.y, s = ZQModernPreGenUI::UiScale(scr);
  auto font = ZQKoreanFontBootstrap::GetLegacyFontForLocale(ZQPortLocaleV106::CurrentCode());
  auto px = [&](float n) { return std::max(10, static_cast<int>(eng::RoundHalfEven(n * s))); };

  eng::GUI::DrawTexture({0, 0, W, H}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0.02f, 0.5f));
  eng::Rect panel{(W - std::min(W - 40 * s, 1100 * s)) / 2, (H - std::min(H - 40 * s, 760 * s)) / 2,
                  std::min(W - 40 * s, 1100 * s), std::min(H - 40 * s, 760 * s)};
  eng::GUI::Box(panel, "", ZQRecoveredUiTheme::BoxStyle());

  eng::GUIStyle label = eng::GUI::skin()->label;
  label.font = font;
  label.alignment = eng::TextAnchor::MiddleCenter;
  label.normal.textColor = eng::Color::white();
  eng::GUIStyle title = label;
  title.fontSize = px(40);
  title.fontStyle = eng::FontStyle::Bold;
  eng::GUI::Label({panel.x, panel.y + 20 * s, panel.width, 60 * s}, L::L("탐험 설정", "EXPEDITION SETTINGS"), title);
  eng::GUIStyle sub = label;
  sub.fontSize = px(20);
  sub.normal.textColor = eng::Color(0.78f, 0.8f, 0.9f, 1);
  eng::GUI::Label({panel.x, panel.y + 80 * s, panel.width, 36 * s},
                  L::L("설정을 고른 뒤 탐험을 시작하세요", "Choose the settings, then begin the expedition"), sub);

  eng::GUIStyle button = ZQRecoveredUiTheme::ButtonStyle();
  button.font = font;
  button.fontSize = px(22);
  eng::GUIStyle chosen = button;
  chosen.normal.textColor = chosen.hover.textColor = eng::Color(0.86f, 0.7f, 1, 1);
  chosen.fontStyle = eng::FontStyle::Bold;

  const auto& presets = RunSettings::presets();
  float bw = (panel.width - 80 * s - 5 * 12 * s) / 6, y = panel.y + 140 * s;
  for (size_t i = 0; i < presets.size() && i < 6; ++i) {
    eng::Rect r{panel.x + 40 * s + static_cast<float>(i) * (bw + 12 * s), y, bw, 64 * s};
    bool sel = menu->currentPreset == static_cast<int>(i);
    if (eng::GUI::Button(r, PresetLabel(presets[i].presetName), sel ? chosen : button))
      menu->ApplyPreset(presets[i].presetName);
  }

  eng::GUI::Label({panel.x, y + 96 * s, panel.width, 40 * s}, L::L("캐릭터", "Character"), sub);
  float cw = std::min(260 * s, (panel.width - 80 * s) / 3 - 12 * s);
  float cx = panel.x + (panel.width - 3 * cw - 24 * s) / 2;
  for (int c = 0; c < 3; ++c) {
    eng::Rect r{cx + static_cast<float>(c) * (cw + 12 * s), y + 144 * s, cw, 90 * s};
    bool unlocked = PreRunScript::CharacterUnlocked(c);
    bool was = eng::GUI::enabled();
    if (!unlocked) eng::GUI::SetEnabled(false);
    if (eng::GUI::Button(r, kCharacters[c], PreRunScript::characterSelected == c ? chosen : button))
      menu->SelectCharacter(c);
    eng::GUI::SetEnabled(was);
  }

  float by = panel.y + panel.height - 100 * s;
  if (eng::GUI::Button({panel.x + 40 * s, by, 220 * s, 60 * s}, L::L("뒤로", "Back"), button)) Close();
  if (SaveSystem::HasSave() &&
      eng::GUI::Button({panel.x + (panel.width - 240 * s) / 2, by, 240 * s, 60 * s}, L::L("이어하기", "Continue"),
                       button)) {
    Close();
    menu->LoadRun();
  }
  if (eng::GUI::Button({panel.x + panel.width - 340 * s, by, 300 * s, 60 * s}, L::L("탐험 시작", "Begin expedition"),
                       chosen))
    StartRun();
}
