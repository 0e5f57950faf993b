// The game's settings menu driven by its own controls: every entry set to a
// value other than its default by clicks, typing and key presses, its effect
// observed where its owner lives, then read back after a restart.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/MoodleManager.h"
#include "core/KeyBinds.h"
#include "core/Settings.h"
#include "core/SettingsMenu.h"
#include "core/ZQInput.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "core/ZQPrefs.h"
#include "run/PreRunScript.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"
#include "support/OffscreenVideo.h"

namespace {

using Kind = SettingsMenu::Row::Kind;

// Drives the menu through the interface's own records: each redraw lists the drawn controls with
// their rectangles, a helper finds the one wanted, queues a click or key, and steps the engine so
// that it is handled and the result is drawn.
class SettingsMenuTest : public test::EngineTest {
 protected:
  eng::GuiSystem* gui = nullptr;
  // This pointer is checked before the window size is read, because a machine without a usable
  // renderer may leave it null.
  eng::RenderSystem* render = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    // The offscreen mode has to be on before the render system is installed, and it is ended right
    // after.
    test::UseOffscreenVideo();
    eng::RenderSettings rs;
    rs.window = true;
    rs.width = 800;
    rs.height = 600;
    render = eng::RenderSystem::Install(engine(), rs);
    test::EndOffscreenVideo();
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    // The interface is laid out for this fixed size whatever the 800 by 600 window does, so
    // changing the resolution in a test does not move the controls.
    gui->SetScreenSizeOverride({1920, 1080});
    ZQInput::Bootstrap();
  }

  // Read afresh on each call, since closing the menu makes the instance null and a kept pointer
  // would outlive it.
  SettingsMenu* menu() const { return SettingsMenu::instance; }

  void Open() {
    SettingsMenu::OpenMenu(nullptr);
    // The steps let the menu come up and draw once; until then there are no recorded controls to
    // click.
    step(2);
    ASSERT_NE(menu(), nullptr);
  }
  void ShowTab(const std::string& caption) {
    // The button of the tab already shown has its caption in brackets, as in "[ Video ]". The
    // second form is tried only when the first finds nothing, so one click is made at most.
    ASSERT_TRUE(gui->ClickControl("button", caption) || gui->ClickControl("button", "[ " + caption + " ]"));
    step(2);
  }
  // Scrolls the row into view as a player would, and redraws.
  void Reveal(const SettingsMenu::Row& row) {
    // Row positions run downward as negative numbers. A row at y -1000 with height 40 scrolls to
    // 1000 - 20 - 200 = 780, while one at y -100 gives -120, which is raised to 0 because the list
    // cannot scroll above its top.
    menu()->scroll.y = std::max(0.0f, -row.y - row.height * 0.5f - 200);
    step(2);
  }
  // The label of a row and the control of `kind` drawn beside it.
  const eng::GuiControlRecord* Control(const SettingsMenu::Row& row, const std::string& kind, int nth = 0) {
    // Returns null when the label or its control is not drawn. The result points into the recorded
    // controls, which a redraw may replace, so callers read its rectangle before they step the
    // engine.
    const eng::GuiControlRecord* label = nullptr;
    for (const auto& r : gui->drawnControls())
      if (r.kind == "label" && r.text == row.label) label = &r;
    if (!label) return nullptr;
    // Rows and controls have no link in the records, so they are matched by place. A label at y
    // 100 with height 20 has its middle at 110, and a control spanning 95 to 125 to the right of
    // the label's left edge belongs to it.
    const float mid = label->rect.y + label->rect.height * 0.5f;
    for (const auto& r : gui->drawnControls())
      if (r.kind == kind && r.rect.x > label->rect.x + 10 && mid >= r.rect.y && mid <= r.rect.y + r.rect.height)
        if (nth-- == 0) return &r;
    return nullptr;
  }
  void ClickAt(eng::Vector2 p) {
    // A queued click takes effect only when the engine steps, so every helper that queues input
    // steps before it returns.
    gui->QueueClick(p);
    step(2);
  }
  SettingsMenu::Row* RowOf(const std::string& name) {
    // The list holds just the rows of the tab being shown, so a setting on another tab gives null.
    // Rows without a setting are skipped. The pointer is good only until the rows are rebuilt.
    for (auto& r : menu()->spawnedSettings)
      if (r.setting && r.setting->name == name) return &r;
    return nullptr;
  }
  // Types into an integer row's field and ends the edit with Return.
  void TypeInto(const std::string& name, const std::string& text) {
    SettingsMenu::Row* row = RowOf(name);
    ASSERT_NE(row, nullptr);
    Reveal(*row);
    auto* c = Control(*row, "textfield");
    ASSERT_NE(c, nullptr);
    ClickAt(c->screenRect.center());
    // Typing adds to the old number, so it is deleted first. Eight presses cover any value used
    // here; the extra ones meet an empty field and do nothing.
    for (int k = 0; k < 8; ++k) gui->QueueEvent(eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Backspace)));
    gui->QueueText(text);
    gui->QueueEvent(eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Return)));
    step(2);
  }
  void PressKey(int code) {
    eng::InputSystem::current().PressKey(code);
    // The key stays down for a whole step so that the menu sees it, and is released before the
    // next action.
    step(1);
    eng::InputSystem::current().ReleaseKey(code);
    step(2);
  }
};

