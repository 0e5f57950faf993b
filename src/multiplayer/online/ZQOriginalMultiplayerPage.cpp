/*
 * Draws the multiplayer page in immediate mode and acts on its buttons in the same pass.
 * DrawModern must run Layout first, since MR, Sc and FontPx read the scale and origin it stores,
 * and then EnsureStyles, since the text helpers use the stored styles without a check. One shared
 * State holds the typed names, timers, scroll position and merged room list. The button actions
 * settle the names, pass them to the session state and only then start a host or a client.
 */
#include "multiplayer/online/ZQOriginalMultiplayerPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "multiplayer/online/ZQRoundedRect.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/relay/ZQInternetP2P.h"
#include "multiplayer/session/relay/ZQInternetRoomBrowser.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "multiplayer/session/relay/ZQNetworkPrivacy.h"
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;
using eng::Color;
using eng::GUI;
using eng::Rect;
using Page = ZQOriginalMultiplayerPage;

namespace {

// Real time, so notices, cooldowns and refreshes run on when game time is stopped.
float Now() { return eng::Time::realtimeSinceStartup(); }
Color Gray(float g) { return {g, g, g, 1}; }
// A plain mix of all four channels; t is not clamped, so callers must stay between 0 and 1.
Color Toward(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Text does not shrink below 9: size 13 at scale 0.5 is 6.5, rounds to 6 and is raised to 9.
int FontPx(float n) { return std::max(9, static_cast<int>(eng::RoundHalfEvenF(n * Page::state().viewScale))); }
float Sc(float v) { return v * Page::state().viewScale; }

// Replacing the whole State also clears initialized, so the next draw reads the stored names
// again.
struct Registered {
  Registered() {
    eng::Statics::RegisterReset("ZQOriginalMultiplayerPage", [] { Page::state() = Page::State{}; });
  }
};

}  // namespace

Page::State& Page::state() {
  static State s;
  // Registered on the first call of state(), so the reset hook exists as soon as there is a state
  // to reset.
  static Registered once;
  return s;
}

std::string Page::ML(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja) {
  return ZQPortLocaleV106::L4(ko, en, zh, ja);
}

// Turns design units into screen pixels. With scale 1.5 and origin (240, 0), the rectangle (50,
// 48, 830, 592) becomes (315, 72, 1245, 888).
Rect Page::MR(float x, float y, float w, float h) {
  const State& st = state();
  return {st.viewOrigin.x + st.viewScale * x, st.viewOrigin.y + st.viewScale * y, st.viewScale * w, st.viewScale * h};
}

// ---------------------------------------------------------------------------
// Actions

std::string Page::NormalizePlayer() {
  State& st = state();
  // A blank name falls back to the device's. The cut at 24 UTF-16 units matches the input field's
  // limit, and writing the result back makes the field show the name really used.
  std::string v = eng::Trim(st.playerName).empty() ? S::DefaultDeviceName() : eng::Trim(st.playerName);
  v = eng::TruncateUtf16(v, 24);
  st.playerName = v;
  return v;
}

bool Page::CreateEnabled() {
  // Without a P2P object creating stays allowed, because StartInternetHost then goes through the
  // runtime.
  return ZQMultiplayerRuntime::Instance && (!ZQInternetP2P::Instance || !ZQInternetP2P::Instance->IsBusy());
}

void Page::Notice(const std::string& text) {
  // A new notice replaces the current one and starts its time again; NoticeLine compares against
  // this end time.
  state().modernNotice = text;
  state().noticeUntil = Now() + NoticeSeconds;
}

void Page::StartInternetHost() {
  std::string room = eng::Trim(state().roomName);
  if (room.empty()) room = S::DefaultRoomName;
  const std::string player = NormalizePlayer();
  // Both names are stored before the host starts, with the same trimmed values that are passed on.
  S::SetRoomName(room);
  S::SetPlayerName(player);
  // The P2P object goes first; the runtime's dedicated room client is used only when there is
  // none.
  if (ZQInternetP2P* p2p = ZQInternetP2P::Instance) p2p->HostRoom(room, player);
  else if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->StartDedicatedInternetRoomClient(room, player);
  Notice(ML("인터넷 방을 여는 중…", "Opening Internet room…", "正在开启互联网房间…", "インターネットルームを開いています…"));
}

void Page::StartLanHost() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Leaves before any name or session state is touched.
  if (!rt) return;
  const std::string player = NormalizePlayer();
  std::string room = eng::Trim(state().roomName);
  if (room.empty()) room = "LAN Room";
  S::SetPlayerName(player);
  S::SetRoomName(room);
  // Internet state from an earlier room is cleared and multiplayer selected before the LAN host
  // starts, so the new session does not begin with the old room's data.
  if (ZQInternetP2P::Instance) ZQInternetP2P::Instance->ClearInternetState();
  S::SelectMultiplayer();
  rt->StartHost(LanPort, player);
  Notice(ML("LAN 방을 여는 중…", "Opening LAN room…", "正在开启局域网房间…", "LANルームを開いています…"));
}

