/*
 * Tells the player when a multiplayer session is in trouble and offers a way out. Each Update
 * feeds the runtime's state to Judge and stores the verdict in shown, which then decides the text,
 * the layout and whether the panel is modal. Passing trouble gives a banner without a choice to
 * make; a refusal or an ended session gives a centred panel. The flags sessionSeen and dismissed
 * keep the notice quiet before any session and after the player has chosen, until another session
 * runs.
 */
#include "multiplayer/online/ZQSessionTroubleNotice.h"

#include <algorithm>

#include "additions/ZQExitBehavior.h"
#include "core/Locale.h"
#include "core/ScreenLayers.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Stacking.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using eng::Color;
using eng::GUI;
using eng::Rect;
using PL = ZQPortLocaleV106;
using Trouble = ZQSessionTroubleNotice::Trouble;

ZQSessionTroubleNotice* ZQSessionTroubleNotice::instance = nullptr;

namespace {

// Korean comes first here, English second.
std::string L(const std::string& ko, const std::string& en) { return PL::L(ko, en); }

std::string ActiveScene() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

// The scene alone is not enough: the world must also exist, so a layer still without one does not
// count as a run.
bool InRun() {
  WorldGeneration* w = WorldGeneration::world;
  return eng::EqualsIgnoreCase(ActiveScene(), "SampleScene") && w && w->worldExists();
}

// Falls back in order from the loaded locale to the language runtime and then to the stored
// preference, with EN as the last resort. EnsureStyles picks the font by this code.
std::string LanguageCode() {
  if (!Locale::CurrentLangName().empty()) return Locale::CurrentLangName();
  std::string code = ZQLanguageRuntime::CurrentCode();
  return code.empty() ? ZQPrefs::GetString("locale", "EN") : code;
}

eng::Vector2 ScreenSize() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

}  // namespace

// The order of the tests matters. A refusal is checked first because it must be reported whether
// or not the runtime still runs, and it counts only until the client is welcomed. Next come the
// states of a running client, and last the error a stopped session left behind.
Trouble ZQSessionTroubleNotice::Judge(const ZQMultiplayerRuntime* rt, float now, float connectingSince,
                                      bool sessionSeen) {
  if (!rt || !sessionSeen) return Trouble::None;
  if (!rt->serverRefusal.empty() && !rt->clientWelcomed)
    return rt->serverRefusedKey ? Trouble::KeyRefused : Trouble::Refused;
  if (rt->IsRunning() && !rt->IsHost()) {
    // Tested before clientWelcomed, so a migration reads as a lost link and not as a server that
    // never answered.
    if (rt->MigrationInProgress()) return Trouble::LinkLost;
    if (rt->clientWelcomed) {
      // The silence is in milliseconds and the limit in seconds, hence the factor 1000. A negative
      // silence counts as lost too.
      const int64_t silence = rt->ServerSilenceMs();
      return rt->IsRelayReconnecting() || silence < 0 || silence >= static_cast<int64_t>(SilenceSeconds * 1000)
                 ? Trouble::LinkLost
                 : Trouble::None;
    }
    // A negative connectingSince means no attempt is being timed. For an attempt begun at 40,
    // NoAnswer starts at 40 + NoAnswerSeconds.
    return connectingSince >= 0 && now - connectingSince >= NoAnswerSeconds ? Trouble::NoAnswer : Trouble::None;
  }
  if (rt->IsRunning() || rt->MigrationInProgress()) return Trouble::None;
  // A session that stopped without leaving an error text ended normally as far as the player is
  // concerned, so nothing is shown.
  return eng::Trim(S::LastError).empty() ? Trouble::None : Trouble::Ended;
}