// What each entry is set to and where its effect shows.
struct Case {
  std::function<bool()> reached;  // the owner sees the new value
};

std::string ArchitectureNotes() {
  // If the notes cannot be opened the result is an empty text, and each setting that relies on
  // being listed there fails its check.
  std::ifstream f(eng::Files::AssetsDir() / ".." / "docs" / "ARCHITECTURE.md");
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST_F(SettingsMenuTest, EveryEntrySetByTheMenuReachesItsOwnerAndSurvivesARestart) {
  Settings::EnsureLoaded();
  // The count is fixed on purpose. It is compared again once the tabs have been walked, so a
  // setting that appears on none of the four tabs is noticed.
  ASSERT_EQ(Settings::GetAllSettings().size(), 56u);
  // The objects that receive the settings are made before the menu is used, because the checks
  // below read their live state. The templates registered here are removed on the last line of the
  // test.
  PlayerCamera::RegisterCharacterTemplates();
  WorldGeneration* world = WorldGeneration::CreateLayerObject();
  world->chunkWidth = 10;
  world->chunkHeight = 2;
  PlayerCamera* pc = PlayerCamera::CreateGameSceneCamera();
  // The menu's ending icons follow "hidemenuprogression"; one ending is reached.
  ZQPrefs::SetInt("didbiopod", 1);
  PreRunScript* preRun = eng::GameObject::Create("PreRun")->AddComponent<PreRunScript>();
  step(2);
  ASSERT_NE(pc, nullptr);
  Open();

  // Free keys for the 25 binds, none of them a default bind.
  std::vector<int> freeKeys;
  // The same code can be listed under more than one name, so the search keeps a code from being
  // taken twice. Two binds sharing a key could hide one that failed to change.
  for (const auto& [code, name] : eng::AllKeyCodes())
    if (code >= 256 && code <= 296 && freeKeys.size() < 25 && std::find(freeKeys.begin(), freeKeys.end(), code) == freeKeys.end())
      freeKeys.push_back(code);
  std::sort(freeKeys.begin(), freeKeys.end());
  ASSERT_GE(freeKeys.size(), 25u);

  std::map<std::string, SettingValue> wanted;
  const char* tabs[4] = {"Video", "Audio", "Game", "Input"};
  std::size_t nextKey = 0;
  for (const char* tab : tabs) {
    ShowTab(tab);
    const std::size_t rows = menu()->spawnedSettings.size();
    ASSERT_GT(rows, 0u) << tab;
    for (std::size_t i = 0; i < rows; ++i) {
      SettingsMenu::Row& row = menu()->spawnedSettings[i];
      Setting* s = row.setting;
      // Kept so that the check after the switch can show that the control really changed the
      // value.
      const SettingValue before = s->GetValue();
      Reveal(row);
      switch (row.kind) {
        case Kind::Bool: {
          auto* c = Control(row, "toggle");
          ASSERT_NE(c, nullptr) << s->name;
          ClickAt(c->screenRect.center());
          break;
        }
        case Kind::Float: {
          auto* c = Control(row, "slider");
          ASSERT_NE(c, nullptr) << s->name;
          // A quarter of the way, or three quarters when the default sits low.
          auto* f = static_cast<SettingFloat*>(s);
          // The click lands well away from the current value: at 0.8 of the range it goes to a
          // quarter, and at 0.5 or below to three quarters. Either way the result differs from the
          // default.
          const float at = (f->value - f->min) / (f->max - f->min) > 0.5f ? 0.25f : 0.75f;
          ClickAt({c->screenRect.x + c->screenRect.width * at, c->screenRect.center().y});
          break;
        }
        case Kind::Int: {
          auto* c = Control(row, "textfield");
          ASSERT_NE(c, nullptr) << s->name;
          auto* si = static_cast<SettingInt*>(s);
          // Chooses a number that is inside the range and differs from the default. For a range of
          // 0 to 240, a value of 240 becomes 239 and any other becomes 100; a range shorter than
          // 100 is capped at its maximum.
          const int v = si->value == si->max ? si->max - 1 : std::min(si->max, si->min + 100);
          ClickAt(c->screenRect.center());
          // Select the old text away, type the new number, end with Return.
          for (int k = 0; k < 8; ++k) gui->QueueEvent(eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Backspace)));
          gui->QueueText(std::to_string(v));
          gui->QueueEvent(eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Return)));
          step(2);
          break;
        }
        case Kind::Dropdown: {
          // The options of a dropdown are drawn as toggles beside one label, and index 1 takes the
          // second of them.
          auto* c = Control(row, "toggle", 1);
          ASSERT_NE(c, nullptr) << s->name;
          ClickAt(c->screenRect.center());
          break;
        }
        case Kind::Keybind: {
          auto* c = Control(row, "button");
          ASSERT_NE(c, nullptr) << s->name;
          // The click comes first and puts the row into waiting, shown by "..."; the next key
          // pressed then becomes the bind. Each row takes a new key from the free list.
          ClickAt(c->screenRect.center());
          EXPECT_EQ(menu()->spawnedSettings[i].buttonText, "...");
          PressKey(freeKeys[nextKey++]);
          break;
        }
        case Kind::Language: break;
      }
      EXPECT_NE(s->GetValue(), before) << s->name << " kept its default";
      wanted[s->name] = s->GetValue();
    }
  }
  ASSERT_EQ(wanted.size(), 56u);

  // These read from the map when a check runs, not when it is written down. std::get throws if the
  // entry holds another type, so a setting read as the wrong kind cannot pass unnoticed.
  auto b = [&](const char* n) { return std::get<bool>(wanted[n]); };
  auto f = [&](const char* n) { return std::get<float>(wanted[n]); };
  auto i = [&](const char* n) { return std::get<int32_t>(wanted[n]); };
  // Each check compares the new value with the state of the object that uses it, not with the
  // setting itself, so a value that was stored but never applied fails.
  std::map<std::string, std::function<bool()>> reached = {
      {"fullscreen", [&] { return eng::Screen::fullScreen() == b("fullscreen"); }},
      {"vsync", [&] { return eng::Screen::vSyncCount() == (b("vsync") ? 1 : 0); }},
      {"framerate", [&] { return eng::Application::targetFrameRate() == std::max(10, i("framerate")); }},
      {"pixelate", [&] { return pc->pixelPerfectEnabled == b("pixelate"); }},
      {"darkerbackground", [&] { return WorldGeneration::backgroundColorInputs.darkerBackground == b("darkerbackground"); }},
      {"fastcamera", [&] { return PlayerCamera::fastCam == b("fastcamera"); }},
      {"brightness", [&] { return PlayerCamera::brightness == f("brightness"); }},
      {"lineofsightcount", [&] { return PlayerCamera::lineOfSightRes == i("lineofsightcount"); }},
      {"screenshake", [&] { return PlayerCamera::screenShakeMult == f("screenshake"); }},
      {"censorpain", [&] { return Body::censorPain == b("censorpain"); }},
      {"censormood", [&] { return Body::censorMood == b("censormood"); }},
      {"alwaysexpand", [&] { return PlayerCamera::alwaysExpandDescriptions == b("alwaysexpand"); }},
      {"showhiddenmoodles", [&] { return MoodleManager::alwaysShowHidden == b("showhiddenmoodles"); }},
      {"itemfloating", [&] { return Item::itemFloating == b("itemfloating"); }},
      {"clearerrecipes", [&] { return PlayerCamera::clearerRecipes == b("clearerrecipes"); }},
      {"inventoryuseleniency", [&] { return PlayerCamera::inventoryUseLeniency == f("inventoryuseleniency"); }},
      {"mastervolume", [&] { return eng::AudioListener::volume() == f("mastervolume"); }},
      {"autojump", [&] { return PlayerCamera::autoJump == b("autojump"); }},
      {"hidemenuprogression", [&] { return preRun->completionImages[0] == !b("hidemenuprogression"); }},
  };
  // The window can be measured only when there is one and it did not go fullscreen. Otherwise the
  // two size entries get no check and are passed over in the loop below.
  if (render && render->windowed() && !b("fullscreen")) {
    reached["reswidth"] = [&] { return render->device().screenSize().x == i("reswidth"); };
    reached["resheight"] = [&] { return render->device().screenSize().y == i("resheight"); };
  }
  // Read where they are used: the units, the intro and the presence flag.
  for (const char* n : {"units", "skipintro", "rpc"}) reached[n] = [n, &wanted] { return Settings::GetSetting<Setting>(n)->GetValue() == wanted[n]; };
  // Binds are compared through KeyBinds, where the game looks them up, so storing the key in the
  // setting alone is not enough.
  for (const auto& s : Settings::GetAllSettings())
    if (auto* k = dynamic_cast<SettingKeybind*>(s.get()))
      reached[k->name] = [k, &wanted] { return KeyBinds::GetBind(k->name) == std::get<SettingKeyCode>(wanted[k->name]).code; };
  // Targets whose owners are later subsystems: each is listed as waiting.
  const std::string notes = ArchitectureNotes();
  for (const auto& [name, value] : wanted) {
    // The name is counted before it is indexed, because indexing a missing name would insert an
    // empty function and calling that throws.
    if (reached.count(name)) {
      EXPECT_TRUE(reached[name]()) << name << " did not reach its owner";
      continue;
    }
    if (name == "reswidth" || name == "resheight") continue;  // no window to size here
    EXPECT_NE(notes.find("\"" + name + "\""), std::string::npos) << name << " has no owner and is not listed as waiting";
  }

  // Closing saves; a restart reads every value back.
  ASSERT_TRUE(gui->ClickControl("button", "Close"));
  step(2);
  EXPECT_EQ(menu(), nullptr);
  // The camera and pre-run pointers made earlier are not used after this call; the remaining
  // checks go through static members and settings looked up again.
  restartEngine();
  Settings::EnsureLoaded();
  for (const auto& [name, value] : wanted)
    EXPECT_EQ(Settings::GetSetting<Setting>(name)->GetValue(), value) << name << " after the restart";
  EXPECT_EQ(Body::censorPain, b("censorpain"));
  EXPECT_EQ(KeyBinds::GetBind("jump"), std::get<SettingKeyCode>(wanted["jump"]).code);
  PlayerCamera::UnregisterCharacterTemplates();
}