void Page::StartLanClient(const std::string& address, int port) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  // Same order as StartLanHost, but the stored room name is left alone, since the room belongs to
  // the host being joined.
  const std::string player = NormalizePlayer();
  S::SetPlayerName(player);
  if (ZQInternetP2P::Instance) ZQInternetP2P::Instance->ClearInternetState();
  S::SelectMultiplayer();
  rt->StartClient(address, port, player);
}

void Page::Disconnect() {
  // The session is shut down before its internet state is cleared.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->Shutdown();
  if (ZQInternetP2P::Instance) ZQInternetP2P::Instance->ClearInternetState();
  Notice(ML("연결 해제됨", "Disconnected", "已断开连接", "切断しました"));
}

void Page::RefreshNow() {
  if (ZQInternetRoomBrowser* b = ZQInternetRoomBrowser::Instance) b->Refresh();
  ZQLanCrossplayBridge::ForceRefresh();
  if (ZQLanDiscovery* lan = ZQLanDiscovery::Instance) lan->RefreshNow();
  // Puts the automatic refresh a full interval off, so it does not follow right behind the manual
  // one.
  state().nextRefresh = Now() + RefreshSeconds;
}

void Page::JoinRoom(const ModernRoom& room) {
  // Takes the keyboard focus away from the name fields before the page is left.
  GUI::FocusControl("");
  if (room.IsLan()) {
    StartLanClient(room.lan->Address, room.lan->Port);
  } else if (room.internet) {
    if (ZQInternetRoomBrowser* b = ZQInternetRoomBrowser::Instance) {
      // The name is settled and stored first, then read back for the join, so both places hold the
      // same one.
      S::SetPlayerName(NormalizePlayer());
      b->Join(room.internet->Name, S::PlayerName());
    }
  }
  // Blocks the Join buttons of all rows for a moment, so a double press does not start a second
  // join.
  state().suppressJoinUntil = Now() + JoinCooldown;
}

ZQInternetRoomBrowser* Page::EnsureBrowser() {
  if (ZQInternetRoomBrowser::Instance) return ZQInternetRoomBrowser::Instance;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return nullptr;
  // A browser may sit on the runtime's object before Instance is set, so it is looked for before
  // one is added; otherwise there could be two. The result is null only without a runtime.
  ZQInternetRoomBrowser* b = rt->gameObject()->GetComponent<ZQInternetRoomBrowser>();
  if (!b) b = rt->gameObject()->AddComponent<ZQInternetRoomBrowser>();
  return b;
}

bool Page::IsBrowserError(const std::string& status) {
  if (eng::Trim(status).empty()) return false;
  const std::string low = eng::ToLower(status);
  // The browser's failure texts in every language the menus speak.
  for (const char* w : {"실패", "못했습니다", "오류", "failed", "could not", "error", "失败", "无法", "错误", "失敗",
                        "エラー", "ませんでした", "no se pudieron", "falló"})
    if (low.find(w) != std::string::npos) return true;
  return false;
}

std::string Page::NoticeLine() {
  const State& st = state();
  // The first match wins: a notice still running hides a missing runtime, which hides the last
  // error, and the legend for the room tags comes last.
  if (!st.modernNotice.empty() && Now() < st.noticeUntil) return st.modernNotice;
  if (!ZQMultiplayerRuntime::Instance)
    return ML("멀티플레이 준비 중…", "Preparing multiplayer…", "正在准备多人游戏…", "マルチプレイを準備しています…");
  // The session writes its failures in one language; the page shows them in the player's.
  if (!eng::Trim(S::LastError).empty())
    return ZQStatusTranslator::Localize(ZQNetworkPrivacy::SanitizeForDisplay(S::LastError));
  return ML("INT · 인터넷   LAN · 로컬 네트워크", "INT · Internet   LAN · Local network", "INT · 互联网   LAN · 局域网",
            "INT · インターネット   LAN · ローカルネットワーク");
}

