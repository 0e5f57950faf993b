// The run-settings screen of the menu: its rows, presets, slide and highlight,
// and the share code that carries a whole selection as one short text.
#include <cmath>
#include <stdexcept>

#include "core/Utils.h"
#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/io/Gzip.h"
#include "port/frontend/ZQRunSettingsRelocalizer.h"
#include "run/PreRunScript.h"
#include "run/RunSettingDisplay.h"
#include "run/SaveFields.h"
#include "run/SaveSystem.h"

namespace {

// A share code never needs more than a few kilobytes; anything that inflates
// further is not one.
constexpr size_t kMaxShareText = 64u << 10;

// Used for the log lines of CopyToClipboard; what the share code carries comes from ValueJson.
// Both expect float, int or bool, and std::get throws for any further alternative added to the
// variant.
std::string ValueText(const RunSettingValue& v) {
  if (auto* f = std::get_if<float>(&v)) return SaveSystem::PairValueText(savefields::FloatToJson(*f));
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  return std::get<bool>(v) ? "True" : "False";
}

// Keeps the JSON type of each value, so a switch travels as true or false and not as text.
eng::json ValueJson(const RunSettingValue& v) {
  if (auto* f = std::get_if<float>(&v)) return savefields::FloatToJson(*f);
  if (auto* i = std::get_if<int>(&v)) return *i;
  return std::get<bool>(v);
}

}  // namespace

// --- Rows and presets -------------------------------------------------------------

void PreRunScript::InitializeOriginalRunSettingsUi() {
  // Without the list's parent the call leaves the flag unset, so a later call with one can still
  // build the rows.
  if (zqOriginalRunSettingsInitialized || !customSettingContent) return;
  zqOriginalRunSettingsInitialized = true;
  RunSettingDisplay::RegisterTemplates();
  float y = 0;
  for (const auto& setting : RunSettings::settingTypes()) {
    if (!setting->divider.empty()) {
      eng::GameObject* row = eng::Templates::Instantiate(RunSettingDisplay::kDividerTemplate, {}, 0, customSettingContent);
      if (row) {
        auto* key = row->GetComponent<ZQRunSettingDividerKey>();
        if (!key) key = row->AddComponent<ZQRunSettingDividerKey>();
        key->key = setting->divider;
        // y is the top of the next row, growing downwards, while anchoredY is a row's centre,
        // growing upwards. If rows were 40 high, the first would sit at -20, the next would start
        // at 37 and sit at -57.
        key->anchoredY = -(y + key->height / 2);
        y += key->height - 3;
      }
    }
    const char* tmpl = setting->kind() == RunSettingKind::Float  ? RunSettingDisplay::kFloatTemplate
                       : setting->kind() == RunSettingKind::Bool ? RunSettingDisplay::kBoolTemplate
                                                                 : RunSettingDisplay::kDropdownTemplate;
    eng::GameObject* row = eng::Templates::Instantiate(tmpl, {}, 0, customSettingContent);
    // A row that could not be made takes no space, since y moves on only after a row is placed.
    if (!row) continue;
    auto* display = row->AddComponent<RunSettingDisplay>();
    display->anchoredY = -(y + display->height / 2);
    // The setting has to be attached first, because UpdateSettingDisplay returns at once without
    // one. That first update also makes the row remember runSettings as the map its control writes
    // to.
    display->SetAssociated(*setting);
    display->UpdateSettingDisplay(runSettings);
    runSettingObjects.push_back(display);
    y += display->height - 3;
  }
  customSettingContentHeight = y;
  ZQRunSettingsRelocalizer::Attach(customSettingContent);
}

void PreRunScript::UpdateAllSettingDisplays() {
  for (RunSettingDisplay* d : runSettingObjects)
    if (d) d->UpdateSettingDisplay(runSettings);
}

void PreRunScript::ApplyPreset(const std::string& presetName) {
  RunSettings::ApplyPreset(runSettings, presetName);  // the same map object throughout
  const auto& ps = RunSettings::presets();
  // Stays custom when no preset has the given name.
  currentPreset = RunSettings::kCustomPreset;
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].presetName == presetName) currentPreset = static_cast<int>(i);
  UpdateAllSettingDisplays();
}