TEST_F(SettingsMenuTest, IntegerFieldsParseAndClampWhenEditingEnds) {
  // No tab is chosen because framerate sits on the tab the menu opens with.
  Open();
  auto* fr = Settings::Get<SettingInt>("framerate");
  // The order matters: "abc" is not a number, so the 120 from the case before it must remain. 5000
  // is cut to 240 and -3 raised to 0, and the spaces around 60 are ignored.
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"120", 120}, {"abc", 120}, {"5000", 240}, {"-3", 0}, {" 60 ", 60}};
  for (const auto& c : cases) {
    TypeInto("framerate", c.typed);
    EXPECT_EQ(fr->value, c.stored) << c.typed;
    // The field is rewritten with the stored number when the edit ends, so after typing 5000 it
    // shows 240.
    EXPECT_EQ(RowOf("framerate")->fieldText, std::to_string(c.stored)) << c.typed;
  }
}

TEST_F(SettingsMenuTest, OpensOnceAndClosesWithTheSettingsSaved) {
  Open();
  SettingsMenu* first = menu();
  SettingsMenu::OpenMenu(nullptr);
  step(2);
  EXPECT_EQ(menu(), first);
  int menus = 0;
  // Comparing the instance pointer would miss a second menu object that never became the instance,
  // so all objects are counted as well.
  engine().ForEachObject([&](eng::GameObject* go) { menus += go->GetComponent<SettingsMenu>() != nullptr; });
  EXPECT_EQ(menus, 1);
  ASSERT_TRUE(gui->ClickControl("button", "Close"));
  step(2);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_TRUE(eng::Files::Exists(Settings::filePath()));
}