std::string Page::EmptyListText() {
  ZQInternetRoomBrowser* b = ZQInternetRoomBrowser::Instance;
  if (!b) return ML("방 목록 준비 중…", "Preparing room list…", "正在准备房间列表…", "ルーム一覧を準備しています…");
  // Tested before the error, so the failure text of the last query gives way while a new one runs.
  if (b->IsRefreshing()) return ML("방을 찾는 중…", "Finding rooms…", "正在查找房间…", "ルームを検索しています…");
  if (IsBrowserError(b->Status())) return b->Status();
  return ML("방을 찾지 못했습니다.\n방을 만들거나 새로고침하세요.", "No rooms found.\nCreate a room or refresh.",
            "未找到房间。\n请创建房间或刷新。", "ルームが見つかりません。\nルームを作成するか更新してください。");
}

void Page::RebuildRooms() {
  State& st = state();
  st.modernRooms.clear();
  // Internet rooms without a name are left out because they are joined by name; LAN rooms are
  // joined by address, so those below get a substitute name instead.
  if (ZQInternetRoomBrowser* b = ZQInternetRoomBrowser::Instance)
    for (const ZQRoomEntry& e : b->Rooms())
      if (!eng::Trim(e.Name).empty()) st.modernRooms.push_back({e.Name, e.Players, e, nullptr});
  if (ZQLanDiscovery* lan = ZQLanDiscovery::Instance)
    for (const auto& r : lan->GetRoomsSnapshot())
      st.modernRooms.push_back({eng::Trim(r->RoomName).empty() ? std::string("LAN Room") : r->RoomName, r->Players,
                                std::nullopt, r});
  // The most recent host of the LAN bridge, unless discovery lists it already.
  std::string address;
  int port = 0;
  if (ZQLanCrossplayBridge::TryGetRecentHost(address, port)) {
    bool listed = false;
    // Address and port must both match; the same address on another port is a separate room.
    for (const ModernRoom& m : st.modernRooms)
      if (m.IsLan() && m.lan->Address == address && m.lan->Port == port) listed = true;
    if (!listed) {
      auto recent = std::make_shared<ZQLanRoomInfo>();
      recent->Address = address;
      recent->Port = port;
      recent->RoomName = ZQLanCrossplayBridge::LastRoomName;
      // The bridge gives no player count here; -1 marks it as unknown and is drawn as a dash.
      st.modernRooms.push_back({eng::Trim(recent->RoomName).empty() ? std::string("LAN Room") : recent->RoomName, -1,
                                std::nullopt, recent});
    }
  }
}

// ---------------------------------------------------------------------------
// Drawing

void Page::EnsureStyles(const eng::FontPtr& font) {
  State& st = state();
  const float s = st.viewScale;
  // Rebuilds only for another font or a scale that moved by more than 0.001, as this runs on every
  // draw.
  if (st.modernLabel && st.modernFont == font && std::abs(st.styleScale - s) <= 0.001f) return;
  eng::GUIStyle label = GUI::skin()->label;
  label.font = font;
  // Room names come from other players, so markup in them is shown as plain characters.
  label.richText = false;
  label.padding = {};
  label.clipping = eng::TextClipping::Clip;
  eng::GUIStyle field = label;
  field.fontSize = std::max(12, static_cast<int>(eng::RoundHalfEvenF(21 * s)));
  field.alignment = eng::TextAnchor::MiddleLeft;
  field.wordWrap = false;
  // All four states look alike: the panel drawn by ModernInput stays visible behind the text, and
  // hovering or typing does not change the colour.
  field.normal.background = field.hover.background = field.focused.background = field.active.background = nullptr;
  field.normal.textColor = field.hover.textColor = field.focused.textColor = field.active.textColor = Color::black();
  st.modernLabel = label;
  st.modernField = field;
  st.modernFont = font;
  st.styleScale = s;
}

