#pragma once
// The in-session chat: a "CHAT" tab at the left edge and a panel that slides
// in with the chat log, an input line and a send button; chat and speech
// bubbles over the players; each typed line routed to a host command, the
// developer console or the chat; the local character's spoken lines mirrored
// to the others; and the touches on its controls kept from the game.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"

class ZQCommandChatOverlay : public eng::Component {
 public:
  static ZQCommandChatOverlay* instance;
  static constexpr float ChatBubbleSeconds = 5, SpeechBubbleSeconds = 4.2f;
  static constexpr float SpeechSettle = 0.22f;
  static constexpr size_t InputLimit = 240, SpeechLimit = 160;
  static constexpr float SlideRate = 5.6f;

  struct Bubble {
    int32_t PlayerId = 0;
    std::string Text;
    bool CharacterSpeech = false;
    float ExpireAt = 0;
  };

  std::map<int64_t, Bubble> bubbles;
  bool open = false;
  bool focusInput = false;
  std::string input;
  eng::Vector2 scroll{0, 0};
  eng::Rect touchScrollRect{}, touchTabRect{}, touchPanelRect{};
  int touchScrollFinger = -1;
  std::set<int> uiTouchIds;
  float panelProgress = 0;
  int lastLineCount = -1;
  std::string speechCandidate, speechLastSent;
  float speechCandidateSince = 0;
  std::optional<eng::GUIStyle> historyStyle, titleStyle, bubbleBlue, bubbleYellow, bubbleShadow, tabStyle;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  static bool PopupOpen();
  static void ToggleFromMobileButton();
  // Screen point in pixels, y upward.
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static void ShowBubble(int32_t playerId, const std::string& text, bool characterSpeech);
  void OpenChat(const std::string& initialText);
  void Submit();

  // Layout helpers (GUI coordinates, y downward).
  static float Scale();
  static eng::Rect TabRect();

 private:
  bool OnRuntimeObject() const;
  void ResetForSingleplayer();
  void ReleaseUiTouches();
  void UpdateTouchBlocking();
  void UpdateTouchScrolling();
  void UpdateAutomaticSpeech();
  void EnsureStyles();
  void DrawBubbles();
  // The bubbles with the size each takes in its style, for the runtime's layout over the players.
  std::vector<ZQMultiplayerRuntime::OverheadBubble> MeasuredBubbles() const;
  void DrawTab();
  void DrawPanel();
  void ScrollToEnd() { scroll.y = 100000; }
};
