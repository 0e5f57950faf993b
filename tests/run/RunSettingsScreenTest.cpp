// The run-settings screen: its rows, presets, slide, and the share code that
// carries a selection through the clipboard.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Locale.h"
#include "core/Settings.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Gzip.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQLanguageV106.h"
#include "run/PreRunScript.h"
#include "run/RunSettingDisplay.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"

namespace {

// Swaps the system clipboard for one in memory, so share codes can be copied and pasted without a
// desktop and without touching the user's clipboard.
class RunSettingsScreenTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The engine comes up before the backend is swapped, and TearDown undoes the two steps in
    // reverse.
    EngineTest::SetUp();
    eng::Clipboard::UseMemoryBackend(true);
  }
  void TearDown() override {
    eng::Clipboard::UseMemoryBackend(false);
    EngineTest::TearDown();
  }
  // The menu with the run-settings screen opened, as the menu's "New game" does.
  PreRunScript* OpenScreen() {
    // The overlay works on an existing menu, so the component has to be created before Open.
    auto* menu = eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>();
    ZQ101RunSettingsOverlay::Open(menu);
    return menu;
  }
  // Wraps any text, valid JSON or not, in the same packing as a real share code, so a test can get
  // past unpacking and reach the checks on the content.
  static std::string Code(const std::string& json) { return PreRunScript::CompressString(json); }
  // Finds a row by its setting's name, skipping rows that have no setting yet. Callers use the
  // result without a null check, so the name must be one from the settings table.
  static RunSettingDisplay* Row(PreRunScript* m, const std::string& name) {
    for (auto* d : m->runSettingObjects)
      if (d->associated && d->associated->name == name) return d;
    return nullptr;
  }
};

TEST_F(RunSettingsScreenTest, EveryPresetCrossesTheClipboardAndArrivesAsCustom) {
  for (const auto& preset : RunSettings::presets()) {
    SCOPED_TRACE(preset.presetName);
    auto* from = eng::GameObject::Create("A")->AddComponent<PreRunScript>();
    from->ApplyPreset(preset.presetName);
    const std::string code = from->CopyToClipboard();
    EXPECT_EQ(eng::Clipboard::GetText(), code);
    // A second menu receives the code, so the values can only have come through the clipboard and
    // not from the sender's own state.
    auto* to = eng::GameObject::Create("B")->AddComponent<PreRunScript>();
    ASSERT_TRUE(to->PasteFromClipboard());
    EXPECT_EQ(to->runSettings, from->runSettings);
    // A code carries values but no preset name, so even an exact copy of a preset arrives as
    // custom.
    EXPECT_EQ(to->currentPreset, RunSettings::kCustomPreset);
  }
  // The endless preset in particular: its three values over the normal ones.
  auto* a = OpenScreen();
  a->ApplyPreset("endless");
  EXPECT_EQ(a->currentPreset, 5);
  a->CopyToClipboard();
  // Overwrites the endless values first; otherwise a paste that did nothing would pass the checks
  // below.
  a->ApplyPreset("normal");
  ASSERT_TRUE(a->PasteFromClipboard());
  const auto lookup = RunSettings::ToLookup(a->runSettings);
  EXPECT_EQ(std::get<bool>(lookup.at("endless")), true);
  EXPECT_FLOAT_EQ(std::get<float>(lookup.at("lootmultiplier")), 0.95f);
  EXPECT_FLOAT_EQ(std::get<float>(lookup.at("trapincrease")), 0.06f);
  EXPECT_FLOAT_EQ(std::get<float>(lookup.at("timelimit")), 60.f);
  EXPECT_EQ(a->currentPreset, RunSettings::kCustomPreset);
}

