/*
 * Takes the player from the menu into the shared plaza. Open creates the persistent dialog on
 * first use and fills in a draft name, OnGUI draws it through DrawDialog and acts on the press
 * that returns, and Play stores the name and starts the discovery's join routine. That routine
 * reads the name back from ZQMultiplayerState, so the name has to be stored before the join
 * starts. The dialog is reached through one static instance and keeps only a handle to the
 * discovery's object. The speech guard holds no state and reads the plaza controller's
 * arenaPrepared flag.
 */
#include "multiplayer/online/ZQPlazaEntry.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <cmath>

#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/online/ZQPlazaController.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/online/ZQExplorationPopulationProbe.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/frontend/ZQSevenSettingsRouter.h"

using S = ZQMultiplayerState;
using eng::GUI;
using eng::Rect;

ZQPlazaNicknameDialog* ZQPlazaNicknameDialog::instance = nullptr;

namespace {

// Unscaled, so the dialog's timer keeps running while the time scale is zero.
float Now() { return eng::Time::unscaledTime(); }

bool ActiveSceneIs(const char* name) {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s && eng::EqualsIgnoreCase(s->name(), name);
}

// English comes first here and Korean second, while the L4 calls below take Korean first.
std::string L(const char* en, const char* ko) { return ZQMultiplayerExtensions::L(en, ko); }

}  // namespace

// ---------------------------------------------------------------------------
// Discovery

void ZQPlazaDiscovery::JoinOrHostLocal() {
  if (joining) return;
  StartRoutine(JoinRoutine());
}

bool ZQPlazaDiscovery::JoinOrHost() {
  JoinOrHostLocal();
  // True even when a join was already running; the connection attempt itself comes at least a
  // frame later, in JoinRoutine.
  return true;
}

bool ZQPlazaDiscovery::HostOnlinePlaza(int, const std::string&) { return JoinOrHost(); }

bool ZQPlazaDiscovery::JoinOnlinePlaza(const std::string&, int, const std::string&) { return JoinOrHost(); }

int ZQPlazaDiscovery::DisplayPlayerCount() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // The remote count leaves out the local player, so three remote players show as 4.
  if (S::IsPlaza() && rt && rt->IsRunning()) return rt->RemotePlayerCount() + 1;
  return std::max(0, ZQExplorationPopulationProbe::DisplayPlazaPlayerCount);
}

// The joining flag spans the whole routine, including the frame it waits, and is cleared on both
// ways out; left set, it would make JoinOrHostLocal ignore every later request.
eng::Routine ZQPlazaDiscovery::JoinRoutine() {
  joining = true;
  if (!ZQMultiplayerRuntime::Instance) {
    joining = false;
    co_return;
  }
  S::Status = L("Connecting to the shared Plaza…", "공용 광장에 접속 중…");
  // Gives the status text a frame to be seen before the connection is attempted.
  co_await eng::NextFrame();
  S::SelectPlaza();
  // Fetched again because the runtime may have gone away during the wait; a missing one is
  // reported like a failed start.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->StartDedicatedPlazaClient(S::PlazaServerHost(), S::RelayPort(), S::PlayerName()))
    S::Status = L("Could not connect to the Plaza server.", "광장 서버에 접속하지 못했어.");
  joining = false;
}

// ---------------------------------------------------------------------------
// Nickname dialog

std::string ZQPlazaNicknameDialog::NormalizeNickname(const std::string& value) {
  std::string v = eng::Trim(value);
  // A draft of spaces only is already empty after the trim, so it takes the device name as well.
  if (v.empty()) v = eng::Trim(S::DefaultDeviceName());
  if (v.empty()) v = "Player";
  return eng::TruncateUtf16(v, MaxNameLength);
}

std::string ZQPlazaNicknameDialog::TitleText() {
  return ZQPortLocaleV106::L4("닉네임 설정", "Nickname Settings", "昵称设置", "ニックネーム設定");
}

std::string ZQPlazaNicknameDialog::PlayText() { return ZQPortLocaleV106::L4("플레이", "PLAY", "开始", "プレイ"); }

