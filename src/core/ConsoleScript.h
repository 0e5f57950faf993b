#pragma once
// The developer console: a one-line prompt with a scrolling log that slides
// down from the top of the screen. It runs the registered commands (built-in
// and the player's custom ones), prints their results and failures, the
// engine's log and the alerts other code raises, keeps the line history,
// completes names and arguments, runs command strings bound to keys and
// carries the noclip and free-camera state. One per process, kept across
// scene loads; made from the template "Special/Console".
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/ConsoleSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
namespace ui {
class InputField;
class Text;
class RectTransform;
class Image;
}  // namespace ui
}  // namespace eng

class ConsoleScript : public eng::Component {
 public:
  static constexpr const char* kTemplatePath = "Special/Console";
  static constexpr int kMaxLogs = 100;
  static constexpr int kHistoryPastEnd = 9999;
  static constexpr int kMaxCommandNesting = 16;
  // The longest line the console takes (UTF-16 units, as the field counts):
  // the field stops there, and a longer line from elsewhere is refused whole,
  // so a pasted megabyte never reaches the layout, the hints or the log.
  static constexpr int kMaxLineChars = 1024;

  struct RepeatCommandArgs {
    int times = 0;
    float repeatTime = 0;
    std::string commands;
  };

  // The registry, in registration order; outlives every console object.
  static std::vector<std::shared_ptr<Command>>& Commands();
  static ConsoleScript* instance;

  // Interface (built by the template).
  eng::ui::InputField* input = nullptr;
  bool active = false;
  eng::GameObject* consoleCanvas = nullptr;
  eng::GameObject* descriptionBack = nullptr;
  eng::ui::Text* descriptionText = nullptr;
  eng::ui::Text* logText = nullptr;
  eng::ui::RectTransform* consoleRect = nullptr;
  eng::ui::RectTransform* logRect = nullptr;
  eng::ui::Image* logImage = nullptr;
  eng::ui::Image* inputImage = nullptr;
  eng::ui::Image* descriptionImage = nullptr;

  std::vector<std::string> logs;
  std::vector<std::string> executedCommands;
  std::vector<std::pair<int, std::string>> customBinds;  // key code → command string, in creation order
  int selectedCommandIndex = 0;
  bool echo = true;
  bool playerDetailsRegistered = false;
  ConsoleSettings settings;
  bool noClip = false;
  eng::Vector2 noClipPos{};
  bool fullBright = false;
  eng::Vector2 freecamPos{};
  bool registeredSpawnEntities = false;
  int64_t lastConsoleSubmitFrame = -1;

  // --- Used by the rest of the game ------------------------------------------------
  static void CheckForConsole();
  static void ExecuteCommand(const std::string& command);
  static void Alert(const std::string& message);
  static void RegisterAllCommands();
  static void RegisterPlayerDetails();
  // Installs the template "Special/Console" (load-time, before the first scene).
  static void RegisterTemplate();

  void RunCommandString(const std::string& commandstr);
  void TryExecuteCommand(const std::vector<std::string>& args, bool addToLog);
  void LogToConsole(const std::string& text);
  void ToggleActiveState();
  void ApplySettings();
  void RegisterSpawnEntities();
  void AddCustomCommand(const std::vector<std::string>& args);
  void HandleBinds();
  void GoToCommandHistory(int change);
  void SubmitConsoleInput();
  void UpdateLogScreen();
  void ClearLog();
  // The hint for the words of the input (split keeping empty words).
  std::string DescriptionFor(const std::vector<std::string>& words) const;
  // Tab completion: the new input text.
  std::string CompletionFor(const std::vector<std::string>& words, const std::string& text) const;
  eng::Routine RepeatCommand(RepeatCommandArgs args);

  // --- Searches ----------------------------------------------------------------------
  static Command* SearchExact(const std::string& input);
  static std::vector<Command*> Search(const std::string& input);
  static Command* SearchFirst(const std::string& input);
  static std::vector<std::string> SearchArgumentAutofill(const std::string& input,
                                                         const std::vector<std::string>& fills);
  static const std::string* SearchArgumentAutofillFirst(const std::string& input,
                                                        const std::vector<std::string>& fills);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HandleConsoleActiveState();
  void SceneChanged();
  float panelY() const;
  void SetInputText(const std::string& text);
  void FocusInput();
  int sceneListener_ = 0;
};

// Splits on ' ': keeping empty words (the hint) or dropping them (running a line).
std::vector<std::string> SplitConsoleWords(const std::string& text, bool keepEmpty);
