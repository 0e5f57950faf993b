/*
 * Runs the multiplayer chat panel and the bubbles over players' heads, and sorts each entered line
 * into a local tool, a host command, a console command or plain chat. Awake hands callbacks to the
 * runtime, the services and the input guard, and OnDestroy takes them back. Update moves the
 * slide, reads keys and touches, and ages the bubbles; OnGUI draws and leaves behind the
 * rectangles that touch handling reads in the next Update. It works only on the runtime's own
 * object and while multiplayer is enabled.
 */
#include "multiplayer/online/ZQCommandChatOverlay.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/ConsoleScript.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "core/ZQVuzEnvironment.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFlyController.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "additions/ZQBuilderMode.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using eng::Color;
using eng::GUI;
using eng::Rect;

ZQCommandChatOverlay* ZQCommandChatOverlay::instance = nullptr;

namespace {

float Now() { return eng::Time::realtimeSinceStartup(); }
// Fast at first and slow at the end: halfway through the slide it returns 1 - 0.125 = 0.875.
float EaseOutCubic(float p) {
  const float q = 1 - std::clamp(p, 0.0f, 1.0f);
  return 1 - q * q * q;
}
float Height() { return static_cast<float>(eng::Screen::height()); }
// The safe area in GUI coordinates (y downward).
Rect SafeGui() {
  const Rect s = eng::Screen::safeArea();
  // With a screen 1080 high, a safe area 1000 high starting at y 60 from the bottom gets its top
  // at 20.
  return {s.x, Height() - (s.height + s.y), s.width, s.height};
}

// Words that go to the host as commands, with or without the slash.
bool IsHostCommandWord(const std::string& w) {
  // Matched exactly, so the caller has to pass the word in lower case.
  static const char* kWords[] = {"kill", "heal", "revive", "give", "admin", "unadmin", "players", "help", "tp",
                                 "ping", "god", "invincible", "xp", "addxp", "spectate", "spec", "tealmark"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// The developer console is open and takes the keyboard.
bool ConsoleTyping() { return ConsoleScript::instance && ConsoleScript::instance->active; }

// The console of the scene, with its command list filled.

ConsoleScript* SceneConsole() {
  ConsoleScript* c = ConsoleScript::instance;
  if (!c) {
    // The search is a fallback for when no instance is set, and may return a console that is not
    // active.
    auto all = eng::Engine::FindObjectsOfType<ConsoleScript>(true);
    if (!all.empty()) c = all.front();
  }
  // Filled only when empty, so repeated calls do not register the commands twice.
  if (c && ConsoleScript::Commands().empty()) ConsoleScript::RegisterAllCommands();
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

void ZQCommandChatOverlay::Awake() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // A second overlay, or one outside the runtime's object, leaves before it installs any callback,
  // so the live overlay's callbacks stay untouched.
  if ((instance && instance != this) || (rt && gameObject() != rt->gameObject())) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  eng::ClaimSingleton(instance, this, false);
  // None of these callbacks captures this object; they go through static functions or the instance
  // pointer, which is tested on each call.
  X::services().showBubble = [](int32_t id, const std::string& text, bool speech) { ShowBubble(id, text, speech); };
  ZQMultiplayerRuntime::overheadBubbles = [] {
    return instance ? instance->MeasuredBubbles() : std::vector<ZQMultiplayerRuntime::OverheadBubble>{};
  };
  ZQGameplayUiInputGuard::overlays.chatOverlay = [](eng::Vector2 p) { return ShouldBlockScreenPoint(p); };
  ZQGameplayUiInputGuard::overlays.chatPopupOpen = [] { return PopupOpen(); };
}

void ZQCommandChatOverlay::OnDestroy() {
  // Fingers still claimed are given back first, since no later Update of this component could do
  // it.
  ReleaseUiTouches();
  // Only the current holder unhooks the callbacks; a duplicate being destroyed would otherwise cut
  // off the live overlay.
  if (instance == this) {
    X::services().showBubble = nullptr;
    ZQMultiplayerRuntime::overheadBubbles = nullptr;
    ZQGameplayUiInputGuard::overlays.chatOverlay = nullptr;
    ZQGameplayUiInputGuard::overlays.chatPopupOpen = nullptr;
  }
  eng::ReleaseSingleton(instance, this);
}

bool ZQCommandChatOverlay::OnRuntimeObject() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->gameObject() == gameObject();
}

// ---------------------------------------------------------------------------
// Static entry points

bool ZQCommandChatOverlay::PopupOpen() { return instance && (instance->open || instance->panelProgress > 0.01f); }

void ZQCommandChatOverlay::ToggleFromMobileButton() {
  if (!instance || !S::Enabled) return;
  instance->open = !instance->open;
  if (instance->open) {
    // Only a request: DrawPanel sets the focus once the panel has slid far enough.
    instance->focusInput = true;
    instance->ScrollToEnd();
  }
}

// A height of 1080 gives 1, 1440 gives about 1.33, and 720 would give 0.67 but is lifted to 0.72.
float ZQCommandChatOverlay::Scale() { return std::clamp(Height() / 1080.0f, 0.72f, 1.35f); }

Rect ZQCommandChatOverlay::TabRect() {
  const float c = Scale();
  const Rect safe = SafeGui();
  const float y = ZQVuzEnvironment::ShowKeyboardOverlay() ? safe.y + 92 * c : safe.y + 0.39f * safe.height;
  return {safe.x + 8 * c, y, 112 * c, 52 * c};
}

// The point has y upward and is flipped for the tab test. While the panel is open or still sliding
// shut, the whole screen is blocked, not just the panel.
bool ZQCommandChatOverlay::ShouldBlockScreenPoint(eng::Vector2 p) {
  if (!instance || !S::Enabled) return false;
  if (PopupOpen()) return true;
  return TabRect().Contains({p.x, Height() - p.y});
}

void ZQCommandChatOverlay::ShowBubble(int32_t playerId, const std::string& text, bool characterSpeech) {
  if (playerId < 1 || !instance) return;
  const std::string t = eng::Trim(text);
  if (t.empty()) return;
  // Each player has one slot for chat and one for speech: player 3 uses keys 6 and 7. A new text
  // replaces the one of its own kind and restarts its time. The 64-bit key keeps the doubling from
  // overflowing.
  const int64_t key = static_cast<int64_t>(playerId) * 2 + (characterSpeech ? 1 : 0);
  instance->bubbles[key] = {playerId, t, characterSpeech,
                            Now() + (characterSpeech ? SpeechBubbleSeconds : ChatBubbleSeconds)};
}

void ZQCommandChatOverlay::OpenChat(const std::string& initialText) {
  open = true;
  input = initialText;
  focusInput = true;
  ScrollToEnd();
}

// ---------------------------------------------------------------------------
// Routing

void ZQCommandChatOverlay::Submit() {
  const std::string line = eng::Trim(input);
  // Cleared and focused again before routing, so typing can go on whichever branch returns.
  input.clear();
  focusInput = true;
  if (line.empty()) return;
  const bool slash = line[0] == '/';
  std::string command = slash ? line.substr(1) : line;
  // Allows blanks after the slash, as in "/ give". A lone "/" leaves an empty command, which falls
  // through to the slash branch below.
  command.erase(0, command.find_first_not_of(" \t"));
  const std::string lower = eng::ToLower(command);
  // The lower-cased copy serves only for matching: "/Give Apple 2" is recognised as "give" but
  // sent as "Give Apple 2".
  const std::string word = lower.substr(0, lower.find(' '));
  const bool admin = X::LocalIsAdmin();
  if (word == "fly" || word == "noclip") {
    // Local tools: they act on this device's body only, for admins.
    if (admin) word == "fly" ? ZQFlyController::ToggleFly() : ZQFlyController::ToggleNoclip();
    // Anyone else's line ends here too, without being sent as a command or as chat.
    return;
  }
  // An admin's line acts directly; another player's goes out as a command. The clearing words
  // below follow the same split.
  if (word == "builder" || word == "build") {
    if (admin) ZQBuilderMode::Toggle();
    else X::SubmitCommand(command);
    return;
  }
  if (word == "clearbuilder" || word == "builderclear") {
    if (admin) X::RequestBuilderClear();
    else X::SubmitCommand(command);
    return;
  }
  // Tested before the console, so a host word wins over a console command of the same name. The
  // slash is optional, so "help me" also goes out as a command.
  if (IsHostCommandWord(word)) {
    X::SubmitCommand(command);
    return;
  }
  // SceneConsole comes first in the condition because it fills the command list that SearchExact
  // looks through.
  if (!word.empty() && SceneConsole() && ConsoleScript::SearchExact(word)) {
    if (!admin) {
      X::SubmitCommand(command);
      return;
    }
    try {
      ConsoleScript::ExecuteCommand(command);
    } catch (const std::exception& e) {
      eng::Log::Warning(std::string("[Multiplayer] Chat console command failed: ") + e.what());
    }
    return;
  }
  // A word nobody recognised still goes out as a command when it has a slash, so a mistyped
  // command does not appear as chat.
  if (slash) {
    X::SubmitCommand(command);
    return;
  }
  X::SubmitChat(line);
  ScrollToEnd();
}

// ---------------------------------------------------------------------------
// Each frame

void ZQCommandChatOverlay::ReleaseUiTouches() {
  // Gives back each finger that was announced with BeginUiPointer, then forgets them all.
  for (int id : uiTouchIds) ZQInput::EndUiPointer(id);
  uiTouchIds.clear();
}

void ZQCommandChatOverlay::ResetForSingleplayer() {
  // Closes at once, without the slide, and leaves any half-typed text in place.
  open = false;
  panelProgress = 0;
  bubbles.clear();
  touchScrollFinger = -1;
  ReleaseUiTouches();
}

void ZQCommandChatOverlay::Update() {
  if (!OnRuntimeObject()) {
    SetEnabled(false);
    return;
  }
  if (!S::Enabled) {
    ResetForSingleplayer();
    return;
  }
  const float step = SlideRate * eng::Time::unscaledDeltaTime();
  const float target = open ? 1.0f : 0.0f;
  // Within one step the value lands on the target; otherwise it would swing around it. Unscaled
  // time keeps the panel moving while the game is slowed or paused.
  panelProgress = std::abs(target - panelProgress) <= step ? target
                                                           : panelProgress + (target > panelProgress ? step : -step);
  if (ConsoleTyping()) {
    // One text field takes the typing: the developer console's line and its Return
    // are its own, and the chat taking them too would run a command twice.
    open = false;
  } else if (!open) {
    // A slash typed while the panel is closed has no field to land in, so it is passed on as the
    // first character. It opens the chat only when it is the frame's whole input.
    if (ZQInput::GetKeyDown(eng::KeyCode::Return, this) || ZQInput::GetKeyDown(eng::KeyCode::KeypadEnter, this))
      OpenChat("");
    else if (eng::Input::inputString() == "/") OpenChat("/");
  } else if (ZQInput::GetKeyDown(eng::KeyCode::Escape, this)) {
    open = false;
  }
  UpdateTouchBlocking();
  UpdateTouchScrolling();
  UpdateAutomaticSpeech();
  const float now = Now();
  // Erasing already returns the next entry, so the iterator is advanced only past bubbles that are
  // kept.
  for (auto it = bubbles.begin(); it != bubbles.end();) it = it->second.ExpireAt <= now ? bubbles.erase(it) : std::next(it);
}

void ZQCommandChatOverlay::UpdateTouchBlocking() {
  const int n = eng::Input::touchCount();
  // With no touches left all claims are dropped, which also covers a finger whose end was never
  // seen.
  if (n == 0) {
    ReleaseUiTouches();
    return;
  }
  for (int i = 0; i < n; ++i) {
    const eng::Touch t = eng::Input::GetTouch(i);
    const eng::Vector2 p{t.position.x, Height() - t.position.y};
    // Only where a touch begins counts. Once claimed, a finger stays with the UI until it is
    // lifted, even if it slides off the panel.
    if (t.phase == eng::TouchPhase::Began &&
        (TabRect().Contains(p) || (panelProgress > 0.01f && touchPanelRect.Contains(p)))) {
      // The set makes sure each finger is announced once.
      if (uiTouchIds.insert(t.fingerId).second) ZQInput::BeginUiPointer(t.fingerId);
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      if (uiTouchIds.erase(t.fingerId)) ZQInput::EndUiPointer(t.fingerId);
    }
  }
}

void ZQCommandChatOverlay::UpdateTouchScrolling() {
  const int n = eng::Input::touchCount();
  if (n == 0) {
    touchScrollFinger = -1;
    return;
  }
  // Scrolling waits until the panel is nearly in place and its log rectangle has been drawn.
  if (panelProgress < 0.95f || touchScrollRect.width <= 1) return;
  for (int i = 0; i < n; ++i) {
    const eng::Touch t = eng::Input::GetTouch(i);
    const eng::Vector2 p{t.position.x, Height() - t.position.y};
    if (t.phase == eng::TouchPhase::Began && touchScrollRect.Contains(p)) touchScrollFinger = t.fingerId;
    // Other fingers are ignored, so a second touch cannot disturb the one that is scrolling.
    if (t.fingerId != touchScrollFinger) continue;
    // An upward drag of 10 pixels scrolls 11.2 further down the log. The lower end is held here,
    // the upper end in DrawPanel, where the content height is known.
    if (t.phase == eng::TouchPhase::Moved) scroll.y = std::max(0.0f, scroll.y + 1.12f * t.deltaPosition.y);
    else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) touchScrollFinger = -1;
  }
}

void ZQCommandChatOverlay::UpdateAutomaticSpeech() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning()) return;
  std::string text;
  if (Body* body = X::GetLocalBody(); body && body->talker && body->talker->text)
    text = eng::Trim(body->talker->text->text);
  if (text.empty()) {
    speechCandidate.clear();
    return;
  }
  // Cut before comparing, so that changes beyond the limit neither restart the wait nor send the
  // line again.
  text = eng::TruncateUtf16(text, SpeechLimit);
  // Each change restarts the wait, so a text that appears letter by letter is sent once, when it
  // has stood still long enough, and not in pieces.
  if (text != speechCandidate) {
    speechCandidate = text;
    speechCandidateSince = Now();
    return;
  }
  if (Now() - speechCandidateSince >= SpeechSettle && text != speechLastSent) {
    speechLastSent = text;
    // The local bubble is shown directly, and the same text is then submitted for the session.
    ShowBubble(rt->LocalNetworkPlayerId(), text, true);
    X::SubmitCharacterSpeech(text);
  }
}

