/*
 * Draws one immediate-mode button that opens the mod manager window, from a single object kept
 * across scene loads. On each OnGUI call the state of the scene, dialogs and overlays is read
 * afresh, and nothing is drawn while one of them is in the way. The button's place is derived in
 * steps: the safe area in GUI units, the plaza rectangle from it, then the slot above that. The
 * GUI style is built on the first visible draw and kept, with only its font size renewed per draw.
 */
#include "mods/ZQModManagerMenuEntry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "mods/ZQModManagerUI.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "run/PreRunScript.h"
#include "run/ScrollableText.h"

namespace {
// Scale against a 1080-unit-high layout. The clamp limits the extremes: a height of 540 gives 0.7,
// not 0.5.
float UiScale(float screenHeight) { return std::clamp(screenHeight / 1080.0f, 0.7f, 1.65f); }

eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

bool Active(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

void ZQModManagerMenuEntry::Install() {
  if (!eng::Engine::FindObjectsOfType<ZQModManagerMenuEntry>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQModManagerMenuEntry>();
}

bool ZQModManagerMenuEntry::ShouldShow() {
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || !eng::EqualsIgnoreCase(scene->name(), "PreGen")) return false;
  try {
    if (ZQ101RunSettingsOverlay::IsOpen()) return false;
    if (!ZQModernPreGenUI::IsMainPage()) return false;
    PreRunScript* menu = PreRunScript::instance;
    if (!menu) return false;
    if (ZQModManagerUI::IsOpen()) return false;
    // No plaza, exploration or nickname dialog exists in this build's menu.
    if (ZQMultiplayerState::IsPlaza()) return false;
    if (ZQSevenSettingsRouter::AllowNativeSettings || ZQSevenSettingsRouter::IsSettingsOpen()) return false;
    if (ZQMultiplayerRuntime::Instance && ZQMultiplayerRuntime::Instance->IsLoading()) return false;
    if (Active(menu->runSettingsScreen) || Active(menu->contentWarning) || ScrollableText::textExists()) return false;
  } catch (...) {
    // A check that throws ends the checks, and the button is shown.
    return true;
  }
  return true;
}

eng::Rect ZQModManagerMenuEntry::ResolvePlazaRect() {
  // The safe area is in device pixels; the GUI may be drawn at another size.
  const eng::Vector2 gui = GuiScreen(), dev = eng::Screen::size();
  eng::Rect safe = eng::Screen::safeArea();
  if (dev.x > 0 && dev.y > 0 && (dev.x != gui.x || dev.y != gui.y)) {
    // Without this the button would drift whenever the two sizes differ: a 2400-wide device with a
    // 1920-wide GUI gives kx = 0.8, so a safe x of 100 becomes 80.
    const float kx = gui.x / dev.x, ky = gui.y / dev.y;
    safe = {safe.x * kx, safe.y * ky, safe.width * kx, safe.height * ky};
  }
  return ResolvePlazaRect(gui, safe);
}

eng::Rect ZQModManagerMenuEntry::ResolvePlazaRect(eng::Vector2 screen, eng::Rect safe) {
  // The main menu has no multiplayer stack of its own here: the plaza
  // button's rectangle is computed as that stack places it.
  const float W = screen.x, H = screen.y, s = UiScale(H);
  // Keeps at least 18 scaled units to the screen edge and 14 to the safe area's right edge. On
  // 1920x1080 with a full safe area the margin is 18, the width 320 and the height 72, so the
  // result is {1582, 504, 320, 72}.
  const float margin = std::max(18 * s, W - (safe.x + safe.width) + 14 * s);
  float width = std::min(320 * s, std::min(0.42f * safe.width, 470.0f));
  // Applied last, so the floor wins over the 42% cap: a safe width of 500 gives 210, which becomes
  // 245.
  width = std::max(width, 245.0f);
  const float height = std::clamp(72 * s, 58.0f, 100.0f);
  // The safe area's y counts from the bottom and the GUI's from the top, hence the subtraction
  // from H.
  return {W - margin - width, H - (safe.y + safe.height / 2) - height / 2, width, height};
}

eng::Rect ZQModManagerMenuEntry::ButtonRect(eng::Rect anchor, float screenHeight) {
  const float gap = std::clamp(14 * UiScale(screenHeight), 10.0f, 22.0f);
  // For an anchor at y 504 with height 72 and a gap of 14, the button starts at y 418.
  return {anchor.x, anchor.y - gap - anchor.height, anchor.width, anchor.height};
}

int ZQModManagerMenuEntry::FontSize(float screenHeight) {
  return static_cast<int>(eng::RoundHalfEven(std::clamp(27 * UiScale(screenHeight), 22.0f, 40.0f)));
}

void ZQModManagerMenuEntry::OnGUI() {
  if (!ShouldShow()) return;
  const eng::Vector2 scr = GuiScreen();
  if (!style) {
    tex = eng::Texture::Create(1, 1, eng::Color{0.08f, 0.10f, 0.16f, 0.98f});
    style = std::make_unique<eng::GUIStyle>(ZQRecoveredUiTheme::ButtonStyle());
    style->font = ZQKoreanFontBootstrap::GetPreferredLegacyFont();
    style->fontStyle = eng::FontStyle::Bold;
    style->alignment = eng::TextAnchor::MiddleCenter;
    style->wordWrap = false;
    style->normal.background = style->hover.background = style->active.background = tex;
    style->normal.textColor = style->hover.textColor = eng::Color::white();
  }
  style->fontSize = FontSize(scr.y);
  eng::GUI::SetDepth(kGuiDepth);
  if (eng::GUI::Button(ButtonRect(ResolvePlazaRect(), scr.y), ZQModManagerUI::T("모드", "MODS", "模组", "MOD"), *style))
    ZQModManagerUI::Open();
}
