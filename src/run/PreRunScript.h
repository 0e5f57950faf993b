#pragma once
// The controller of the menu scene "PreGen": it keeps the run settings of the
// next run, labels the Continue button from the save, and carries out the
// menu's operations (new run, continue, tutorial, quit, story, custom music).
// Every switch darkens the screen first and then loads the game scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "run/RunSettings.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
namespace ui { class Text; }
}
class RunSettingDisplay;

class PreRunScript : public eng::Component {
 public:
  static constexpr const char* kGameScene = "SampleScene";
  static constexpr const char* kCorruptSaveText = "<color=\"red\">Save is corrupted!";

  static PreRunScript* instance;
  static bool didIntro;
  static int characterSelected;  // 0 Experiment, 1 Zazav, 2 Dune

  // Scene references (set by the scene builder; any may be absent).
  eng::GameObject* contentWarning = nullptr;
  eng::GameObject* runSettingsScreen = nullptr;
  eng::GameObject* tutorialWarning = nullptr;
  eng::GameObject* creditsScreen = nullptr;
  eng::GameObject* customSettingContent = nullptr;  // absent in the port's compact menu
  eng::ui::Text* versionText = nullptr;              // "v" and the build's version

  // What the Continue button shows.
  bool loadButtonInteractable = false;
  int loadButtonBiome = -1;  // the layer icon ("BiomeIcon/" + n), -1: icon disabled
  int languageSubscription = -1;  // the character's texts follow a language change
  std::string saveTimeText;
  int savedCharacter = 0;

  RunSettingMap runSettings;
  int currentPreset = 0;

  // The menu music: one of the songs, picked at random, at two thirds of the music volume.
  std::vector<std::shared_ptr<eng::AudioClip>> menuSongs;
  eng::AudioSource* menuSource = nullptr;
  static constexpr float kMenuMusicShare = 0.6666f;
  void SetMenuMusicVolume(float musicVolume);
  void StartMenuMusic();

  // The run-settings screen (its host points these at its own objects).
  bool customSettingsActive = false;
  float customSettingActiveAnim = 0;
  float customSettingMenuClosedX = 225, customSettingMenuOpenX = -325;
  float presetMenuX = -100, presetMenuXPushed = -650;
  float customSettingsMenuX = 225;  // the custom panel's anchored x, as animated
  float presetsMenuRight = -100;    // the preset panel's right edge offset, as animated
  float sidebarArrowAngle = 0;      // degrees
  std::vector<eng::Rect> presetRects;  // the preset buttons by preset number (screen units)
  eng::Rect presetSelectRect;          // the highlight frame around the selected preset
  eng::Color presetSelectColor{1, 0.765f, 0, 1};
  std::vector<RunSettingDisplay*> runSettingObjects;

  // The character select: each character's button, inner picture and podium
  // colours (animated), its four texts and the three ending icons (biopod,
  // escape, merc).
  std::array<eng::Color, 3> charImages{}, charInnerImages{}, charPodiums{};
  std::string charSelectName, charSelectNotes, charSelectQuirks, charSelectStats;
  std::array<bool, 3> completionImages{};
  bool zqOriginalRunSettingsInitialized = false;
  float customSettingContentHeight = 0;  // the list's height, rows overlapping by 3
  bool quitting = false;
  bool startedLoading = false;

  // The last alert of an operation, for the menu to show (the count grows with each).
  std::string lastAlert;
  int alertCount = 0;

  bool UsesCompactMobileMenu() const { return customSettingContent == nullptr; }

  void StartRun();
  void LoadRun();
  void StartTutorial();
  void MarkTutorialCompleted();
  void Quit();
  // The credits screen, after the screen has darkened; BackFromCredits hides it the same way.
  eng::Routine SwitchToCredits();
  eng::Routine SwitchOffCredits();
  void BackFromCredits();
  void TryLore();
  void OpenURL(const std::string& url);
  // Asks the document picker for an audio file and imports it into the custom music folder.
  bool OpenCustomMusicFolder();
  void ImportCustomMusicFromPicker(const std::string& pickedPath);
  void OnCustomMusicPickerFailed(const std::string& reason);
  void OpenLocaleFolder();
  void OpenInFileBrowser(const std::string& folder);
  void OpenBindsFile() {}
  // The run settings become the named preset's (the normal values, then its own).
  void ApplyPreset(const std::string& presetName);

  // --- The run-settings screen ---------------------------------------------------
  // Builds the rows of the run-settings list once (needs customSettingContent).
  void InitializeOriginalRunSettingsUi();
  void UpdateAllSettingDisplays();
  void ToggleCustomSettings() { customSettingsActive = !customSettingsActive; }
  // The screen's slide and highlight, each frame while the screen is active.
  void HandleRunScreen();
  // The share code of the run settings through the system clipboard. Pasting
  // something that is no share code changes no setting; both return a result
  // line for the screen.
  std::string CopyToClipboard();
  bool PasteFromClipboard(std::string* error = nullptr);
  // Text to share code (UTF-8, gzip, Base64) and back; Decompress throws
  // std::runtime_error for text that is not a share code.
  static std::string CompressString(const std::string& text);
  static std::string DecompressString(const std::string& code);
  // The run map a share code carries, every value checked against its
  // setting; throws std::exception with the reason for anything else.
  static RunSettingMap ReadShareCode(const std::string& code);
  // The share code of a run map.
  static std::string ShareCodeOf(const RunSettingMap& map);
  // Chooses the next run's character (with a click) and shows its texts.
  void SelectCharacter(int character);
  // Character n is playable once a run with character n - 1 was won.
  static bool CharacterUnlocked(int character);
  void UpdateCharacterText();
  // The ending icons: those reached, unless "hidemenuprogression" hides them all.
  void UpdateEndImages();
  // The buttons' colours move toward locked, selected or idle each frame.
  void HandleCharacterSelect();
  // Rebuilds the Continue label from the save file.
  void RefreshLoadButton();
  // "hh:mm:ss" of a run time, whole days dropped.
  static std::string FormatRunTime(double seconds);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Alert(const std::string& text);
  eng::Routine WaitLoad();
  eng::Routine QuitSequence();
};