void Page::Text(const Rect& r, const std::string& text, float size, Color color, eng::TextAnchor anchor, bool bold,
                bool wrap) {
  // Works on a copy, so size and colour of one text do not carry over to the next. EnsureStyles
  // must have run before.
  eng::GUIStyle st = *state().modernLabel;
  st.fontSize = FontPx(size);
  st.normal.textColor = color;
  st.alignment = anchor;
  st.fontStyle = bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
  st.wordWrap = wrap;
  GUI::Label(r, text, st);
}

bool Page::ModernButton(const std::string& text, bool enabled, const Rect& r, Color color, float textSize, float radius) {
  // A button inside an already disabled group stays disabled whatever the argument says, and the
  // outer state is restored at the end.
  const bool was = GUI::enabled();
  GUI::SetEnabled(enabled && was);
  Color tint = color;
  // Without a current event the pointer is put outside the screen, so nothing lights up.
  const eng::Vector2 mouse = eng::Event::current() ? eng::Event::current()->mousePosition : eng::Vector2{-1, -1};
  if (!(enabled && was)) tint = Toward(color, outerGray, 0.65f);
  else if (r.Contains(mouse)) tint = Toward(color, Color::white(), 0.12f);
  const bool wasEnabledForDraw = GUI::enabled();
  GUI::SetEnabled(true);  // the panel itself is drawn at full strength; the tint shows the state
  ZQRoundedRect::Draw(r, tint, Sc(radius));
  // Perceived brightness of the base colour, not of the tint, so the text colour does not flip on
  // hover. A gray of 0.46 gets white text, one of 0.6 black.
  const float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
  Text(r, text, textSize, lum < 0.55f ? Color::white() : Color::black(), eng::TextAnchor::MiddleCenter, true);
  // The real state must be back before the button is tested, or a disabled button would react to
  // clicks.
  GUI::SetEnabled(wasEnabledForDraw);
  // An empty style paints nothing: the button only takes the click, over the panel drawn above.
  static const eng::GUIStyle invisible;
  const bool clicked = GUI::Button(r, eng::GUIContent::none(), invisible);
  GUI::SetEnabled(was);
  return enabled && clicked;
}

std::string Page::ModernInput(const Rect& r, const std::string& value, int maxLength, const char* name) {
  ZQRoundedRect::Draw(r, fieldGray, Sc(12));
  GUI::SetNextControlName(name);
  // The text is inset by 14 design units at both sides. The edited text is returned, and the
  // caller has to store it.
  return GUI::TextField({r.x + Sc(14), r.y, r.width - Sc(28), r.height}, value, maxLength, *state().modernField);
}

void Page::HandleTouchScroll(const Rect& list) {
  State& st = state();
  const int64_t frame = eng::Time::frameCount();
  // The GUI can be drawn several times a frame, but a touch movement may be added to the scroll
  // position only once.
  if (st.scrollFrame == frame) return;
  st.scrollFrame = frame;
  const float H = static_cast<float>(eng::Screen::height());
  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Touch t = eng::Input::GetTouch(i);
    // Touches count y from the bottom, the list rectangle from the top.
    const eng::Vector2 p{t.position.x, H - t.position.y};
    // Only a finger that goes down inside the list can drag it; the others are skipped below.
    if (t.phase == eng::TouchPhase::Began && list.Contains(p)) {
      st.scrollFinger = t.fingerId;
      st.modernTouchStart = p;
      st.modernTouchScroll = false;
    }
    if (t.fingerId != st.scrollFinger) continue;
    if (t.phase == eng::TouchPhase::Moved) {
      const float dx = p.x - st.modernTouchStart.x, dy = p.y - st.modernTouchStart.y;
      // Measured from where the finger went down, so the slight wobble of a tap does not turn into
      // a scroll.
      if (std::sqrt(dx * dx + dy * dy) > Sc(DragThreshold)) st.modernTouchScroll = true;
      if (st.modernTouchScroll) {
        // The delta is y-up: a finger moving up shows later rows.
        st.modernScroll.y += t.deltaPosition.y;
        // Renewed with every step of the drag, so lifting the finger over a Join button does not
        // join that room.
        st.suppressJoinUntil = Now() + DragJoinSuppress;
      }
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      st.scrollFinger = -1;
      st.modernTouchScroll = false;
    }
  }
}

