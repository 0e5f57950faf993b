#pragma once
// Tells the player, in their language and within seconds, when a session's
// link fails: the server has not answered a join, the link of a running session
// went quiet (a host or relay gone, a migration or reconnect under way), the
// server refused the player, or the session ended on an error. While the
// session still tries, a banner at the top with a way back to the menu; once it
// is over, a modal panel with that way (the run saved first) and one to keep
// playing alone. It only reads the runtime.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

class ZQMultiplayerRuntime;

class ZQSessionTroubleNotice : public eng::Component {
 public:
  // KeyRefused: the relay knows none of this game's keys (another build).
  enum class Trouble { None, NoAnswer, LinkLost, Refused, KeyRefused, Ended };

  static constexpr int GuiDepth = -1100;  // above the loading overlay
  static constexpr const char* kModalName = "ZQ Session Trouble Notice";
  // The transport's keep-alives come every half second: this long without a
  // word from the server is a lost link, long before the transport gives up.
  static constexpr float SilenceSeconds = 2.5f;
  // A join or room unanswered this long is told, while it goes on trying.
  static constexpr float NoAnswerSeconds = 3.5f;

  static ZQSessionTroubleNotice* instance;

  // What the runtime's state says now; `connectingSince` is when this
  // connection attempt began (negative: none seen).
  static Trouble Judge(const ZQMultiplayerRuntime* rt, float now, float connectingSince, bool sessionSeen);
  static std::string Title(Trouble t);
  static std::string Body(Trouble t);
  static std::string BackToMenuText();
  static std::string KeepPlayingText();

  Trouble shown = Trouble::None;
  float connectingSince = -1;
  bool sessionSeen = false;  // a session ran or was asked for since the last dismissal
  bool dismissed = false;    // the player closed the panel of the session that ended

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  bool Visible() const { return shown != Trouble::None; }
  // Once the session is over the panel is modal; while it still tries, a banner.
  bool Modal() const;
  // The panel's buttons (Escape keeps playing once the session is over).
  void BackToMenu();
  void KeepPlaying();
  // The panel's rectangle and its buttons' on this screen (GUI coordinates, y down).
  eng::Rect PanelRect() const;
  eng::Rect BackButtonRect() const;
  eng::Rect KeepButtonRect() const;
  bool CanKeepPlaying() const;

 private:
  bool OnRuntimeObject() const;
  void EnsureStyles();
  std::optional<eng::GUIStyle> title_, body_, button_;
};
