#include "core/SettingsMenu.h"

#include "core/ScreenLayers.h"
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <charconv>

#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/ZQInput.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

SettingsMenu* SettingsMenu::instance = nullptr;

namespace {
using Cat = Setting::SettingCategory;

const bool kReset = [] {
  eng::Statics::RegisterReset("SettingsMenu.instance", [] { SettingsMenu::instance = nullptr; });
  return true;
}();

// The tab buttons' captions, in category order.
const char* const kTabKeys[5] = {"settingsvideo", "settingsaudio", "settingsgame", "settingsinput", "settingslanguage"};

// Every key code, ascending.
const std::vector<int>& KeyCodesAscending() {
  static const std::vector<int> codes = [] {
    std::vector<int> v;
    for (const auto& [code, name] : eng::AllKeyCodes())
      if (code != 0) v.push_back(code);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }();
  return codes;
}

eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}
}  // namespace

void SettingsMenu::OpenMenu(eng::Transform* parent) {
  (void)kReset;
  if (instance) return;
  eng::GameObject* go = eng::GameObject::Create("SettingsMenu", parent ? parent->gameObject() : nullptr);
  go->AddComponent<SettingsMenu>();
}

void SettingsMenu::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Stacking::AddModal({"Settings Menu", ScreenLayers::kSettingsWindow, [] { return instance != nullptr; }, this, {}});
}

void SettingsMenu::Start() {
  spawnedSettings.clear();
  SelectTab(Cat::Video);
}

void SettingsMenu::OnDestroy() {
  if (instance != this) return;
  eng::Stacking::Remove("Settings Menu");
  instance = nullptr;
}

void SettingsMenu::SelectTab(int tab) { SelectTab(static_cast<Cat>(std::clamp(tab, 0, 4))); }

void SettingsMenu::SelectTab(Cat category) {
  if (rebinding_) {
    StopRoutine(rebinding_);
    rebinding_ = {};
  }
  spawnedSettings.clear();
  focusedField_.clear();
  shownTab = category;
  scroll = {0, 0};
  float sum = 0;
  auto place = [&](Row& row) {
    row.y = -(sum + row.height * 0.5f);
    sum += row.height;
    spawnedSettings.push_back(std::move(row));
  };
  const bool mobile = eng::Application::isMobilePlatform();
  for (const auto& s : Settings::GetAllSettings()) {
    if (mobile && s->disabledOnMobile) continue;
    if (s->category != category) continue;
    Row row;
    row.setting = s.get();
    if (auto* f = dynamic_cast<SettingFloat*>(s.get())) {
      row.kind = Row::Kind::Float;
      row.valueText = f->GetDisplayString();
    } else if (auto* i = dynamic_cast<SettingInt*>(s.get())) {
      row.kind = Row::Kind::Int;
      row.fieldText = std::to_string(i->value);
    } else if (auto* d = dynamic_cast<SettingDropdown*>(s.get())) {
      row.kind = Row::Kind::Dropdown;
      for (const auto& c : d->choices) row.options.push_back(Locale::GetOther("gameset" + s->name + c));
    } else if (dynamic_cast<SettingBool*>(s.get())) {
      row.kind = Row::Kind::Bool;
    } else if (auto* k = dynamic_cast<SettingKeybind*>(s.get())) {
      row.kind = Row::Kind::Keybind;
      row.buttonText = k->GetDisplayString();
    }
    row.label = Locale::GetOther("gameset" + s->name);
    row.tipName = row.label;
    if (row.kind != Row::Kind::Keybind) row.tipDesc = Locale::GetOther("gameset" + s->name + "dsc");
    place(row);
  }
  if (category == Cat::Language) {
    const bool inLayer = WorldGeneration::world != nullptr;
    for (const auto& lang : Locale::GetAllLanguages()) {
      Row row;
      row.kind = Row::Kind::Language;
      row.languageCode = lang.reference;
      row.label = row.tipName = lang.name;
      row.tipDesc = lang.description;
      // The language changes only from the main menu.
      row.interactable = !inLayer;
      place(row);
    }
  }
  contentHeight = sum;
  PlayerCamera::PlayUISound("miniClick", 1);
}

void SettingsMenu::ResetToDefault() {
  Settings::ResetToDefaults();
  Settings::ApplyAll();
  try {
    Settings::SaveSettings();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Settings] could not save the settings: ") + e.what());
  }
  SelectTab(Cat::Video);
}

void SettingsMenu::Close() {
  eng::Engine::Destroy(gameObject());
  try {
    Settings::SaveSettings();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Settings] could not save the settings: ") + e.what());
  }
}

void SettingsMenu::WaitForKeyPress(SettingKeybind* setting, std::size_t row) {
  if (rebinding_) StopRoutine(rebinding_);
  rebinding_ = StartRoutine(Rebind(setting, row));
}

eng::Routine SettingsMenu::Rebind(SettingKeybind* setting, std::size_t row) {
  if (row < spawnedSettings.size()) spawnedSettings[row].buttonText = "...";
  bool pressed = false;
  while (!pressed) {
    for (int code : KeyCodesAscending()) {
      if (!ZQInput::GetKeyDown(code, this)) continue;
      setting->SetValue(SettingKeyCode{code});
      setting->Apply();
      if (row < spawnedSettings.size() && spawnedSettings[row].setting == setting)
        spawnedSettings[row].buttonText = setting->GetDisplayString();
      pressed = true;
      break;
    }
    co_await eng::NextFrame();
  }
  rebinding_ = {};
}

