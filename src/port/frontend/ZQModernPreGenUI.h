#pragma once
// The port's main menu: installed each time "PreGen" loads, it hides the
// game's menu and draws its own in the immediate-mode GUI, calling the same
// PreRunScript operations. Pages: content warning, menu, multiplayer; dialogs:
// the training-course picker and the untrained-player warning.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Texture.h"

class ConsoleScript;
class PreRunScript;

class ZQModernPreGenUI : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Modern PreGen UI";
  static constexpr const char* kMenuScene = "PreGen";
  static constexpr int kGuiDepth = -10000;
  static constexpr const char* kVersionText = "v1.0.1f-mobile-v13.2.2";

  enum class Page { Warning, Menu, Multiplayer };
  enum class Modal { None, TutorialConfirm, TutorialWarning };
  enum class UiAction {
    None, WarningContinue, StoryReplay, NewGame, Continue, Multiplayer, Tutorial, Settings, Music, Quit,
    LanguageKorean, LanguageEnglish, LanguageChinese, LanguageJapanese, LanguageSpanish,
    TutorialStart, TutorialBack, TutorialPrev, TutorialNext, TutorialWarningTrain, TutorialWarningSkip
  };
  struct TouchRegion {
    eng::Rect rect;
    UiAction action = UiAction::None;
    bool enabled = true;
  };

  static bool sessionIntroFinished;
  static bool installing;
  static ZQModernPreGenUI* currentMenu;

  static void InstallAfterLoad();
  static void TryInstall(const std::string& sceneName);
  static bool IsMainPage();
  // Pixels per design pixel of a 1920 by 1080 screen, clamped to 0.56 .. 1.45.
  static float UiScale(eng::Vector2 screen);

  PreRunScript* menu = nullptr;
  eng::Handle<ConsoleScript> console;
  bool consoleWasEnabled = false;
  Page page = Page::Warning;
  Modal modal = Modal::None;
  float pageEnteredAt = 0;
  float fade = 1;
  bool transitionRunning = false;
  bool initialized = false;
  int lastLanguageGeneration = -1;
  std::vector<TouchRegion> touchRegions;
  eng::TexturePtr pixel;
  // The animated background: the pointer's fast and slow followers, the character shown
  // and the one fading out, the blink; the picture composed at low resolution, again only when what it
  // shows differs from the last one (`backgroundKey`).
  eng::Vector2 parallaxFirst{}, parallaxLast{};
  int64_t parallaxFrame = -1;
  int shownCharacter = -1, previousCharacter = -1, seenSelected = -1;
  float characterFade = 1, blinkTime = 5;
  eng::TexturePtr backgroundPicture;
  std::vector<int64_t> backgroundKey;

  // The smallest rectangle of this aspect that covers the screen, centred.
  static eng::Rect CoverRect(float aspect, eng::Vector2 screen);
  void UpdateParallaxMotion();
  eng::Vector2 ParallaxOffset() const;
  // The open, half-closed or closed face of character c (0, 1, 2) as the blink has it.
  int ExperimentFrame(int c) const;
  eng::FontPtr uiFont;
  std::string uiFontLocale;
  bool hasUiFont = false;
  int styleScreenHeight = -1;
  UiAction lastAction = UiAction::None;
  float lastActionAt = -10;
  std::string toast;
  float toastUntil = 0;
  int selectedTutorialCourse = 0;
  float suppressTapsUntil = 0;
  int seenAlertCount = 0;

  void Execute(UiAction action);
  void ChangeLanguage(const std::string& code);
  void ShowToast(const std::string& message);
  void OpenRunSettings();
  void BeginTransition(Page next);
  void HandleTouchInput();
  static std::string L(const std::string& ko, const std::string& en);
  // The warning page's text: the colour tail swapped for the tap prompt on phones.
  static std::string WarningText();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  eng::Routine StartUp();
  eng::Routine TransitionTo(Page next);
  void HideOriginalFrontEndImmediately();
  void TakeOverBrokenFrontEnd();
  void RefreshLanguage();
  void RefreshUiFont(bool force);
  void RegisterTouch(const eng::Rect& r, UiAction a, bool enabled);
  bool OtherOverlayOpen() const;

  // Drawing (ZQModernPreGenUIDraw.cpp).
  void EnsureStyles();
  eng::GUIStyle NewStyle(float size, eng::FontStyle style, eng::TextAnchor anchor, eng::Color color) const;
  void DrawAnimatedBackground();
  // Composes the layers, veil and left shade into backgroundPicture (at most once a frame, and only when
  // a layer moved by a whole picture pixel, a face, fade, page or the screen changed).
  void ComposeBackground();
  // Refreshes the live blur behind dialogs and overlays from the background (repaints only).
  void RefreshBackdrop();
  void DrawSolid(const eng::Rect& r, eng::Color c);
  void DrawGlassPanel(const eng::Rect& r, float alpha);
  void DrawCompactButton(const eng::Rect& r, const std::string& label, UiAction a, bool enabled);
  void DrawActionButton(const eng::Rect& r, const std::string& primary, const std::string& secondary, UiAction a,
                        bool enabled);
  void DrawLanguageToggle(float s, float y);
  void DrawWarning();
  void DrawMainMenu();
  void DrawMultiplayer();
  void DrawTutorialConfirm();
  void DrawTutorialWarning();
  void DrawToast();
  eng::Rect CenteredRect(float w, float h) const;

  float s_ = 1;
  eng::Vector2 screen_{1920, 1080};
  std::unique_ptr<eng::GUIStyle> titleStyle_, bodyStyle_, smallStyle_, buttonStyle_, disabledButtonStyle_,
      badgeStyle_;
  int sceneListener_ = 0;
};