void PreRunScript::HandleRunScreen() {
  if (!runSettingsScreen || !runSettingsScreen->activeSelf()) return;
  // Unscaled time keeps the slide independent of the game's time scale. At 2 per second a full
  // slide takes half a second, and reversing midway continues from the current position.
  const float dt = eng::Time::unscaledDeltaTime();
  const float step = 2 * dt;
  if (customSettingsActive)
    customSettingActiveAnim = std::fmin(1.f, customSettingActiveAnim + step);
  else
    customSettingActiveAnim = std::fmax(0.f, customSettingActiveAnim - step);
  const float e = Utils::InOutQuad(customSettingActiveAnim);
  // Halfway, with the default positions, the custom panel is at 225 - 275 = -50 and the preset
  // panel's edge at -100 - 275 = -375.
  const float c = std::fmin(1.f, std::fmax(0.f, e));
  customSettingsMenuX = customSettingMenuClosedX + c * (customSettingMenuOpenX - customSettingMenuClosedX);
  presetsMenuRight = presetMenuX + c * (presetMenuXPushed - presetMenuX);
  sidebarArrowAngle = e * 180;
  // The custom choice or a preset without a rectangle leaves the frame where it was.
  if (currentPreset >= 0 && currentPreset < static_cast<int>(presetRects.size())) {
    const eng::Rect& b = presetRects[static_cast<size_t>(currentPreset)];
    // The share of the remaining distance covered this frame: a third at 60 frames per second. The
    // cap at 1 keeps a frame longer than 0.05 s from overshooting the target.
    const float f = std::fmin(1.f, 20 * dt);
    const float t = eng::Time::unscaledTime();
    // A triangle wave between 0 and 24 with a period of two seconds: 0 at t = 0, 24 at t = 1, 0
    // again at t = 2. The frame therefore aims at 35 to 59 units more than the button's size.
    const float p = 24 - std::fabs(std::fmod(24 * t, 48.f) - 24);
    eng::Vector2 center{presetSelectRect.x + presetSelectRect.width / 2, presetSelectRect.y + presetSelectRect.height / 2};
    const eng::Vector2 target{b.x + b.width / 2, b.y + b.height / 2};
    center.x += (target.x - center.x) * f;
    center.y += (target.y - center.y) * f;
    float w = presetSelectRect.width, h = presetSelectRect.height;
    w += (std::fabs(b.width) + 35 + p - w) * f;
    h += (std::fabs(b.height) + 35 + p - h) * f;
    // Centre and size are eased separately and the corner is derived last, so the pulsing frame
    // grows evenly around its centre.
    presetSelectRect = {center.x - w / 2, center.y - h / 2, w, h};
    presetSelectColor = {1, 0.765f, 0, 1};
  }
}

// --- Share codes ------------------------------------------------------------------

std::string PreRunScript::CompressString(const std::string& text) {
  // Gzip output is binary, and Base64 makes it fit for a text clipboard.
  const std::string z = eng::GzipCompress(text);
  return eng::Base64Encode(reinterpret_cast<const uint8_t*>(z.data()), z.size());
}

std::string PreRunScript::DecompressString(const std::string& code) {
  std::string bytes, text, err;
  // Trimming lets a code pasted with surrounding spaces or line breaks through.
  if (!eng::Base64Decode(eng::Trim(code), bytes)) throw std::runtime_error("The text is not Base64.");
  // The limit applies to the unpacked size, so a short code that inflates past 64 KiB is refused
  // here.
  if (!eng::GzipDecompress(bytes, text, &err, kMaxShareText))
    throw std::runtime_error("The code does not unpack: " + err);
  if (!eng::IsValidUtf8(text)) throw std::runtime_error("The code's text is not UTF-8.");
  return text;
}

RunSettingMap PreRunScript::ReadShareCode(const std::string& code) {
  const std::string text = DecompressString(code);
  std::string perr;
  eng::json arr = eng::ParseJson(text, &perr);
  if (!arr.is_array()) throw std::runtime_error(perr.empty() ? "The code's text is not a JSON array." : perr);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& el : arr) {
    // The order matters: indexing a const JSON object with a missing key is not allowed, so both
    // contains tests must come before Item1 is looked at.
    if (!el.is_object() || !el.contains("Item1") || !el.contains("Item2") || !el["Item1"].is_string())
      throw std::runtime_error("An entry of the code is not a (name, value) pair.");
    // Values become text here because TupleListToDic works on pairs of strings and turns them back
    // into typed values.
    pairs.emplace_back(el["Item1"].get<std::string>(), SaveSystem::PairValueText(el["Item2"]));
    eng::Log::Info(pairs.back().first + " " + pairs.back().second);
  }
  RunSettingMap pasted = SaveSystem::TupleListToDic(pairs);  // throws for a bad name or value
  // Each value within its setting's limits and choices, or nothing changes.
  for (const auto& [name, value] : pasted) RunSettings::CheckValue(name, value);
  return pasted;
}

std::string PreRunScript::ShareCodeOf(const RunSettingMap& map) {
  // The text is an array of objects; a switch named x that is on would be written as
  // [{"Item1":"x","Item2":true}]. ReadShareCode depends on these two key names.
  eng::json pairs = eng::json::array();
  for (const auto& [name, value] : SaveSystem::DicToTupleList(RunSettings::ToLookup(map)))
    pairs.push_back(eng::json{{"Item1", name}, {"Item2", ValueJson(value)}});
  return CompressString(pairs.dump());
}

std::string PreRunScript::CopyToClipboard() {
  const std::string code = ShareCodeOf(runSettings);
  eng::Clipboard::SetText(code);
  for (const auto& [name, value] : runSettings) eng::Log::Info(name + " " + ValueText(value));
  return code;
}

bool PreRunScript::PasteFromClipboard(std::string* error) {
  bool ok = false;
  try {
    // The whole code is decoded and checked into a separate map before the loop, so a bad entry
    // anywhere throws while runSettings is still unchanged.
    const RunSettingMap pasted = ReadShareCode(eng::Clipboard::GetText());
    for (const auto& [name, value] : pasted) {
      bool found = false;
      // Values are overwritten in place and unknown names appended, so a setting the code does not
      // mention keeps its current value.
      for (auto& [n, v] : runSettings)
        if (n == name) {
          v = value;
          found = true;
        }
      if (!found) runSettings.emplace_back(name, value);
    }
    ok = true;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("The share code could not be read: ") + e.what());
    if (error) *error = e.what();
  }
  currentPreset = RunSettings::kCustomPreset;
  // The rows hold their own copies of the values and would show the old ones without this.
  UpdateAllSettingDisplays();
  return ok;
}
