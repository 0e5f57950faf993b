/*
 * Puts a button for the animator studio on the main menu's page and launches the studio when it is
 * pressed. OnGUI decides on each pass whether the page is showing, then draws either the button
 * or, while confirming is set, a question over the whole screen. Press raises that question only
 * if a save exists; its answers lead to KeepRun or ConfirmLaunch. One object that survives scene
 * loads does all this, and its confirming flag also tells the stacking system whether a modal is
 * open.
 */
#include "animator/ZQAnimatorModeMenuEntry.h"

#include "core/ZQInput.h"
#include "engine/gui/Stacking.h"

#include <algorithm>

#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "run/PreRunScript.h"
#include "run/SaveSystem.h"

void ZQAnimatorModeMenuEntry::Install() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQAnimatorModeMenuEntry>();
}

void ZQAnimatorModeMenuEntry::Awake() {
  // A second copy stops here, so the modal below is registered only by the entry that holds the
  // singleton.
  if (!eng::ClaimSingleton(instance, this)) return;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  // The callback reads confirming whenever it is asked, so the question needs no separate opening
  // or closing call. It holds a pointer to this entry and has to be removed, under the same name,
  // in OnDestroy.
  eng::Stacking::AddModal({"ZQ Animator Mode Question", ScreenLayers::kAnimatorConfirm,
                           [this] { return confirming; }, this, {}});
}

void ZQAnimatorModeMenuEntry::OnDestroy() {
  // Checked before the singleton is released. A rejected copy being destroyed leaves the real
  // entry's registration alone.
  if (instance == this) eng::Stacking::Remove("ZQ Animator Mode Question");
  eng::ReleaseSingleton(instance, this);
}

std::string ZQAnimatorModeMenuEntry::Label() {
  return ZQAnimatorModeController::L("애니메이터", "Animator", "动画师", "アニメーター");
}

eng::Rect ZQAnimatorModeMenuEntry::ButtonRect(eng::Vector2 screen) {
  // The menu's bottom row: its story button at x0, its music button 204 points on.
  const float s = ZQModernPreGenUI::UiScale(screen);
  // With a scale of 1 on a 1280 by 720 screen, x0 is max(48, 70.4) = 70.4, and the button starts
  // at 468.4 across and 638 down, ending 34 above the bottom edge.
  const float x0 = std::max(48 * s, 0.055f * screen.x);
  return {x0 + 398 * s, screen.y - 82 * s, 180 * s, 48 * s};
}

void ZQAnimatorModeMenuEntry::Press() {
  if (instance && SaveSystem::HasSave()) {
    instance->confirming = true;
    return;
  }
  Launch();
}

void ZQAnimatorModeMenuEntry::ConfirmLaunch() {
  // Cleared first, so the question closes even when the session does not begin.
  if (instance) instance->confirming = false;
  Launch();
}

void ZQAnimatorModeMenuEntry::KeepRun() {
  if (instance) instance->confirming = false;
}

std::string ZQAnimatorModeMenuEntry::QuestionText() {
  return ZQAnimatorModeController::L("스튜디오는 새 세계에서 시작합니다. 저장된 탐험은 삭제됩니다.",
                                     "The studio starts in a new world: your saved exploration will be deleted.",
                                     "工作室会在新世界中开始：你保存的探索将被删除。",
                                     "スタジオは新しい世界で始まります。保存された探索は削除されます。");
}