// ---------------------------------------------------------------------------
// Drawing

void ZQCommandChatOverlay::EnsureStyles() {
  // All styles are made in one call, so this one stands for the rest. They keep the sizes of the
  // screen height at that moment.
  if (historyStyle) return;
  const eng::GUISkin& skin = *GUI::skin();
  // A height of 1080 gives 16.6, rounded to 17, so titles get 22 and bubbles 19.
  const int n = static_cast<int>(eng::RoundHalfEvenF(std::clamp(Height() / 65.0f, 13.0f, 21.0f)));
  eng::GUIStyle h = skin.label;
  h.fontSize = n;
  h.wordWrap = true;
  h.richText = false;
  h.alignment = eng::TextAnchor::UpperLeft;
  h.padding = {4, 4, 2, 2};
  h.normal.textColor = Color(0.93f, 0.96f, 1, 1);
  // Descenders may reach below a line's box; the scroll view clips the log as a whole.
  h.clipping = eng::TextClipping::Overflow;
  historyStyle = h;
  eng::GUIStyle t = skin.label;
  t.fontSize = n + 5;
  t.fontStyle = eng::FontStyle::Bold;
  t.alignment = eng::TextAnchor::MiddleLeft;
  t.normal.textColor = Color::white();
  titleStyle = t;
  eng::GUIStyle tab = skin.button;
  tab.fontSize = n;
  tab.fontStyle = eng::FontStyle::Bold;
  tab.alignment = eng::TextAnchor::MiddleCenter;
  tabStyle = tab;
  // One style is recoloured three times. Equal metrics keep the shadow in line with the text and
  // let MeasuredBubbles measure both kinds with the blue one.
  eng::GUIStyle b = skin.label;
  b.fontSize = n + 2;
  b.fontStyle = eng::FontStyle::Bold;
  b.alignment = eng::TextAnchor::LowerCenter;
  b.wordWrap = true;
  b.normal.textColor = Color(0.22f, 0.66f, 1, 1);
  bubbleBlue = b;
  b.normal.textColor = Color(1, 0.84f, 0.15f, 1);
  bubbleYellow = b;
  b.normal.textColor = Color(0, 0, 0, 0.92f);
  bubbleShadow = b;
}