std::string ZQSessionTroubleNotice::Title(Trouble t) {
  switch (t) {
    case Trouble::NoAnswer: return L("응답 없음", "No answer");
    case Trouble::LinkLost: return L("연결이 끊겼어", "Connection lost");
    case Trouble::Refused:
    case Trouble::KeyRefused: return L("참가가 거절됐어", "Not let in");
    case Trouble::Ended: return L("멀티플레이 종료", "Multiplayer ended");
    case Trouble::None: break;
  }
  return {};
}

std::string ZQSessionTroubleNotice::Body(Trouble t) {
  switch (t) {
    case Trouble::NoAnswer:
      return L("서버가 아직 응답하지 않아. 계속 시도하는 중…", "The server has not answered yet. Still trying…");
    case Trouble::LinkLost:
      return L("다른 플레이어들과의 연결이 끊겼어. 다시 연결하는 중…",
               "The link to the other players was lost. Trying to reconnect…");
    case Trouble::Refused:
      return L("서버가 참가를 거절했어. 방이 가득 찼을 수 있어.",
               "The server refused to let you in. The room may be full.");
    case Trouble::KeyRefused: return ZQMultiplayerRuntime::KeyRefusedText();
    case Trouble::Ended:
      return L("연결이 끊겨 멀티플레이 세션이 끝났어.", "The multiplayer session ended because the link was lost.");
    case Trouble::None: break;
  }
  return {};
}

std::string ZQSessionTroubleNotice::BackToMenuText() { return L("메뉴로 돌아가기", "Back to menu"); }
std::string ZQSessionTroubleNotice::KeepPlayingText() { return L("혼자 계속하기", "Keep playing alone"); }

// False when there is no runtime, which lets Update use the runtime pointer without a null check
// of its own.
bool ZQSessionTroubleNotice::OnRuntimeObject() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->gameObject() == gameObject();
}

void ZQSessionTroubleNotice::Awake() {
  if (!instance) instance = this;
  // Over every menu and panel: a menu's retained surface would hide it otherwise. A
  // refusal is modal there too (nothing beneath takes input until the player chooses);
  // an ended session leaves the page beneath usable, which tells why and joins again.
  eng::Stacking::SetLayer(this, ScreenLayers::kSessionNotice);
  eng::Stacking::AddModal({kModalName, ScreenLayers::kSessionNotice,
                           [this] { return instance == this && (shown == Trouble::Refused || shown == Trouble::KeyRefused); },
                           this, {}});
  // Answers whether the notice covers a screen point. It goes through the static instance and
  // captures nothing; a modal panel covers every point, a banner only its own rectangle.
  ZQGameplayUiInputGuard::overlays.sessionNotice = [](eng::Vector2 p) {
    if (!instance || !instance->Visible()) return false;
    if (instance->Modal()) return true;
    // Screen points count from the bottom, the panel's rectangle from the top.
    return instance->PanelRect().Contains({p.x, ScreenSize().y - p.y});
  };
}

void ZQSessionTroubleNotice::OnDestroy() {
  // Only the registered instance may take these down; another copy being destroyed would otherwise
  // cut off the live one.
  if (instance == this) eng::Stacking::Remove(kModalName);
  if (instance == this) {
    instance = nullptr;
    ZQGameplayUiInputGuard::overlays.sessionNotice = nullptr;
  }
}

void ZQSessionTroubleNotice::Update() {
  if (!OnRuntimeObject()) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  const float now = eng::Time::unscaledTime();
  const bool connecting = rt->IsRunning() && !rt->IsHost() && !rt->clientWelcomed;
  // Reset whenever no attempt is pending, so each new attempt gets the full waiting time.
  if (!connecting) connectingSince = -1;
  else if (connectingSince < 0) connectingSince = now;
  if (rt->IsRunning() || rt->MigrationInProgress()) {
    // The first frame of a new session lifts an earlier dismissal. Later frames leave it alone, or
    // a dismissed notice would come back at once.
    if (!sessionSeen) dismissed = false;
    sessionSeen = true;
  }
  Trouble t = dismissed ? Trouble::None : Judge(rt, now, connectingSince, sessionSeen);
  // Logged only when the verdict changes, not on every frame the trouble lasts.
  if (t != shown && t != Trouble::None)
    eng::Log::Warning("[ZQ Multiplayer] told the player: " + Title(t) + " (" + S::LastError + ")");
  // Must be stored before the Escape test, because Modal and CanKeepPlaying read it.
  shown = t;
  if (Modal() && CanKeepPlaying() && ZQInput::GetKeyDown(eng::KeyCode::Escape, this)) KeepPlaying();
}

