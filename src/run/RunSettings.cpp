/*
 * Builds the settings table and the preset table on first use and answers lookups in them by
 * linear search over names. The two tables meet only through the setting name: the first gives
 * kind, limits and group, the second the values. A run map starts as a copy of the "normal"
 * preset's values and then takes the chosen preset's overrides, so a setting needs a row in both
 * tables to be complete. CheckValue tests a value against the first table, and a failed lookup by
 * name throws.
 */
#include "run/RunSettings.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kNoMatch = "Sequence contains no matching element";

// The order here carries meaning. A non-empty divider opens a group, and the entries below it with
// an empty divider belong to that group until the next one opens, so moving a line can change its
// group.
std::vector<std::unique_ptr<RunSetting>> BuildSettings() {
  std::vector<std::unique_ptr<RunSetting>> s;
  auto b = [&](const char* n, const char* div = "") { s.push_back(std::make_unique<RunSettingBool>(n, div)); };
  // The whole-number flag comes after the divider, so a setting that needs the flag but opens no
  // group passes an empty divider first, as "timelimit" does.
  auto f = [&](const char* n, float lo, float hi, const char* post, const char* div = "", bool whole = false) {
    s.push_back(std::make_unique<RunSettingFloat>(n, div, RunSettingRange{lo, hi}, whole, post));
  };
  auto d = [&](const char* n, std::vector<std::string> choices, const char* div = "") {
    s.push_back(std::make_unique<RunSettingDropdown>(n, div, std::move(choices)));
  };
  b("unchipped", "runwide");
  b("endless");
  f("baselootdensity", 0, 2, "x", "layer");
  f("lootmultiplier", 0, 1, "x");
  f("basetrapdensity", 0, 3, "x");
  f("trapincrease", 0, 1, "x");
  // The run map stores the position in this list, so "enough" is 1. Reordering the choices would
  // change what the preset numbers for this setting mean.
  d("ambientlight", {"none", "enough", "bright"});
  f("timelimit", 5, 300, "m", "", true);
  f("oreamount", 0, 3, "x");
  f("layermodifierchance", 0, 100, "%");
  f("timebetweenearthquakes", 0.1f, 5, "x");
  f("temperatureoffset", -80, 50, "'C", "", true);
  d("startingsupplies", {"none", "light", "full"}, "player");
  f("xpgain", 0, 5, "x");
  f("metabolismrate", 0.1f, 2, "x");
  f("healingrate", 0.1f, 3, "x");
  f("fracturepain", 0, 1.5f, "x");
  f("bleedrate", 0.2f, 2, "x");
  f("infectionspeed", 0.1f, 3, "x");
  f("infectionchance", 0, 3, "x");
  f("fibrillationrate", 0.1f, 3, "x");
  f("moodnormalizationrate", 0, 3, "x");
  f("bonuslimbarmor", 0, 4, "");
  f("staminaregen", 0.5f, 2, "x");
  f("attackdamage", 0.2f, 3, "x");
  f("minigamehandshake", 0, 2, "x");
  f("sleepcyclespeed", 0.1f, 2, "x");
  f("encumbrancecap", 0.5f, 3, "x");
  f("insulationmultiplier", 0.5f, 2, "x");
  b("strokes");
  b("braindamagefx");
  b("forcesleep");
  b("lowmoodevents");
  b("liquidpushing");
  b("disfigurement");
  b("crushdepth");
  b("nosleeprestrictions");
  b("infinitelaststand");
  f("traderchance", 0, 100, "%", "trader");
  f("traderitemamount", 0.2f, 3, "x");
  f("traderrepoffset", -100, 100, "");
  f("enemystrength", 0.2f, 2, "x", "other");
  f("itemdecayrate", 0, 3, "x");
  f("lockpickprecision", 0.5f, 3, "x");
  b("permanentaddiction", "challenges");
  b("mindwiped");
  b("zeroskills");
  b("blind");
  b("amputee");
  b("immortalsnail");
  return s;
}

// One row of the preset table: the normal value and the overrides of the
// other five presets, in preset order (relaxed, paradise, desolate, unchipped, endless).
struct PresetRow {
  const char* name;
  // The type of the literal picks the alternative that is stored: false is a bool, 0 an int (a
  // choice index), 0.0f a float. It has to match the setting's kind, or Accepts refuses the value.
  RunSettingValue normal;
  // An empty entry means that the preset keeps the normal value and gets no entry of its own.
  std::optional<RunSettingValue> over[5];
};