void ZQAnimatorModeMenuEntry::DrawQuestion(eng::Vector2 screen) {
  using eng::GUI;
  // Escape counts as keeping the save, unless ZQInput is holding keys back from this entry.
  // Returning before anything is drawn keeps a button from answering in the same pass.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && !ZQInput::KeysHeldBack(this)) {
    KeepRun();
    return;
  }
  const float s = ZQModernPreGenUI::UiScale(screen);
  const eng::Color old = GUI::color();
  GUI::SetColor(eng::Color(0, 0, 0, 0.72f));
  GUI::Box({0, 0, screen.x, screen.y}, "");
  // The GUI colour is shared state, so the dimming must be undone before the panel and text are
  // drawn.
  GUI::SetColor(old);
  const float w = std::min(screen.x - 40 * s, 720 * s), h = 300 * s;
  const eng::Rect panel{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
  GUI::Box(panel, "");
  eng::GUIStyle text = GUI::skin()->label;
  text.alignment = eng::TextAnchor::MiddleCenter;
  text.wordWrap = true;
  // The size starts at 22 times the scale and drops a point at a time until the wrapped question
  // fits the text area's height. It stops at 10 even if the text is still too tall.
  text.fontSize = std::max(10, static_cast<int>(22 * s));
  const eng::Rect textRect{panel.x + 30 * s, panel.y + 24 * s, w - 60 * s, 150 * s};
  const std::string question = QuestionText();
  while (text.fontSize > 10 && text.CalcHeight(eng::GUIContent(question), textRect.width) > textRect.height) --text.fontSize;
  GUI::Label(textRect, question, text);
  eng::GUIStyle button = ZQRecoveredUiTheme::ButtonStyle();
  button.alignment = eng::TextAnchor::MiddleCenter;
  button.fontStyle = eng::FontStyle::Bold;
  // At a scale of 1 and the full width of 720, each button is 315 wide: one spans 30 to 345, the
  // other 375 to 690, leaving 30 on both sides and between them.
  const float bw = (w - 90 * s) / 2, bh = 56 * s, by = panel.y + h - bh - 28 * s;
  // Each caption is fitted on its own copy of the style, so a long translation of one does not
  // shrink the other.
  auto fitted = [&](const std::string& caption) {
    eng::GUIStyle st = button;
    st.fontSize = std::max(10, static_cast<int>(19 * s));
    while (st.fontSize > 8 && st.CalcSize(eng::GUIContent(caption)).x > bw - 12 * s) --st.fontSize;
    return st;
  };
  const std::string keep = ZQAnimatorModeController::L("탐험 유지", "Keep my exploration", "保留探索", "探索を残す");
  const std::string start =
      ZQAnimatorModeController::L("스튜디오 시작", "Start the studio", "开始工作室", "スタジオを始める");
  if (GUI::Button({panel.x + 30 * s, by, bw, bh}, keep, fitted(keep))) KeepRun();
  if (GUI::Button({panel.x + 60 * s + bw, by, bw, bh}, start, fitted(start))) ConfirmLaunch();
}

void ZQAnimatorModeMenuEntry::Launch() {
  // The session is asked to begin even without an instance; only a start it accepts is counted.
  if (ZQAnimatorModeSession::BeginFromMainMenu() && instance) ++instance->launches;
}

void ZQAnimatorModeMenuEntry::OnGUI() {
  // Part of the main page: hidden with it behind any window open in front.
  if (!PreRunScript::instance || !ZQModernPreGenUI::IsMainPage() || eng::Stacking::Covered(this)) {
    // Leaving the page drops an open question, so coming back shows the plain button.
    confirming = false;
    return;
  }
  const PreRunScript& menu = *PreRunScript::instance;
  if (ZQAnimatorModeSession::Launching || menu.startedLoading) return;
  if ((menu.tutorialWarning && menu.tutorialWarning->activeInHierarchy()) ||
      (menu.runSettingsScreen && menu.runSettingsScreen->activeInHierarchy()))
    return;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 screen = gui ? gui->screenSize() : eng::Screen::size();
  eng::GUI::SetDepth(kGuiDepth);
  eng::GUIStyle st = ZQRecoveredUiTheme::ButtonStyle();
  st.alignment = eng::TextAnchor::MiddleCenter;
  st.fontStyle = eng::FontStyle::Bold;
  st.fontSize = std::max(10, static_cast<int>(19 * ZQModernPreGenUI::UiScale(screen)));
  // The question takes the button's place, so Press cannot be triggered behind it.
  if (confirming) {
    DrawQuestion(screen);
    return;
  }
  if (eng::GUI::Button(ButtonRect(screen), Label(), st)) Press();
}