void ZQPlazaNicknameDialog::Open(ZQPlazaDiscovery* d) {
  if (!instance) {
    eng::GameObject* go = eng::GameObject::Create(ObjectName);
    eng::Engine::current().DontDestroyOnLoad(go);
    go->AddComponent<ZQPlazaNicknameDialog>();
  }
  // Everything below relies on Awake having set instance for a newly created object.
  if (!d || !instance) return;
  instance->discovery = d->gameObject();
  instance->nicknameDraft = NormalizeNickname(S::PlayerName());
  instance->open = true;
  instance->connecting = false;
  GUI::FocusControl("");
}

bool ZQPlazaNicknameDialog::IsOpen() { return instance && instance->open; }

void ZQPlazaNicknameDialog::Close() {
  if (!instance) return;
  instance->open = false;
  instance->connecting = false;
  GUI::FocusControl("");
}

void ZQPlazaNicknameDialog::Awake() {
  // A second dialog removes its whole object and registers nothing, so the first one keeps the
  // modal entry.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Stacking::AddModal({ObjectName, ScreenLayers::kNameDialog, [] { return IsOpen(); }, this, {}});
  // Awake can run again for a later dialog object, but the reset callback must be registered only
  // once.
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQPlazaNicknameDialog", [] { instance = nullptr; });
  }
}

void ZQPlazaNicknameDialog::OnDestroy() {
  // A rejected duplicate also ends up here and must not take away the modal entry of the live
  // dialog.
  if (instance != this) return;
  eng::Stacking::Remove(ObjectName);
  instance = nullptr;
}

void ZQPlazaNicknameDialog::Play() {
  // The handle is resolved at the moment of the press, so a discovery destroyed while the dialog
  // stood open makes Play do nothing.
  eng::GameObject* go = discovery.get();
  ZQPlazaDiscovery* d = go ? go->GetComponent<ZQPlazaDiscovery>() : nullptr;
  if (connecting || !d) return;
  S::SetPlayerName(NormalizeNickname(nicknameDraft));
  // Read back so that the draft shows the name as the state holds it.
  nicknameDraft = S::PlayerName();
  connecting = true;
  open = false;
  reenableAt = Now() + ReenableSeconds;
  GUI::FocusControl("");
  d->JoinOrHostLocal();
}

void ZQPlazaNicknameDialog::Update() {
  if (!open) return;
  if (connecting && Now() >= reenableAt) connecting = false;
  // The dialog belongs to the PreGen scene and gives way to the settings pages, so it closes
  // itself when either condition changes beneath it.
  if (ZQInput::GetKeyDown(eng::KeyCode::Escape, this) || !ActiveSceneIs("PreGen") ||
      ZQSevenSettingsRouter::AllowNativeSettings || ZQSevenSettingsRouter::IsSettingsOpen())
    Close();
}

// Sizes scale with screen height around 1080. On a 1920x1080 screen with a full safe area, d is 1
// and the box is 620x330 at (650, 375). At height 720, d is held at 0.7, so the height comes to
// 231 and is raised to 280; the 0.72 cap is not applied to a raised height.
Rect ZQPlazaNicknameDialog::BoxRect() {
  const float sh = static_cast<float>(eng::Screen::height());
  const float d = std::clamp(sh / 1080.0f, 0.7f, 1.65f);
  const Rect safe = eng::Screen::safeArea();
  float w = 620 * d, h = 330 * d;
  w = w < 430 ? 430 : std::min(w, 0.9f * safe.width);
  h = h < 280 ? 280 : std::min(h, 0.72f * safe.height);
  // The safe area is measured from the bottom; GUI coordinates from the top.
  const float safeTop = sh - (safe.y + safe.height);
  return {safe.x + (safe.width - w) * 0.5f, safeTop + (safe.height - h) * 0.5f, w, h};
}

void ZQPlazaNicknameDialog::OnGUI() {
  if (!open) return;
  switch (DrawDialog(nicknameDraft, FieldName, GuiDepth, connecting)) {
    case DialogPress::Play: Play(); break;
    case DialogPress::Close: Close(); break;
    case DialogPress::None: break;
  }
}