void ZQCommandChatOverlay::OnGUI() {
  if (!OnRuntimeObject() || !S::Enabled) return;
  EnsureStyles();
  // Drawn first, so that the tab and the panel lie over the bubbles.
  DrawBubbles();
  DrawTab();
  if (panelProgress > 0.001f) {
    DrawPanel();
  } else {
    // Clears the last drawn positions, so a closed panel catches no touches.
    touchScrollRect = touchTabRect = touchPanelRect = {};
  }
}

// Supplies the sizes from which the runtime computes the layout that DrawBubbles draws. Empty
// until the first OnGUI has made the styles, since text cannot be measured without them.
std::vector<ZQMultiplayerRuntime::OverheadBubble> ZQCommandChatOverlay::MeasuredBubbles() const {
  std::vector<ZQMultiplayerRuntime::OverheadBubble> out;
  if (!bubbleBlue) return out;
  const float W = static_cast<float>(eng::Screen::width());
  // At most 28 % of the screen's width: 1280 gives 358, while 1920 would give 538 and is held to
  // 430. Shorter texts get a box of their own width plus 8.
  const float most = std::clamp(0.28f * W, 190.0f, 430.0f);
  for (const auto& [key, b] : bubbles) {
    const eng::GUIContent c(b.Text);
    const float w = std::min(most, bubbleBlue->CalcSize(c).x + 8);
    out.push_back({b.PlayerId, b.Text, b.CharacterSpeech, {w, bubbleBlue->CalcHeight(c, w)}});
  }
  return out;
}

