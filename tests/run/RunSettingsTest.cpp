/*
 * Checks the run settings table and its presets as plain data, with no engine or menu. The table
 * gives each setting a kind, a group and limits; presets name values for those settings, and
 * applying one yields an ordered map that starts from the normal preset. Values are variants, so
 * each std::get must name the setting's own kind or it throws. The exact counts and numbers are
 * deliberate: a change to the table has to be repeated here.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "run/RunSettings.h"

namespace {

// Linear search by exact name. It returns a reference into the map, so the map must outlive the
// result, and a missing name throws instead of giving a default.
const RunSettingValue& Get(const RunSettingMap& m, const std::string& name) {
  for (const auto& [k, v] : m)
    if (k == name) return v;
  throw std::out_of_range(name);
}

TEST(RunSettingsTable, FiftySettingsEveryPresetValueInsideItsKindAndRange) {
  ASSERT_EQ(RunSettings::settingTypes().size(), 50u);
  ASSERT_EQ(RunSettings::presets().size(), 6u);
  const auto& normal = RunSettings::presets()[0];
  EXPECT_EQ(normal.presetName, "normal");
  // Normal must give a value for every setting, because the other presets are laid over it.
  EXPECT_EQ(normal.presetValues.size(), 50u);
  for (const auto& p : RunSettings::presets()) {
    for (const auto& [name, value] : p.presetValues) {
      const RunSetting& s = RunSettings::GetSetting(name);
      EXPECT_TRUE(s.Accepts(value)) << p.presetName << " " << name;
      // The casts pick the check by kind: floats against their limits, choices against the length
      // of their list. Booleans have no range, so Accepts is enough for them.
      if (auto* f = dynamic_cast<const RunSettingFloat*>(&s)) {
        float v = std::get<float>(value);
        EXPECT_GE(v, f->limits.min) << p.presetName << " " << name;
        EXPECT_LE(v, f->limits.max) << p.presetName << " " << name;
      }
      if (auto* d = dynamic_cast<const RunSettingDropdown*>(&s)) {
        EXPECT_LT(std::get<int>(value), static_cast<int>(d->choices.size()));
      }
    }
  }
}

TEST(RunSettingsTable, GroupsUnitsAndWholeNumbers) {
  EXPECT_EQ(RunSettings::GroupOf("unchipped"), "runwide");
  EXPECT_EQ(RunSettings::GroupOf("temperatureoffset"), "layer");
  EXPECT_EQ(RunSettings::GroupOf("healingrate"), "player");
  EXPECT_EQ(RunSettings::GroupOf("traderrepoffset"), "trader");
  EXPECT_EQ(RunSettings::GroupOf("lockpickprecision"), "other");
  EXPECT_EQ(RunSettings::GroupOf("immortalsnail"), "challenges");
  int whole = 0;
  for (const auto& s : RunSettings::settingTypes())
    if (auto* f = dynamic_cast<const RunSettingFloat*>(s.get()); f && f->wholeNum) ++whole;
  EXPECT_EQ(whole, 2);
  // Casting to a reference throws std::bad_cast if the setting is no longer a float, so a changed
  // kind fails the test at once.
  auto& trap = dynamic_cast<const RunSettingFloat&>(RunSettings::GetSetting("trapincrease"));
  EXPECT_EQ(trap.postfix, "x");
  EXPECT_EQ(trap.limits.max, 1.0f);
  auto& chance = dynamic_cast<const RunSettingFloat&>(RunSettings::GetSetting("traderchance"));
  EXPECT_EQ(chance.postfix, "%");
  // Percent settings are stored as 0 to 100, not as a fraction.
  EXPECT_EQ(chance.limits.max, 100.0f);
  EXPECT_TRUE(dynamic_cast<const RunSettingFloat&>(RunSettings::GetSetting("bonuslimbarmor")).postfix.empty());
  auto& light = dynamic_cast<const RunSettingDropdown&>(RunSettings::GetSetting("ambientlight"));
  EXPECT_EQ(light.choices, (std::vector<std::string>{"none", "enough", "bright"}));
}

TEST(RunSettingsTable, LookupsAreCaseSensitiveAndFailLoudly) {
  EXPECT_THROW(RunSettings::GetSetting("Unchipped"), std::invalid_argument);
  EXPECT_THROW(RunSettings::GetPreset("Normal"), std::invalid_argument);
  try {
    RunSettings::GetSetting("nosuch");
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Sequence contains no matching element");
  }
  RunSettingMap m = RunSettings::Apply("relaxed");
  EXPECT_THROW(RunSettings::ApplyPreset(m, "bogus"), std::invalid_argument);
  // The unknown name is rejected before the map is reset, so relaxed's 120 is still there.
  EXPECT_EQ(std::get<float>(Get(m, "timelimit")), 120.0f);  // untouched by the failed apply
}

TEST(RunSettingsPresets, ApplyingStartsFromNormalAndKeepsItsOrder) {
  RunSettingMap m = RunSettings::Apply("relaxed");
  // Relaxed sets ambientlight to 1. It reads 0 after the next preset, which shows that values of
  // the old preset are cleared and not carried over.
  EXPECT_EQ(std::get<int>(Get(m, "ambientlight")), 1);
  RunSettings::ApplyPreset(m, "unchipped");
  EXPECT_TRUE(std::get<bool>(Get(m, "unchipped")));
  EXPECT_EQ(std::get<float>(Get(m, "timelimit")), 300.0f);
  EXPECT_EQ(std::get<int>(Get(m, "startingsupplies")), 0);
  EXPECT_EQ(std::get<int>(Get(m, "ambientlight")), 0);
  EXPECT_EQ(std::get<float>(Get(m, "healingrate")), 1.0f);

  const char* first[] = {"unchipped", "endless", "baselootdensity", "lootmultiplier", "basetrapdensity",
                         "trapincrease", "ambientlight", "timelimit", "startingsupplies", "enemystrength"};
  // The order is part of the contract: share code pastes and map comparisons go entry by entry.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(m[i].first, first[i]);

  auto lookup = RunSettings::ToLookup(RunSettings::Apply("paradise"));
  // A lookup holds each name once, so 50 entries mean that none is missing or doubled.
  EXPECT_EQ(lookup.size(), 50u);
  EXPECT_EQ(std::get<float>(lookup.at("healingrate")), 1.5f);
  EXPECT_TRUE(std::get<bool>(lookup.at("infinitelaststand")));
}

}  // namespace