// Edits draft in place and only reports the press, leaving the caller to act once drawing is done.
// Both callers of the layout therefore keep their own draft, control name and connecting flag.
ZQPlazaNicknameDialog::DialogPress ZQPlazaNicknameDialog::DrawDialog(std::string& draft, const char* fieldName,
                                                                     int depth, bool connecting) {
  GUI::SetDepth(depth);
  ZQRecoveredUiTheme::Ensure();
  const eng::GUISkin& skin = *GUI::skin();
  const float sh = static_cast<float>(eng::Screen::height());
  const float d = std::clamp(sh / 1080.0f, 0.7f, 1.65f);
  const Rect box = BoxRect();
  // A press outside the box reaches nothing behind the dialog.
  if (const eng::Event* ev = eng::Event::current();
      ev && ev->type == eng::EventType::MouseDown && !box.Contains(ev->mousePosition))
    eng::Event::current()->Use();
  const eng::Color prev = GUI::color();
  GUI::DrawTexture({0, 0, static_cast<float>(eng::Screen::width()), sh}, eng::Texture::White(),
                   eng::ScaleMode::StretchToFill, true, 0, eng::Color(0, 0, 0, 0.62f));
  GUI::SetColor(prev);
  eng::GUIStyle boxStyle = ZQRecoveredUiTheme::BoxStyle();
  eng::GUIStyle buttonStyle = ZQRecoveredUiTheme::ButtonStyle();
  eng::GUIStyle titleStyle = skin.label;
  titleStyle.alignment = eng::TextAnchor::MiddleCenter;
  titleStyle.fontStyle = eng::FontStyle::Bold;
  titleStyle.fontSize = static_cast<int>(std::lround(std::clamp(32 * d, 25.0f, 46.0f)));
  buttonStyle.alignment = eng::TextAnchor::MiddleCenter;
  buttonStyle.fontStyle = eng::FontStyle::Bold;
  buttonStyle.fontSize = static_cast<int>(std::lround(std::clamp(26 * d, 21.0f, 38.0f)));
  eng::GUIStyle fieldStyle = skin.textField;
  fieldStyle.alignment = eng::TextAnchor::MiddleLeft;
  fieldStyle.wordWrap = false;
  fieldStyle.fontSize = static_cast<int>(std::lround(std::clamp(27 * d, 22.0f, 40.0f)));
  GUI::Box(box, "", boxStyle);
  GUI::Label({box.x + 0.07f * box.width, box.y + 0.08f * box.height, 0.86f * box.width, 0.18f * box.height},
             TitleText(), titleStyle);
  // Names the next control drawn, so nothing may come between this call and the text field.
  GUI::SetNextControlName(fieldName);
  const float fieldH = std::clamp(72 * d, 60.0f, 92.0f);
  draft = GUI::TextField({box.x + 0.1f * box.width, box.y + 0.37f * box.height, 0.8f * box.width, fieldH},
                         draft, static_cast<int>(MaxNameLength), fieldStyle);
  const float bh = std::clamp(70 * d, 60.0f, 92.0f);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. In a box 324 wide, 0.42 of the width is about 136, so both bounds become 180.
  const float playW = std::clamp(220 * d, 180.0f, std::max(180.0f, 0.42f * box.width));
  const float gap = std::clamp(20 * d, 14.0f, 32.0f);
  const float closeW = std::clamp(110 * d, 92.0f, std::max(92.0f, 0.23f * box.width));
  // Centres the two buttons as one group: at d = 1 they take 220 + 20 + 110 = 350 of 620, which
  // leaves 135 on each side.
  const float left = box.x + (box.width - (playW + gap + closeW)) * 0.5f;
  const float top = box.y + 0.7f * box.height;
  const bool wasEnabled = GUI::enabled();
  // Combined with the caller's state so that a disabled GUI stays disabled. The state is put back
  // before X is drawn, which keeps closing possible while connecting.
  GUI::SetEnabled(wasEnabled && !connecting);
  DialogPress press = DialogPress::None;
  if (GUI::Button({left, top, playW, bh}, PlayText(), buttonStyle)) press = DialogPress::Play;
  GUI::SetEnabled(wasEnabled);
  if (GUI::Button({left + playW + gap, top, closeW, bh}, "X", buttonStyle)) press = DialogPress::Close;
  return press;
}

// ---------------------------------------------------------------------------
// Speech guard

bool ZQPlazaEntrySpeechGuard::ShouldSuppress() {
  if (!S::IsPlaza() || !ActiveSceneIs("SampleScene")) return false;
  ZQPlazaController* c = ZQPlazaController::instance;
  // A controller that does not exist yet counts as unprepared, so speech is also held back before
  // its Awake.
  return !c || !c->arenaPrepared;
}