void ZQCommandChatOverlay::DrawBubbles() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return;
  // Laid out with the name tags, which the runtime draws from the same layout.
  for (const auto& t : rt->LayOutOverheadTexts()) {
    if (t.kind == ZQMultiplayerRuntime::OverheadText::Kind::Name) continue;
    const Rect& r = t.rect;
    // The shadow goes first, two pixels right and down, so the coloured text covers it.
    GUI::Label({r.x + 2, r.y + 2, r.width, r.height}, t.text, *bubbleShadow);
    GUI::Label(r, t.text, t.kind == ZQMultiplayerRuntime::OverheadText::Kind::Speech ? *bubbleYellow : *bubbleBlue);
  }
}

void ZQCommandChatOverlay::DrawTab() {
  const Rect tab = TabRect();
  touchTabRect = tab;
  // The GUI colour is shared state and is put back below, or everything drawn later would take the
  // tab's tint.
  const Color prev = GUI::color();
  GUI::SetColor(Color(0.76f, 0.92f, 1, open ? 1.0f : 0.82f));
  if (GUI::Button(tab, open ? "CHAT ◀" : "CHAT ▶", *tabStyle)) {
    open = !open;
    if (open) {
      focusInput = true;
      ScrollToEnd();
    }
  }
  GUI::SetColor(prev);
}