void SettingsMenu::CommitInt(Row& row) {
  auto* s = dynamic_cast<SettingInt*>(row.setting);
  if (!s) return;
  const std::string t = eng::Trim(row.fieldText);
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (b != e && *b == '+') ++b;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  int32_t result = (ec == std::errc() && p == e && b != e) ? v : s->value;
  if (result > s->max) result = s->max;
  if (result < s->min) result = s->min;
  row.fieldText = std::to_string(result);
  s->SetValue(result);
  s->Apply();
}

void SettingsMenu::DrawRow(Row& row, const eng::Rect& r) {
  const float lw = r.width * 0.45f;
  eng::GUI::Label({r.x, r.y, lw, r.height}, eng::GUIContent(row.label, row.tipDesc.empty() ? row.tipName : row.tipDesc));
  const eng::Rect c{r.x + lw + 8, r.y + 6, r.width - lw - 16, r.height - 12};
  switch (row.kind) {
    case Row::Kind::Float: {
      auto* s = static_cast<SettingFloat*>(row.setting);
      const eng::Rect sr{c.x, c.y, c.width - 90, c.height};
      const float v = eng::GUI::HorizontalSlider(sr, s->value, s->min, s->max);
      if (v != s->value) {
        s->SetValue(v);
        s->Apply();
        row.valueText = s->GetDisplayString();
      }
      eng::GUI::Label({c.x + c.width - 80, c.y, 80, c.height}, row.valueText);
      break;
    }
    case Row::Kind::Int: {
      const std::string name = ControlName(row) + "#field";
      eng::GUI::SetNextControlName(name);
      row.fieldText = eng::GUI::TextField(c, row.fieldText);
      const eng::Event* ev = eng::Event::current();
      const bool focused = eng::GUI::GetNameOfFocusedControl() == name;
      const bool enter = focused && ev && ev->type == eng::EventType::KeyDown &&
                         (ev->keyCode == eng::ToInt(eng::KeyCode::Return) ||
                          ev->keyCode == eng::ToInt(eng::KeyCode::KeypadEnter));
      if (focused) focusedField_ = name;
      // Editing ends with Return or when the field loses the focus.
      if (enter || (!focused && focusedField_ == name)) {
        if (!focused) focusedField_.clear();
        CommitInt(row);
      }
      break;
    }
    case Row::Kind::Dropdown: {
      auto* s = static_cast<SettingDropdown*>(row.setting);
      const float bw = row.options.empty() ? 0 : c.width / static_cast<float>(row.options.size());
      for (std::size_t i = 0; i < row.options.size(); ++i) {
        const bool on = static_cast<int32_t>(i) == s->value;
        if (eng::GUI::Toggle({c.x + bw * static_cast<float>(i), c.y, bw - 4, c.height}, on, row.options[i]) && !on) {
          s->SetValue(static_cast<int32_t>(i));
          s->Apply();
        }
      }
      break;
    }
    case Row::Kind::Bool: {
      auto* s = static_cast<SettingBool*>(row.setting);
      const bool v = eng::GUI::Toggle({c.x, c.y, c.height, c.height}, s->value, "");
      if (v != s->value) {
        s->SetValue(v);
        s->Apply();
      }
      break;
    }
    case Row::Kind::Keybind: {
      if (eng::GUI::Button(c, row.buttonText)) {
        const std::size_t index = static_cast<std::size_t>(&row - spawnedSettings.data());
        WaitForKeyPress(static_cast<SettingKeybind*>(row.setting), index);
      }
      break;
    }
    case Row::Kind::Language: break;
  }
}

void SettingsMenu::OnGUI() {
  eng::GUI::SetDepth(kGuiDepth);
  const eng::Vector2 screen = GuiScreen();
  const float w = std::min(1100.0f, screen.x * 0.9f), h = std::min(820.0f, screen.y * 0.9f);
  const eng::Rect panel{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
  eng::GUI::DrawTexture({0, 0, screen.x, screen.y}, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0,
                        eng::Color(0, 0, 0, 0.6f));
  eng::GUI::Box(panel, "");
  const float tw = (w - 40) / 5;
  for (int i = 0; i < 5; ++i) {
    std::string text = Locale::GetOther(kTabKeys[i]);
    if (static_cast<int>(shownTab) == i) text = "[ " + text + " ]";
    if (eng::GUI::Button({panel.x + 20 + tw * static_cast<float>(i), panel.y + 16, tw - 6, 44}, text)) {
      SelectTab(i);
      return;
    }
  }
  const eng::Rect view{panel.x + 20, panel.y + 76, w - 40, h - 76 - 72};
  const eng::Rect inner{0, 0, view.width - 20, contentHeight};
  scroll = eng::GUI::BeginScrollView(view, scroll, inner, false, true);
  for (std::size_t i = 0; i < spawnedSettings.size(); ++i) {
    Row& row = spawnedSettings[i];
    const eng::Rect r{0, -row.y - row.height * 0.5f, inner.width, row.height};
    if (row.kind == Row::Kind::Language) {
      const bool was = eng::GUI::enabled();
      eng::GUI::SetEnabled(was && row.interactable);
      if (eng::GUI::Button(r, eng::GUIContent(row.label, row.tipDesc))) Locale::ChangeLanguage(row.languageCode);
      eng::GUI::SetEnabled(was);
      continue;
    }
    DrawRow(row, r);
  }
  eng::GUI::EndScrollView();
  const float by = panel.y + h - 60;
  if (eng::GUI::Button({panel.x + 20, by, 260, 44}, Locale::GetOther("settingsreset"))) {
    ResetToDefault();
    return;
  }
  if (eng::GUI::Button({panel.x + w - 200, by, 180, 44}, Locale::GetOther("settingsclose"))) Close();
}