// Covers the states in which the session no longer tries by itself. This is wider than the
// stacking entry made in Awake, which leaves out Ended.
bool ZQSessionTroubleNotice::Modal() const {
  return shown == Trouble::Ended || shown == Trouble::Refused || shown == Trouble::KeyRefused;
}

// Outside a run there is nothing to continue alone, so only the menu button is offered and Escape
// does nothing here.
bool ZQSessionTroubleNotice::CanKeepPlaying() const {
  return Modal() && InRun();
}

void ZQSessionTroubleNotice::KeepPlaying() {
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) {
    // A refusal text left in place would be the first thing Judge reports the next time a session
    // is seen.
    rt->serverRefusal.clear();
    rt->serverRefusedKey = false;
    if (rt->IsRunning()) rt->Shutdown();
  }
  dismissed = true;
  // With this false, Judge returns None before it reads LastError, so the old error can stay
  // without bringing the notice back.
  sessionSeen = false;
  shown = Trouble::None;
}

void ZQSessionTroubleNotice::BackToMenu() {
  // Read before Shutdown, so the choice between leaving a run and simply loading the menu rests on
  // the state at the press.
  const bool inRun = InRun();
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (rt) {
    rt->serverRefusal.clear();
    rt->serverRefusedKey = false;
    rt->Shutdown();
  }
  S::LastError.clear();
  dismissed = true;
  sessionSeen = false;
  shown = Trouble::None;
  if (inRun) {
    // Kept as the console's save-and-quit keeps it: the stored index names the
    // layer before, so continuing makes this one again.
    WorldGeneration* w = WorldGeneration::world;
    const int depth = w->biomeDepth;
    // In layer 3 the save is written with depth 2. If saving throws, 3 is restored and the player
    // stays in the run, by then without the session and with the notice dismissed. Beyond depth 8
    // no save is made and leaving goes on.
    if (depth <= 8) {
      w->biomeDepth = depth - 1;
      try {
        SaveSystem::SaveGame();
      } catch (const std::exception& e) {
        w->biomeDepth = depth;
        eng::Log::Warning(std::string("[ZQ Multiplayer] the run could not be saved on leaving: ") + e.what());
        return;  // the run goes on here rather than being lost
      }
    }
    // True means the exit has been taken care of; otherwise the menu is loaded below.
    if (ZQExitBehavior::LeaveSettledRun()) return;
  }
  S::SelectSingleplayer();
  // The time scale outlives a scene change, so a paused or slowed run would carry its speed into
  // the menu.
  eng::Time::SetTimeScale(1);
  if (!eng::EqualsIgnoreCase(ActiveScene(), ZQExitBehavior::kMenuScene))
    eng::Engine::current().LoadScene(ZQExitBehavior::kMenuScene);
}

// At 1920x1080 the banner is 760x150 at (580, 12) and the modal panel 620x300 at (650, 390).
// Smaller screens use the fractions instead of the fixed sizes.
Rect ZQSessionTroubleNotice::PanelRect() const {
  const eng::Vector2 s = ScreenSize();
  // While the session still tries, a banner at the top leaves the game playable.
  if (!Modal()) {
    const float w = std::min(0.9f * s.x, 760.0f), h = std::min(0.3f * s.y, 150.0f);
    return Rect((s.x - w) / 2, std::min(12.0f, 0.02f * s.y), w, h);
  }
  const float w = std::min(0.86f * s.x, 620.0f), h = std::min(0.7f * s.y, 300.0f);
  return Rect((s.x - w) / 2, (s.y - h) / 2, w, h);
}