std::vector<RunSettingsPreset> BuildPresets() {
  using O = std::optional<RunSettingValue>;
  const O _;
  // The parameter types fix the stored alternative, so F(120) holds the float 120 although it is
  // written as an integer.
  auto F = [](float v) { return O(RunSettingValue(v)); };
  auto I = [](int v) { return O(RunSettingValue(v)); };
  auto B = [](bool v) { return O(RunSettingValue(v)); };
  // The row order is the order of the "normal" map (not the table's order).
  const std::vector<PresetRow> rows = {
      {"unchipped", false, {_, _, _, B(true), _}},
      {"endless", false, {_, _, _, _, B(true)}},
      {"baselootdensity", 1.0f, {F(1.15f), F(1.5f), F(0.4f), _, _}},
      {"lootmultiplier", 1.0f, {_, _, _, _, F(0.95f)}},
      {"basetrapdensity", 1.0f, {F(0.8f), F(0.35f), F(1.5f), _, _}},
      {"trapincrease", 0.0f, {_, _, _, _, F(0.06f)}},
      {"ambientlight", 0, {I(1), I(2), _, _, _}},
      {"timelimit", 60.0f, {F(120), F(180), _, F(300), _}},
      {"startingsupplies", 1, {I(2), I(2), I(0), I(0), _}},
      {"enemystrength", 1.0f, {F(0.75f), F(0.5f), _, _, _}},
      {"xpgain", 1.0f, {F(1.15f), F(1.25f), _, _, _}},
      {"metabolismrate", 1.0f, {F(0.7f), F(0.7f), _, _, _}},
      {"healingrate", 1.0f, {F(1.2f), F(1.5f), _, _, _}},
      {"fracturepain", 1.0f, {F(0.67f), F(0.4f), F(1.25f), _, _}},
      {"bleedrate", 1.0f, {F(0.75f), F(0.7f), _, _, _}},
      {"infectionspeed", 1.0f, {F(0.7f), F(0.5f), _, _, _}},
      {"infectionchance", 1.0f, {F(0.75f), F(0.75f), _, _, _}},
      {"fibrillationrate", 1.0f, {F(0.8f), F(0.6f), _, _, _}},
      {"moodnormalizationrate", 1.0f, {F(1.25f), F(1.25f), F(0.5f), _, _}},
      {"bonuslimbarmor", 0.0f, {_, F(0.25f), _, _, _}},
      {"staminaregen", 1.0f, {F(1.1f), F(1.2f), _, _, _}},
      {"attackdamage", 1.0f, {_, F(1.5f), _, _, _}},
      {"minigamehandshake", 1.0f, {F(0.66f), F(0.2f), F(2), _, _}},
      {"sleepcyclespeed", 1.0f, {_, _, _, _, _}},
      {"encumbrancecap", 1.0f, {_, F(1.5f), _, _, _}},
      {"insulationmultiplier", 1.0f, {F(1.15f), F(1.3f), _, _, _}},
      {"strokes", true, {_, _, _, _, _}},
      {"braindamagefx", true, {_, _, _, _, _}},
      {"forcesleep", true, {B(false), B(false), _, _, _}},
      {"lowmoodevents", true, {_, _, _, _, _}},
      {"liquidpushing", true, {_, B(false), _, _, _}},
      {"disfigurement", true, {_, _, _, _, _}},
      {"nosleeprestrictions", false, {_, _, _, _, _}},
      {"crushdepth", true, {B(false), B(false), _, _, _}},
      {"infinitelaststand", false, {_, B(true), _, _, _}},
      {"traderchance", 33.0f, {_, F(50), F(10), _, _}},
      {"traderitemamount", 1.0f, {_, F(1.25f), F(3), _, _}},
      {"traderrepoffset", 0.0f, {F(15), F(25), F(-10), _, _}},
      {"itemdecayrate", 1.0f, {F(0.75f), F(0.5f), _, _, _}},
      {"lockpickprecision", 1.0f, {F(1.5f), F(2.5f), _, _, _}},
      {"layermodifierchance", 40.0f, {F(20), F(10), F(100), _, _}},
      {"timebetweenearthquakes", 1.0f, {F(1.5f), F(2), F(0.8f), _, _}},
      {"temperatureoffset", 0.0f, {_, _, F(-15), _, _}},
      {"oreamount", 1.0f, {_, _, F(0.5f), _, _}},
      {"permanentaddiction", false, {_, _, _, _, _}},
      {"mindwiped", false, {_, _, _, _, _}},
      {"zeroskills", false, {_, _, _, _, _}},
      {"blind", false, {_, _, _, _, _}},
      {"amputee", false, {_, _, _, _, _}},
      {"immortalsnail", false, {_, _, _, _, _}},
  };
  // "normal" has to come first because ApplyPreset takes the front preset as its base. The other
  // names follow the order of PresetRow::over, shifted by one.
  const char* names[6] = {"normal", "relaxed", "paradise", "desolate", "unchipped", "endless"};
  std::vector<RunSettingsPreset> out(6);
  for (int p = 0; p < 6; ++p) out[static_cast<size_t>(p)].presetName = names[p];
  // Turns the rows into one value list per preset. For "trapincrease" normal gets 0, and the only
  // override, at index 4, goes to out[5], "endless", as 0.06.
  for (const auto& r : rows) {
    out[0].presetValues.emplace_back(r.name, r.normal);
    for (int p = 0; p < 5; ++p)
      if (r.over[p]) out[static_cast<size_t>(p + 1)].presetValues.emplace_back(r.name, *r.over[p]);
  }
  return out;
}

}  // namespace