TEST_F(RunSettingsScreenTest, ACodeWritesOnlyTheSettingsItNamesAndFloatsKeepADecimalPoint) {
  auto* m = OpenScreen();
  m->ApplyPreset("desolate");
  // A copy, not a reference: the paste edits the menu's map in place.
  const RunSettingMap before = m->runSettings;
  // Item2 is written as the integer 90, yet the setting is a float. The paste has to convert it,
  // since the comparison with RunSettingValue(90.f) also fails when the stored kind differs.
  eng::Clipboard::SetText(Code(R"([{"Item1":"timelimit","Item2":90}])"));
  ASSERT_TRUE(m->PasteFromClipboard());
  // Walks both maps by index, so this also requires the paste to keep the order of the entries.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].first == "timelimit")
      EXPECT_EQ(m->runSettings[i].second, RunSettingValue(90.f));
    else
      EXPECT_EQ(m->runSettings[i], before[i]) << before[i].first;
  }
  EXPECT_EQ(Row(m, "timelimit")->valueText, "90m");
  // The written form: 1 is 1.0, booleans are JSON booleans, choices plain integers.
  const std::string text = PreRunScript::DecompressString(PreRunScript::ShareCodeOf(RunSettings::Apply("normal")));
  // The decimal point in 1.0 is what separates a float from a choice such as ambientlight, which
  // is written as a bare 0.
  EXPECT_NE(text.find(R"({"Item1":"baselootdensity","Item2":1.0})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"Item1":"unchipped","Item2":false})"), std::string::npos);
  EXPECT_NE(text.find(R"({"Item1":"ambientlight","Item2":0})"), std::string::npos);
}