void Page::DrawModernRooms(const Rect& R) {
  State& st = state();
  if (st.modernRooms.empty()) {
    Text({R.x + Sc(14), R.y + Sc(20), R.width - Sc(28), R.height - Sc(40)}, EmptyListText(), 17, Gray(0.75f),
         eng::TextAnchor::MiddleCenter, false, true);
    return;
  }
  const float step = Sc(108), rowH = Sc(96);
  // The gap after the last row is taken off. Five rows need 540 - 12 = 528 design units, which
  // scrolls in a list 416 high; three need 312 and fit.
  const float content = step * static_cast<float>(st.modernRooms.size()) - Sc(12);
  HandleTouchScroll(R);
  // Clamped after the touch input, which adds without limit; this also pulls the view back when
  // the list has become shorter.
  st.modernScroll.y = std::clamp(st.modernScroll.y, 0.0f, std::max(0.0f, content - R.height));
  // Room for the scroll bar is kept free only when the rows do not fit.
  const float width = content > R.height ? R.width - Sc(18) : R.width;
  st.modernScroll = GUI::BeginScrollView(R, st.modernScroll, {0, 0, width, std::max(content, R.height)});
  const bool joinEnabled = Now() > st.suppressJoinUntil && ZQMultiplayerRuntime::Instance;
  const std::string playersWord = ML("명", " players", "人", "人");
  for (size_t i = 0; i < st.modernRooms.size(); ++i) {
    const ModernRoom& room = st.modernRooms[i];
    // Inside the scroll view positions count from the top of the content, not of the screen.
    const float top = step * static_cast<float>(i);
    ZQRoundedRect::Draw({0, top, width, rowH}, Gray(0.46f), Sc(19));
    Text({Sc(14), top + Sc(10), width - Sc(28), Sc(28)}, room.name, 20, Color::white(), eng::TextAnchor::MiddleLeft,
         false);
    // A negative count means unknown; 0 is shown as a real number.
    Text({Sc(14), top + Sc(49), Sc(65), Sc(28)}, (room.players < 0 ? "—" : std::to_string(room.players)) + playersWord,
         14, Color::white(), eng::TextAnchor::MiddleLeft, false);
    const Rect tag{Sc(82), top + Sc(50), Sc(48), Sc(26)};
    ZQRoundedRect::Draw(tag, room.IsLan() ? lanTag : accent, Sc(8));
    Text(tag, room.IsLan() ? "LAN" : "INT", 12, Color::white(), eng::TextAnchor::MiddleCenter, true);
    // JoinRoom gets a reference into modernRooms, so nothing it calls may rebuild the list while
    // this loop runs.
    if (ModernButton(ML("참가", "Join", "加入", "参加"), joinEnabled, {width - Sc(80) - Sc(12), top + Sc(46), Sc(80), Sc(38)},
                     accent, 18, 13))
      JoinRoom(room);
  }
  GUI::EndScrollView();
}

void Page::Layout() {
  const Rect safe = eng::Screen::safeArea();
  const float SW = static_cast<float>(eng::Screen::width()), SH = static_cast<float>(eng::Screen::height());
  Rect frame = safe;
  // An empty safe area would give a scale of 0, so the whole screen is used instead.
  if (frame.width < 1 || frame.height < 1) frame = {0, 0, SW, SH};
  // The smaller ratio makes the whole design fit; the spare space in the other direction is halved
  // to centre it.
  const float s = std::min(frame.width / DesignWidth, frame.height / DesignHeight);
  State& st = state();
  st.viewScale = s;
  // The safe area is measured from the bottom, so the gap above it is the height less its top
  // edge: 1080 rows with a safe area from 0 to 1000 put the frame 80 down.
  st.viewOrigin = {frame.x + (frame.width - DesignWidth * s) / 2,
                   (SH - (frame.height + frame.y)) + (frame.height - DesignHeight * s) / 2};
}

