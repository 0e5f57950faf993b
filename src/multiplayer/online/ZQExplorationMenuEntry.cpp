/*
 * Draws the exploration button on the main menu and, once it is pressed, the nickname dialog in
 * its place. Update handles Escape, closes the dialog when the menu is no longer showing and ends
 * the button lock, while OnGUI draws and passes presses on. Play stores the nickname first and
 * then starts the exploration client. The dialog state is kept twice, in the component and in a
 * static flag, and both must change together.
 */
#include "multiplayer/online/ZQExplorationMenuEntry.h"

#include <algorithm>
#include <cmath>

#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/render/Screen.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/online/ZQExplorationPopulationProbe.h"
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"

using S = ZQMultiplayerState;
using eng::GUI;

bool ZQExplorationMenuEntry::IsNicknameDialogOpen = false;
ZQExplorationMenuEntry* ZQExplorationMenuEntry::instance = nullptr;

namespace {
float Now() { return eng::Time::unscaledTime(); }
}  // namespace

void ZQExplorationMenuEntry::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQExplorationMenuEntry.Install", [] {
    if (instance || eng::Engine::FindObjectOfType<ZQExplorationMenuEntry>()) return;
    eng::GameObject* go = eng::GameObject::Create(ObjectName);
    eng::Engine::current().DontDestroyOnLoad(go);
    go->AddComponent<ZQExplorationMenuEntry>();
  });
}

bool ZQExplorationMenuEntry::ShouldShowBase() {
  if (ZQExplorationClient::Active || ZQPlazaNicknameDialog::IsOpen()) return false;
  return ZQMainMenuMultiplayerStack::IsBaseMainMenuVisible(true);
}

eng::Rect ZQExplorationMenuEntry::ButtonRect() {
  const eng::Rect plaza = ZQMainMenuMultiplayerStack::GetScreenRect();
  // At a height of 1080 the scale is 1 and the gap 14. At 720 the scale is held at 0.7 and the gap
  // rises from 9.8 to 10; at 2160 they stop at 1.65 and 22.
  const float s = std::clamp(static_cast<float>(eng::Screen::height()) / 1080.0f, 0.7f, 1.65f);
  const float gap = std::clamp(14 * s, 10.0f, 22.0f);
  return {plaza.x, plaza.y + plaza.height + gap, plaza.width, plaza.height};
}

std::string ZQExplorationMenuEntry::LabelText(int count) {
  const std::string n = std::to_string(std::max(0, count));
  std::string text = ZQPortLocaleV106::L4("탐험 ({0}명)", "EXPLORATION ({0})", "探索 ({0}人)", "探索 ({0}人)");
  // Only the first placeholder is replaced, and a text without one is returned unchanged.
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, n);
  return text;
}

void ZQExplorationMenuEntry::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQExplorationMenuEntry", [] {
      instance = nullptr;
      IsNicknameDialogOpen = false;
    });
  }
}

void ZQExplorationMenuEntry::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the flag that belongs to the surviving instance.
  if (instance != this) return;
  instance = nullptr;
  IsNicknameDialogOpen = false;
}

void ZQExplorationMenuEntry::OpenDialog() {
  // The draft restarts from the stored name at each opening, so edits left by a closed dialog are
  // dropped.
  nicknameDraft = ZQPlazaNicknameDialog::NormalizeNickname(S::PlayerName());
  nicknameOpen = IsNicknameDialogOpen = true;
  GUI::FocusControl("");
}

void ZQExplorationMenuEntry::CloseDialog() {
  nicknameOpen = IsNicknameDialogOpen = false;
  GUI::FocusControl("");
}

void ZQExplorationMenuEntry::PlayExploration() {
  if (connecting) return;
  S::SetPlayerName(ZQPlazaNicknameDialog::NormalizeNickname(nicknameDraft));
  // Reading the name back keeps the draft equal to what the state actually holds.
  nicknameDraft = S::PlayerName();
  CloseDialog();
  connecting = true;
  // The lock ends by time alone, not by the outcome of the connection: a press at 10 s allows the
  // next from 13 s. It has to be set before the client starts, so that a second press returns
  // early.
  reenableAt = Now() + ReenableSeconds;
  ZQExplorationClient::BeginExploration();
}

void ZQExplorationMenuEntry::Update() {
  if (connecting && Now() >= reenableAt) connecting = false;
  if (nicknameOpen && ZQInput::GetKeyDown(eng::KeyCode::Escape, this)) CloseDialog();
  // OnGUI draws nothing once the base menu is hidden, so without this the dialog would stay marked
  // open unseen.
  if (nicknameOpen && !ShouldShowBase()) CloseDialog();
}

void ZQExplorationMenuEntry::OnGUI() {
  if (!ShouldShowBase()) return;
  if (nicknameOpen) {
    switch (ZQPlazaNicknameDialog::DrawDialog(nicknameDraft, FieldName, GuiDepth, connecting)) {
      case ZQPlazaNicknameDialog::DialogPress::Play: PlayExploration(); break;
      case ZQPlazaNicknameDialog::DialogPress::Close: CloseDialog(); break;
      case ZQPlazaNicknameDialog::DialogPress::None: break;
    }
    return;
  }
  GUI::SetDepth(GuiDepth);
  ZQRecoveredUiTheme::Ensure();
  eng::GUIStyle style = ZQRecoveredUiTheme::ButtonStyle();
  style.alignment = eng::TextAnchor::MiddleCenter;
  style.fontStyle = eng::FontStyle::Bold;
  style.wordWrap = false;
  style.fontSize = ZQMainMenuMultiplayerStack::FontSize();
  const bool wasEnabled = GUI::enabled();
  GUI::SetEnabled(wasEnabled && !connecting);
  if (GUI::Button(ButtonRect(), LabelText(ZQExplorationPopulationProbe::DisplayPlayerCount), style)) OpenDialog();
  // The enabled state is global to the GUI, so the earlier value is put back for whatever is drawn
  // next.
  GUI::SetEnabled(wasEnabled);
}