// In a 620x300 modal panel the button is 56 high. Alone it is 372 wide and centred; beside the
// second button each gets (620 - 48) / 2 = 286.
Rect ZQSessionTroubleNotice::BackButtonRect() const {
  const Rect p = PanelRect();
  const float gap = Modal() ? 16 : 10, bh = std::min(56.0f, p.height * (Modal() ? 0.2f : 0.3f));
  if (!CanKeepPlaying()) return Rect(p.x + p.width * 0.2f, p.y + p.height - bh - gap, p.width * 0.6f, bh);
  return Rect(p.x + gap, p.y + p.height - bh - gap, (p.width - 3 * gap) / 2, bh);
}

// Drawn only when CanKeepPlaying holds, which implies Modal, so the fixed 16 matches the gap used
// for the back button.
Rect ZQSessionTroubleNotice::KeepButtonRect() const {
  const Rect b = BackButtonRect();
  return Rect(b.x + b.width + 16, b.y, b.width, b.height);
}

// Runs inside OnGUI because it reads the GUI skin. The styles are built once, with title_ as the
// marker, and keep the sizes and font of that first draw. At height 1080 the title wants 36 and is
// held at 32; at 720 it gets 24 and the body text 16.
void ZQSessionTroubleNotice::EnsureStyles() {
  if (title_) return;
  const float H = ScreenSize().y;
  eng::GUIStyle base = GUI::skin()->label;
  base.font = ZQKoreanFontBootstrap::GetLegacyFontForLocale(LanguageCode());
  base.normal.textColor = Color::white();
  base.wordWrap = true;
  base.alignment = eng::TextAnchor::MiddleCenter;
  auto size = [&](float v, float lo, float hi) { return static_cast<int>(eng::RoundHalfEvenF(std::clamp(v, lo, hi))); };
  eng::GUIStyle t = base;
  t.fontStyle = eng::FontStyle::Bold;
  t.fontSize = size(H / 30, 18, 32);
  title_ = t;
  eng::GUIStyle b = base;
  b.fontSize = size(H / 46, 13, 22);
  body_ = b;
  eng::GUIStyle btn = GUI::skin()->button;
  btn.font = base.font;
  btn.wordWrap = true;
  btn.fontSize = size(H / 46, 13, 22);
  button_ = btn;
}

void ZQSessionTroubleNotice::OnGUI() {
  if (!OnRuntimeObject() || !Visible()) return;
  EnsureStyles();
  GUI::SetDepth(GuiDepth);
  const eng::Vector2 s = ScreenSize();
  // A modal panel's veil takes the whole screen: nothing beneath is reached while it stands.
  if (Modal())
    GUI::DrawTexture({0, 0, s.x, s.y}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                     Color(0, 0, 0, 0.55f));
  const Rect p = PanelRect();
  GUI::DrawTexture(p, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, Color(0.1f, 0.11f, 0.16f, 0.95f));
  const Rect back = BackButtonRect();
  const float titleH = (Modal() ? 0.26f : 0.24f) * p.height, top = p.y + (Modal() ? 12 : 6);
  GUI::Label(Rect(p.x + 16, top, p.width - 32, titleH), Title(shown), *title_);
  // The body fills what lies between title and button: in a 300 high modal panel the title ends at
  // 90 and the button starts at 228, leaving 134 after the margin of 4.
  GUI::Label(Rect(p.x + 24, top + titleH, p.width - 48, back.y - top - titleH - 4), Body(shown), *body_);
  // The else matters: BackToMenu resets the notice's state, so the second button is not looked at
  // in the same pass.
  if (GUI::Button(back, BackToMenuText(), *button_)) BackToMenu();
  else if (CanKeepPlaying() && GUI::Button(KeepButtonRect(), KeepPlayingText(), *button_)) KeepPlaying();
}