void Page::DrawModern(const eng::FontPtr& font, const std::function<void()>& back) {
  State& st = state();
  if (!st.initialized) {
    st.initialized = true;
    st.playerName = eng::Trim(S::PlayerName()).empty() ? S::DefaultDeviceName() : S::PlayerName();
    st.roomName = eng::Trim(S::RoomName()).empty() ? std::string(S::DefaultRoomName) : S::RoomName();
    // Due at once, so the first draw already starts a query.
    st.nextRefresh = Now();
  }
  Layout();
  EnsureStyles(font);

  ZQInternetRoomBrowser* browser = EnsureBrowser();
  if (browser) {
    browser->Pump();
    // Counted from the end of a query: a walk over silent relays outlasts 5 s, and its
    // outcome must get its time on screen before the next walk starts.
    if (browser->IsRefreshing()) st.nextRefresh = std::max(st.nextRefresh, Now() + RefreshSeconds);
    else if (Now() >= st.nextRefresh) {
      st.nextRefresh = Now() + RefreshSeconds;
      browser->Refresh();
    }
  }
  // Rebuilt once a frame, so all GUI passes of that frame lay out and draw the same rows.
  if (st.snapshotFrame != eng::Time::frameCount()) {
    st.snapshotFrame = eng::Time::frameCount();
    RebuildRooms();
  }

  const Color black = Color::black();
  ZQRoundedRect::Draw(MR(50, 48, 830, 592), outerGray, Sc(22));
  Text(MR(110, 86, 340, 46), ML("멀티플레이어", "MULTIPLAYER", "多人游戏", "マルチプレイヤー"), 32, black,
       eng::TextAnchor::MiddleCenter, true);
  Text(MR(120, 135, 320, 30),
       ML("방을 만들거나 함께 탐험하세요", "Create a room or explore together", "创建房间或一起探索",
          "ルームを作成して一緒に探検しましょう"),
       15, Gray(0.22f), eng::TextAnchor::MiddleCenter, false, true);
  Text(MR(142, 179, 284, 24), ML("플레이어 이름", "PLAYER NAME", "玩家名称", "プレイヤー名"), 13, Gray(0.26f),
       eng::TextAnchor::MiddleLeft, true);
  // A blank field is left blank while the player edits; NormalizePlayer fills it in when a session
  // is started.
  st.playerName = ModernInput(MR(140, 207, 286, 46), st.playerName, 24, "VDX.PlayerName");
  Text(MR(142, 267, 284, 24), ML("방 이름", "ROOM NAME", "房间名称", "ルーム名"), 13, Gray(0.26f),
       eng::TextAnchor::MiddleLeft, true);
  st.roomName = ModernInput(MR(140, 295, 286, 46), st.roomName, 40, "VDX.RoomName");
  const bool create = CreateEnabled();
  if (ModernButton(ML("인터넷 방 만들기", "Create Internet room", "创建互联网房间", "インターネットルームを作成"), create,
                   MR(140, 366, 286, 68), fieldGray, 21, 14))
    StartInternetHost();
  if (ModernButton(ML("LAN 방 만들기", "Create LAN room", "创建局域网房间", "LANルームを作成"), create,
                   MR(140, 448, 286, 68), fieldGray, 21, 14))
    StartLanHost();
  Text(MR(140, 532, 286, 43), NoticeLine(), 13, Gray(0.24f), eng::TextAnchor::MiddleLeft, false, true);
  // Radius 32 on a 64 by 64 square makes the button round.
  if (ModernButton("←", true, MR(69, 556, 64, 64), Gray(0.46f), 37, 32)) {
    // Releases the text field before the page is left, so it does not go on taking keys.
    GUI::FocusControl("");
    // The callback may be empty; the press then only drops the focus.
    if (back) back();
  }
  // Offered only while a session runs, as there is nothing to disconnect otherwise.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance; rt && rt->IsRunning())
    if (ModernButton(ML("연결 끊기", "Disconnect", "断开连接", "切断"), true, MR(150, 586, 276, 32), Gray(0.6f), 14, 14))
      Disconnect();

  // Drawn before its title, button and rows, since later drawing covers earlier.
  ZQRoundedRect::Draw(MR(512, 84, 332, 520), listDark, Sc(22));
  Text(MR(535, 102, 204, 44), ML("방 목록", "Room List", "房间列表", "ルーム一覧"), 29, Color::white(),
       eng::TextAnchor::MiddleLeft, true);
  if (ModernButton(ML("새로고침", "Refresh", "刷新", "更新"), true, MR(754, 108, 70, 32), Gray(0.28f), 12, 10))
    RefreshNow();
  DrawModernRooms(MR(526, 170, 304, 416));
}
