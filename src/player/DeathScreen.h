#pragma once
// The unconscious screen, the end screen after death or an ending, and the
// run's receipt: a paper strip of fourteen lines that prints, can be copied and
// is torn off. One component in the game scene (beside the player controller);
// it watches the player's body each frame and draws with the immediate-mode GUI.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class Body;
class ECGVisualizer;

class DeathScreen : public eng::Component {
 public:
  static DeathScreen* main;
  static constexpr int kGuiDepth = -20000;  // above the game's interface, below the screen fade
  // The port's fast-death option: the end screen starts as soon as the heart stops.
  static constexpr const char* kFastDeathPref = "zq.settings.fastDeath";  // ZQGameplayOptions::FastDeathKey
  static constexpr eng::Vector2 kReceiptHidden{-336, -1000};
  static constexpr eng::Vector2 kReceiptPrinted{-336, -934};
  static constexpr eng::Vector2 kReceiptTearFrom{-336, -900};
  static constexpr eng::Vector2 kReceiptTorn{-400, 0};
  static constexpr int kReceiptLines = 14;
  enum EndType { Death = 0, Biopod = 1, Escape = 2, Merc = 3 };
  enum EndPicture { Ordinary = 0, BledOut = 1, InWater = 2, Cutscene = 3 };

  // --- Unconscious screen ------------------------------------------------------
  float blackAmount = 0;       // darkness of the black image, 0..1
  float timeHasBeenBlack = 0;  // unscaled seconds fully dark, capped at 4
  float sleepFill = 0;         // the energy (or dying brain) bar
  eng::Color sleepColor{1, 1, 1, 0};  // bar, heart trace and caption share it
  std::string consciousnessText;
  bool ecgActive = false;
  ECGVisualizer* ecg = nullptr;  // the heart trace, drawing while ecgActive
  eng::Color vignetteColor{1, 1, 1, 0};
  bool wasUnconscious = false;

  // --- End screen and receipt -------------------------------------------------
  bool endScreenShown = false;
  int endPicture = Ordinary;
  eng::TexturePtr endTexture;  // the death's picture; none for an ending
  std::array<std::string, kReceiptLines> receipt{};
  eng::Vector2 receiptPos = kReceiptHidden;
  bool receiptClicked = false;
  eng::RoutineHandle finishCoroutine{};
  // The death report of a death: the physiological and the direct cause, in
  // the interface language; empty after an ending.
  std::string deathCauseText, directCauseText;
  static constexpr const char* kCauseKey = "deathreportcause";
  static constexpr const char* kDirectCauseKey = "deathreportdirect";

  // Steps 6 and 7 of the controller's frame.
  void HandleDeathScreen();
  void HandleUnconsciousScreen();
  void OnBecameUnconscious();
  void OnBecameConscious();
  // Full darkness: 1 in an unchipped run, else 0.965 (a faint image remains).
  static float GetUnconsciousBlack();
  eng::Routine EndSequence(int type);
  // An ending's end screen (type Biopod, Escape or Merc) over a living body.
  void StartEnding(int type);
  bool endingStarted = false;
  // The receipt's lines joined by line breaks, as put on the clipboard.
  std::string EndPaperText() const;
  void CopyEndPaperToClipboard();
  // A request to leave the run for the menu scene "PreGen"; a living single
  // player's request counts as a give-up press instead.
  static void ToMainMenu();
  // Leaves a run that is settled (saved, or over): never a give-up press.
  static void LeaveRun();
  // The end screen's two buttons at the bottom right, in GUI units of a screen of that size.
  static constexpr const char* kCopyKey = "endscreencopy";
  static constexpr const char* kMenuKey = "endscreenmainmenu";
  static eng::Rect CopyButtonRect(eng::Vector2 screen);
  static eng::Rect MenuButtonRect(eng::Vector2 screen);
  // The style of a receipt line `width` wide: one that is too long for the paper is set
  // smaller rather than wrapped and cut off.
  static eng::GUIStyle ReceiptLineStyle(const std::string& text, float width);
  // Makes the style's font small enough that the line fits the width (and the height, if not 0).
  static void FitLine(eng::GUIStyle& style, const std::string& text, float width, float height);
  // The run time as hours, minutes and seconds of two digits each (days dropped).
  static std::string RunTimeText(double seconds);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  static void LoadMenu();
  void StopEndScreen();
  void FillReceipt(int type, Body& body);
};