void ZQCommandChatOverlay::DrawPanel() {
  const float c = Scale();
  const Rect safe = SafeGui();
  const float pw = std::min(570 * c, 0.58f * safe.width);
  const float e = EaseOutCubic(panelProgress);
  // The closed position lies a full panel width and a margin beyond the left edge of the safe
  // area, so nothing of the panel remains inside it.
  const float closedX = safe.x - pw - 20 * c, openX = safe.x + 12 * c;
  const float x = closedX + (openX - closedX) * e;
  // Up to 610 units high, less on a short safe area, but not below 300, so that the log and the
  // input row still fit.
  const float ph = std::max(std::min(610 * c, safe.height - 190 * c), 300 * c);
  // For a safe area 1080 high at scale 1 the panel is 610 high and starts at 0.42 * 470 = 197.4.
  // With the keyboard overlay it starts 10 units under the tab, at 154.
  float y = ZQVuzEnvironment::ShowKeyboardOverlay() ? TabRect().y + 52 * c + 10 * c
                                                    : safe.y + std::max(82 * c, 0.42f * (safe.height - ph));
  const float bottomLimit = safe.y + safe.height - 90 * c;
  // A panel that would reach too low is moved up, not shortened.
  if (y + ph > bottomLimit) y = bottomLimit - ph;
  touchPanelRect = {x, y, pw, ph};

  const Color prev = GUI::color();
  auto fill = [](const Rect& r, Color col) {
    GUI::DrawTexture(r, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, col);
  };
  fill({x, y, pw, ph}, Color(0.018f, 0.028f, 0.047f, 0.96f));
  fill({x, y, pw, 48 * c}, Color(0.055f, 0.1f, 0.16f, 0.98f));
  const Color edge(0.2f, 0.72f, 1, 0.95f);
  fill({x, y, 4 * c, ph}, edge);
  fill({x, y + ph - 2 * c, pw, 2 * c}, edge);
  fill({x, y, pw, c}, Color(1, 1, 1, 0.16f));
  fill({x + pw - c, y, c, ph}, Color(1, 1, 1, 0.16f));
  GUI::SetColor(prev);

  GUI::Label({x + 14 * c, y + 11 * c, pw - 104 * c, 36 * c},
             ZQPortLocaleV106::L4("멀티플레이 채팅", "MULTIPLAYER CHAT", "多人聊天", "マルチプレイチャット"), *titleStyle);
  if (GUI::Button({x + pw - 70 * c, y + 7 * c, 56 * c, 50 * c}, "×")) open = false;

  // The 158 units are 70 for the header and 88 at the bottom; the input row starts 70 from the
  // bottom, which leaves a gap of 18.
  const Rect area{x + 14 * c, y + 70 * c, pw - 28 * c, ph - 158 * c};
  touchScrollRect = area;
  const float logWidth = std::max(80.0f, area.width - 24 * c);
  const auto& lines = X::ChatLines();
  float total = 0;
  std::vector<float> heights;
  heights.reserve(lines.size());
  // Heights are measured before the scroll view begins because it needs the total, and are kept
  // for drawing the lines below.
  for (const std::string& l : lines) {
    heights.push_back(std::max(25 * c, historyStyle->CalcHeight(l, logWidth - 8 * c)));
    total += heights.back() + 6 * c;
  }
  const float content = std::max(area.height, 8 * c + total);
  // A changed number of lines jumps to the newest; otherwise the reader's position is left alone.
  if (static_cast<int>(lines.size()) != lastLineCount) {
    lastLineCount = static_cast<int>(lines.size());
    ScrollToEnd();
  }
  // Brings back any position past the end, whether it came from a touch or from a log that became
  // shorter.
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, content - area.height));
  scroll = GUI::BeginScrollView(area, scroll, {0, 0, logWidth, content}, false, true);
  float ly = 4 * c;
  for (size_t i = 0; i < lines.size(); ++i) {
    GUI::Label({4 * c, ly, logWidth - 8 * c, heights[i]}, lines[i], *historyStyle);
    ly += heights[i] + 6 * c;
  }
  GUI::EndScrollView();

  const eng::Event* ev = eng::Event::current();
  // Return is handled before the text field is drawn and marked as used, so the field cannot take
  // it first. While the developer console is typing, the key is left to it.
  if (ev && ev->type == eng::EventType::KeyDown &&
      (ev->keyCode == static_cast<int>(eng::KeyCode::Return) ||
       ev->keyCode == static_cast<int>(eng::KeyCode::KeypadEnter)) &&
      GUI::GetNameOfFocusedControl() == "ZQChatInput" && !ConsoleTyping()) {
    eng::Event::current()->Use();
    Submit();
  }
  // The name applies to the next control, so nothing may come between this and the text field.
  GUI::SetNextControlName("ZQChatInput");
  input = GUI::TextField({x + 14 * c, y + ph - 70 * c, pw - 152 * c, 58 * c}, input, static_cast<int>(InputLimit));
  if (GUI::Button({x + pw - 130 * c, y + ph - 70 * c, 116 * c, 58 * c},
                  ZQPortLocaleV106::L4("보내기", "SEND", "发送", "送信")))
    Submit();
  // Focus waits until the slide is nearly done and is requested once; repeating it each pass would
  // tie the player to the field.
  if (focusInput && panelProgress > 0.92f) {
    GUI::FocusControl("ZQChatInput");
    focusInput = false;
  }
}