TEST_F(RunSettingsScreenTest, WhatIsNoShareCodeChangesNothingAndIsReported) {
  const std::string big(200000, 'a');
  // A long run of one letter shrinks to very little, which gives a short code that unpacks to
  // 200000 bytes.
  const std::string gz = eng::GzipCompress(big);
  const std::string bomb = eng::Base64Encode(reinterpret_cast<const uint8_t*>(gz.data()), gz.size());
  // Valid Base64 around bytes with no gzip header, so decoding succeeds and the failure comes one
  // stage later.
  const std::string notGzip = eng::Base64Encode(reinterpret_cast<const uint8_t*>("hello"), 5);
  // Ordered roughly by how far a code gets: unpacking, JSON shape, names and kinds, then limits.
  // The cases that start with a good entry show that a paste is all or nothing: a valid timelimit
  // must not be kept when the entry after it is refused.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not Base64", "this is not a code!"},
      {"not gzip", notGzip},
      {"not JSON", Code("timelimit=90")},
      {"an object", Code(R"({"Item1":"timelimit","Item2":90})")},
      {"no pair", Code(R"([1,2])")},
      {"unknown name", Code(R"([{"Item1":"godmode","Item2":true}])")},
      {"bad value", Code(R"([{"Item1":"timelimit","Item2":"lots"}])")},
      {"bool as number", Code(R"([{"Item1":"unchipped","Item2":3}])")},
      {"twice", Code(R"([{"Item1":"timelimit","Item2":5.0},{"Item1":"timelimit","Item2":6.0}])")},
      {"good then bad", Code(R"([{"Item1":"timelimit","Item2":5.0},{"Item1":"xpgain","Item2":null}])")},
      {"inflates without end", bomb},
      // Values of the right kind but outside the setting's limits or choices.
      {"NaN", Code(R"([{"Item1":"xpgain","Item2":"NaN"}])")},
      {"infinity", Code(R"([{"Item1":"xpgain","Item2":"Infinity"}])")},
      {"1e30", Code(R"([{"Item1":"timelimit","Item2":1e30}])")},
      {"below the minimum", Code(R"([{"Item1":"xpgain","Item2":-5.0}])")},
      {"above the maximum", Code(R"([{"Item1":"traderchance","Item2":100.5}])")},
      {"no such choice", Code(R"([{"Item1":"ambientlight","Item2":3}])")},
      {"a negative choice", Code(R"([{"Item1":"startingsupplies","Item2":-1}])")},
      {"good then out of range", Code(R"([{"Item1":"timelimit","Item2":90.0},{"Item1":"oreamount","Item2":4.0}])")},
  };
  auto* m = OpenScreen();
  m->ApplyPreset("relaxed");
  const RunSettingMap before = m->runSettings;
  for (const auto& [what, code] : cases) {
    SCOPED_TRACE(what);
    // Set again on each pass, so the check at the end sees this paste move the index to custom and
    // not a leftover from the case before.
    m->currentPreset = 1;
    eng::Clipboard::SetText(code);
    std::string err;
    EXPECT_FALSE(m->PasteFromClipboard(&err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(m->runSettings, before);
    // Only the values are protected: a refused paste leaves the map alone but still marks the
    // selection as custom.
    EXPECT_EQ(m->currentPreset, RunSettings::kCustomPreset);
  }
}

TEST_F(RunSettingsScreenTest, RowsShowTheirSettingsAndWriteThePlayersChanges) {
  auto* m = OpenScreen();
  ASSERT_TRUE(ZQ101RunSettingsOverlay::IsOpen());
  ASSERT_EQ(m->runSettingObjects.size(), RunSettings::settingTypes().size());
  int dividers = 0;
  for (const auto& child : m->customSettingContent->children())
    if (child->GetComponent<ZQRunSettingDividerKey>()) ++dividers;
  // One divider for each setting group: runwide, layer, player, trader, other and challenges.
  EXPECT_EQ(dividers, 6);
  // Labels, tooltips and choices are the locale's texts, never raw keys.
  for (auto* d : m->runSettingObjects) {
    // A missing translation would show up here as the key itself, for example "runsetstrokes".
    EXPECT_NE(d->label, "runset" + d->associated->name);
    EXPECT_NE(d->tooltipText, "runset" + d->associated->name + "dsc");
    for (const std::string& o : d->options) EXPECT_EQ(o.find("runset"), std::string::npos) << o;
  }
  // Opening the screen has already built the rows, so a second call must not add another set.
  m->InitializeOriginalRunSettingsUi();  // once only
  EXPECT_EQ(m->runSettingObjects.size(), RunSettings::settingTypes().size());

  m->ApplyPreset("desolate");
  EXPECT_EQ(m->currentPreset, 3);
  EXPECT_EQ(Row(m, "temperatureoffset")->valueText, "-15'C");
  // Moving a slider to the value it already has still makes the selection custom.
  RunSettingDisplay* loot = Row(m, "baselootdensity");
  // Control values are set by hand, and OnControlChanged then does what the widget's event would:
  // it writes the row's value to the menu's map, refreshes the text and drops the preset.
  loot->OnControlChanged();
  EXPECT_EQ(m->currentPreset, RunSettings::kCustomPreset);
  loot->sliderValue = 1.333f;
  loot->OnControlChanged();
  // The map keeps the full 1.333; only the text is shortened to 1.33.
  EXPECT_FLOAT_EQ(std::get<float>(RunSettings::ToLookup(m->runSettings).at("baselootdensity")), 1.333f);
  EXPECT_EQ(loot->valueText, "1.33x");
  RunSettingDisplay* limit = Row(m, "timelimit");  // whole numbers only
  // 42.6 is stored as 43, so the value is rounded to the nearest whole number, not cut to 42.
  limit->sliderValue = 42.6f;
  limit->OnControlChanged();
  EXPECT_FLOAT_EQ(std::get<float>(RunSettings::ToLookup(m->runSettings).at("timelimit")), 43.f);
  RunSettingDisplay* light = Row(m, "ambientlight");
  light->dropdownIndex = 2;
  light->OnControlChanged();
  EXPECT_EQ(std::get<int>(RunSettings::ToLookup(m->runSettings).at("ambientlight")), 2);
  RunSettingDisplay* strokes = Row(m, "strokes");
  strokes->toggleOn = false;
  strokes->OnControlChanged();
  EXPECT_FALSE(std::get<bool>(RunSettings::ToLookup(m->runSettings).at("strokes")));
  // The new run takes the edited map.
  EXPECT_EQ(ZQ101RunSettingsOverlay::instance->menu, m);
}

TEST_F(RunSettingsScreenTest, ValuesReadWithOneOrTwoDecimals) {
  // 1.333 keeps two decimals but 12.34 only one, and trailing zeros go. 9.999 rounds to 10.00 and
  // so reads "10".
  const std::pair<float, const char*> cases[] = {{0.5f, "0.5"},  {1.25f, "1.25"}, {1.333f, "1.33"}, {12.34f, "12.3"},
                                                 {-15.f, "-15"}, {10.f, "10"},    {9.999f, "10"},   {0.f, "0"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(RunSettingDisplay::FormatValue(v, ""), text) << v;
  EXPECT_EQ(RunSettingDisplay::FormatValue(60, "m"), "60m");
}

TEST_F(RunSettingsScreenTest, TheCustomPanelSlidesInHalfASecondAndTheHighlightFindsThePreset) {
  auto* m = OpenScreen();
  m->presetRects.clear();
  // Six buttons of width 140, 150 apart, stand in for a real layout. Paradise has index 2, so its
  // button starts at 400 and its centre is at 470.
  for (int i = 0; i < 6; ++i) m->presetRects.push_back({100.f + 150 * i, 200, 140, 60});
  m->ApplyPreset("paradise");
  m->ToggleCustomSettings();
  // 30 frames of 1/60 s make the half second of a full slide. The step is passed explicitly
  // because the exact end values depend on it.
  step(30, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(m->customSettingActiveAnim, 1.f);
  EXPECT_FLOAT_EQ(m->customSettingsMenuX, -325.f);
  EXPECT_FLOAT_EQ(m->presetsMenuRight, -650.f);
  EXPECT_FLOAT_EQ(m->sidebarArrowAngle, 180.f);
  const eng::Rect& h = m->presetSelectRect;
  EXPECT_NEAR(h.x + h.width / 2, 100 + 300 + 70, 1.f);  // around the third button
  // The highlight is wider than the button by about 35, with 1 allowed for movement that has not
  // quite settled.
  EXPECT_GT(h.width, 140 + 35 - 1.f);
  m->ToggleCustomSettings();
  // Half the frames back, so the slide is at 0.5; the next 15 bring the panel from -325 home to
  // 225.
  step(15, 1.0f / 60.0f);
  EXPECT_NEAR(m->customSettingActiveAnim, 0.5f, 1e-4f);
  step(15, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(m->customSettingsMenuX, 225.f);
  // Closing the screen stops the animation with it.
  ZQ101RunSettingsOverlay::instance->Close();
  EXPECT_FALSE(ZQ101RunSettingsOverlay::IsOpen());
  // With the screen open this toggle would bring the animation to 1 in 30 frames; closed, it must
  // stay at 0.
  m->ToggleCustomSettings();
  step(30, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(m->customSettingActiveAnim, 0.f);
}

}  // namespace

namespace {

// Uses the plain engine fixture, as nothing here goes through the clipboard.
class CharacterSelectTest : public test::EngineTest {};

TEST_F(CharacterSelectTest, EachWinUnlocksTheNextCharacterAndTheTextsFollowTheChoice) {
  auto* m = eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>();
  ZQ101RunSettingsOverlay::Open(m);
  step(2);
  EXPECT_EQ(m->charSelectName, "Experiment");
  EXPECT_EQ(m->charSelectStats, "[STR] 9\n[RES] 8\n[INT] 7\n");
  EXPECT_NE(m->charSelectQuirks, "char0quirks");
  // Nothing won yet: both others are dark silhouettes and cannot be chosen.
  step(60);
  // Both parts of a portrait are checked: a locked one has a black inner image and a frame at 0.3,
  // while the chosen one has a frame at 1.
  for (size_t n : {1u, 2u}) {
    EXPECT_EQ(m->charInnerImages[n], eng::Color(0, 0, 0, 1));
    EXPECT_NEAR(m->charImages[n].r, 0.3f, 0.01f);
  }
  EXPECT_NEAR(m->charImages[0].r, 1.f, 0.01f);
  m->SelectCharacter(2);
  EXPECT_EQ(PreRunScript::characterSelected, 0);
  // A win with the first character unlocks the second only.
  ZQPrefs::SetInt("wonchar0", 1);
  // Unlocking goes one step at a time: the first character's win does not reach the third, and the
  // refused call leaves the choice as it was.
  m->SelectCharacter(2);
  EXPECT_EQ(PreRunScript::characterSelected, 0);
  m->SelectCharacter(1);
  EXPECT_EQ(PreRunScript::characterSelected, 1);
  EXPECT_EQ(m->charSelectStats, "[STR] 4\n[RES] 6\n[INT] 12\n");
  EXPECT_EQ(m->charSelectName, "Zazav");
  step(60);
  EXPECT_NEAR(m->charInnerImages[1].r, 1.f, 0.01f);
  // Unlocked but not chosen lies between the two: frame at 0.5, above the 0.3 of a locked one, and
  // inner image dimmed to 0.3 instead of black.
  EXPECT_NEAR(m->charImages[0].r, 0.5f, 0.01f);
  EXPECT_NEAR(m->charInnerImages[0].r, 0.3f, 0.01f);
  // A locked character that is the chosen one (a continued run's) is drawn locked.
  PreRunScript::characterSelected = 2;
  // The static was assigned directly, which bypasses the check in SelectCharacter. The lock must
  // still win over being chosen when the portrait is drawn.
  step(60);
  EXPECT_EQ(m->charInnerImages[2], eng::Color(0, 0, 0, 1));
}

TEST_F(CharacterSelectTest, EndingIconsShowWhatWasReachedUnlessProgressionIsHidden) {
  // Two of the three endings are stored before the menu exists, so its first frame can read them;
  // the middle icon stays off.
  ZQPrefs::SetInt("didbiopod", 1);
  ZQPrefs::SetInt("didmerc", 1);
  auto* m = eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>();
  step(1);
  EXPECT_EQ(m->completionImages, (std::array<bool, 3>{true, false, true}));
  auto* hide = Settings::Get<SettingBool>("hidemenuprogression");
  ASSERT_NE(hide, nullptr);
  hide->value = true;
  Settings::ApplyAll();
  EXPECT_EQ(m->completionImages, (std::array<bool, 3>{false, false, false}));
  hide->value = false;
  Settings::ApplyAll();
  // Hiding only masks the icons. The stored endings are untouched and return with the setting.
  EXPECT_EQ(m->completionImages, (std::array<bool, 3>{true, false, true}));
}

}  // namespace

namespace {

// Changes the language while the screen is open and expects the existing rows to follow without
// being rebuilt by the test.
class RunSettingsLanguageTest : public test::EngineTest {};

TEST_F(RunSettingsLanguageTest, ALanguageChangeRelabelsEveryRow) {
  ZQLanguageRuntime::Install();
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply("EN", err)) << err;
  auto* m = eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>();
  ZQ101RunSettingsOverlay::Open(m);
  step(1);
  RunSettingDisplay* light = nullptr;
  for (auto* d : m->runSettingObjects)
    if (d->associated->name == "ambientlight") light = d;
  ASSERT_NE(light, nullptr);
  // Copied as strings because the same row is relabelled in place; references would end up
  // comparing the new text with itself.
  const std::string english = light->label, englishChoice = light->options.at(1);
  ASSERT_TRUE(ZQLanguageV106::Apply("ja-JP", err)) << err;
  step(2);
  EXPECT_NE(light->label, english);
  // Differing from English is not enough: the label must be this setting's own text in the
  // language now active.
  EXPECT_EQ(light->label, Locale::GetOther("runsetambientlight"));
  EXPECT_NE(light->options.at(1), englishChoice);
  EXPECT_EQ(light->tooltipText, Locale::GetOther("runsetambientlightdsc"));
}

}  // namespace