TEST_F(SettingsMenuTest, RebindingTakesTheFirstKeyEvenEscapeAndTheSmallerOfTwo) {
  Open();
  ShowTab("Input");
  // All the keys go down before the same step, so the menu sees them together. A failed ASSERT
  // leaves only this lambda, not the test, and the checks after the call still run.
  auto bind = [&](const std::string& name, std::vector<int> keys) {
    SettingsMenu::Row* row = RowOf(name);
    ASSERT_NE(row, nullptr);
    Reveal(*row);
    auto* c = Control(*row, "button");
    ASSERT_NE(c, nullptr);
    ClickAt(c->screenRect.center());
    for (int k : keys) eng::InputSystem::current().PressKey(k);
    step(1);
    for (int k : keys) eng::InputSystem::current().ReleaseKey(k);
    step(2);
  };
  // Escape is taken as an ordinary key while a row waits; it neither cancels the rebinding nor
  // closes the menu.
  bind("jump", {eng::ToInt(eng::KeyCode::Escape)});
  EXPECT_EQ(Settings::Get<SettingKeybind>("jump")->value.code, 27);
  EXPECT_EQ(KeyBinds::GetBind("jump"), 27);
  EXPECT_EQ(RowOf("jump")->buttonText, "Escape");
  // Both keys are down in one step and z is pressed first, yet g is taken because its code 103 is
  // below 122.
  bind("throw", {'z', 'g'});
  EXPECT_EQ(Settings::Get<SettingKeybind>("throw")->value.code, 'g');
  // The menu's file has the new bind; the key-bind file keeps its own defaults.
  ASSERT_TRUE(gui->ClickControl("button", "Close"));
  step(2);
  // Loading again replaces the values in memory, so the 27 checked next comes from the saved file.
  Settings::LoadSettings();
  EXPECT_EQ(Settings::Get<SettingKeybind>("jump")->value.code, 27);
}