// Compares the stored type only and converts nothing: an int 1 is refused for a float setting.
// Limits and choice counts are left to CheckValue.
bool RunSetting::Accepts(const RunSettingValue& v) const {
  switch (kind()) {
    case RunSettingKind::Bool: return std::holds_alternative<bool>(v);
    case RunSettingKind::Float: return std::holds_alternative<float>(v);
    case RunSettingKind::Dropdown: return std::holds_alternative<int>(v);
  }
  // Reached only if kind() returns a value outside the enumeration.
  return false;
}

// Null means that the preset has no entry for the name. The pointer refers into presetValues and
// is valid only as long as that vector is not changed.
const RunSettingValue* RunSettingsPreset::Find(const std::string& name) const {
  for (const auto& [k, v] : presetValues)
    if (k == name) return &v;
  return nullptr;
}

// The local static is built on the first call, once even with several threads, and is const, so
// references to its settings hold until the program ends.
const std::vector<std::unique_ptr<RunSetting>>& RunSettings::settingTypes() {
  static const auto table = BuildSettings();
  return table;
}

const std::vector<RunSettingsPreset>& RunSettings::presets() {
  static const auto table = BuildPresets();
  return table;
}

const RunSetting& RunSettings::GetSetting(const std::string& name) {
  for (const auto& s : settingTypes())
    if (s->name == name) return *s;
  throw std::invalid_argument(kNoMatch);
}

const RunSettingsPreset& RunSettings::GetPreset(const std::string& name) {
  for (const auto& p : presets())
    if (p.presetName == name) return p;
  throw std::invalid_argument(kNoMatch);
}

std::string RunSettings::GroupOf(const std::string& name) {
  std::string group;
  for (const auto& s : settingTypes()) {
    // The divider is taken before the name is compared, so the setting that opens a group belongs
    // to it. "lootmultiplier" passes "runwide", then "layer" at "baselootdensity", and returns
    // "layer".
    if (!s->divider.empty()) group = s->divider;
    if (s->name == name) return group;
  }
  throw std::invalid_argument(kNoMatch);
}

RunSettingMap RunSettings::Apply(const std::string& presetName) {
  RunSettingMap m;
  ApplyPreset(m, presetName);
  return m;
}

void RunSettings::ApplyPreset(RunSettingMap& map, const std::string& presetName) {
  const RunSettingsPreset& preset = GetPreset(presetName);  // throws before touching the map
  // Replaces the whole map, so earlier changes by the player and any extra entries are gone.
  map = presets().front().presetValues;
  // Values are overwritten in place, which keeps the normal order. With "relaxed", "timelimit"
  // goes from 60 to 120 while "temperatureoffset" stays at 0. For "normal" this pass writes the
  // same values again.
  for (const auto& [k, v] : preset.presetValues)
    for (auto& entry : map)
      if (entry.first == k) entry.second = v;
}

// The result is sorted by name and no longer has the order of the run map. It is a copy, so later
// changes to the run map do not reach it.
std::map<std::string, RunSettingValue> RunSettings::ToLookup(const RunSettingMap& map) {
  return {map.begin(), map.end()};
}

void RunSettings::CheckValue(const std::string& name, const RunSettingValue& value) {
  const RunSetting& s = GetSetting(name);
  // The kind is tested before the casts below, which rely on it: a float that was accepted proves
  // that the setting is a RunSettingFloat, and an int that it is a RunSettingDropdown.
  if (!s.Accepts(value)) throw std::invalid_argument("the value of \"" + name + "\" is of another kind.");
  if (auto* f = std::get_if<float>(&value)) {
    const auto& lim = static_cast<const RunSettingFloat&>(s).limits;
    // NaN compares false with both limits, so it needs the separate finite test. The limits
    // themselves are allowed.
    if (!std::isfinite(*f) || *f < lim.min || *f > lim.max)
      throw std::invalid_argument("the value of \"" + name + "\" lies outside its range.");
  } else if (auto* i = std::get_if<int>(&value)) {
    const auto& choices = static_cast<const RunSettingDropdown&>(s).choices;
    // Valid indices run from 0 to one below the count: "ambientlight" has three choices, so 2
    // passes and 3 throws. A bool needs no test beyond its kind.
    if (*i < 0 || static_cast<size_t>(*i) >= choices.size())
      throw std::invalid_argument("the value of \"" + name + "\" is not one of its choices.");
  }
}
