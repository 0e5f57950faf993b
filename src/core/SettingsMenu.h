#pragma once
// The game's own settings window: one tab per settings category, one row per
// entry of the shown tab (rebuilt from the registry whenever a tab is shown),
// key rebinding by pressing a key, a reset to the defaults and the language
// list. At most one exists; closing it saves "settings.json".
#include <string>
#include <vector>

#include "core/Setting.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng { class Transform; }

class SettingsMenu : public eng::Component {
 public:
  static constexpr int kGuiDepth = -21500;  // above the pause menu
  static constexpr float kRowHeight = 44;

  // One row of the shown tab.
  struct Row {
    enum class Kind { Float, Int, Dropdown, Bool, Keybind, Language };
    Kind kind = Kind::Bool;
    Setting* setting = nullptr;
    std::string label;                 // child 0
    std::string tipName, tipDesc;      // the label's tooltip
    std::string valueText;             // float rows: child 2
    std::string fieldText;             // int rows: the input field
    std::string buttonText;            // key-bind rows: the text in the button
    std::vector<std::string> options;  // dropdown rows
    std::string languageCode;          // language rows
    bool interactable = true;
    float y = 0, height = kRowHeight;  // anchored position (top at -y) and height
  };

  static SettingsMenu* instance;
  static void OpenMenu(eng::Transform* parent);

  std::vector<Row> spawnedSettings;
  Setting::SettingCategory shownTab = Setting::SettingCategory::Video;
  float contentHeight = 0;
  eng::Vector2 scroll;

  void SelectTab(int tab);
  void SelectTab(Setting::SettingCategory category);
  void ResetToDefault();
  void Close();
  void WaitForKeyPress(SettingKeybind* setting, std::size_t row);
  // An integer field's text committed: parsed, clamped, stored and applied.
  void CommitInt(Row& row);
  // The row's label control name (and its field's: label + "#field").
  static std::string ControlName(const Row& row) { return "settingsrow:" + (row.setting ? row.setting->name : row.languageCode); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  eng::Routine Rebind(SettingKeybind* setting, std::size_t row);
  void DrawRow(Row& row, const eng::Rect& r);
  eng::RoutineHandle rebinding_;
  std::string focusedField_;
};