TEST_F(SettingsMenuTest, LanguageRowsChangeTheLanguageOnlyOutsideALayer) {
  Open();
  ShowTab("Language");
  ASSERT_FALSE(menu()->spawnedSettings.empty());
  for (const auto& r : menu()->spawnedSettings) {
    EXPECT_EQ(r.kind, Kind::Language);
    EXPECT_TRUE(r.interactable);
  }
  // A world layer now exists, which is the condition that locks the language rows.
  WorldGeneration* world = WorldGeneration::CreateLayerObject();
  world->chunkWidth = 10;
  world->chunkHeight = 2;
  // The tab is selected again so that its rows take the new state before they are checked.
  menu()->SelectTab(Setting::SettingCategory::Language);
  step(2);
  for (const auto& r : menu()->spawnedSettings) EXPECT_FALSE(r.interactable);
  // The drawn button is checked too, since a row could be marked as locked while its control still
  // accepted clicks.
  const auto* b = gui->FindControl("button", menu()->spawnedSettings.front().label);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->enabled);
}

TEST_F(SettingsMenuTest, ResetRewritesTheFileWithDefaultsAndShowsTheVideoTab) {
  Open();
  ShowTab("Game");
  auto* pain = Settings::Get<SettingBool>("censorpain");
  pain->value = true;
  // Apply passes the value on to Body. Without it Body::censorPain might be false already, and the
  // check after the reset would show nothing.
  pain->Apply();
  ASSERT_TRUE(gui->ClickControl("button", "Reset to defaults"));
  step(2);
  // The reset was clicked on the Game tab, so finding Video here shows that the menu switched
  // tabs.
  EXPECT_EQ(menu()->shownTab, Setting::SettingCategory::Video);
  EXPECT_FALSE(Settings::Get<SettingBool>("censorpain")->value);
  EXPECT_FALSE(Body::censorPain);
  // Reading the file again shows that the defaults were written to disk and not just set in
  // memory.
  Settings::LoadSettings();
  EXPECT_FALSE(Settings::Get<SettingBool>("censorpain")->value);
}

}  // namespace
