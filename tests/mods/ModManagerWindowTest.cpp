// The mod manager window from the menu: the MODS button, the cards, installing
// a ZIP through the document picker, switching, deleting, a broken mod's reason.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "mods/ZQBuiltinMods.h"
#include "mods/ZQKestrelGeneticsNative.h"
#include "mods/ZQModManager.h"
#include "mods/ZQModManagerMenuEntry.h"
#include "mods/ZQModManagerUI.h"
#include "mods/ZipFixture.h"
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"
#include "port/frontend/MenuFixture.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"

namespace {

namespace fs = std::filesystem;
using Picker = ZQAndroidDocumentPicker;

// The platform's picker screen, answering with a prepared result.
struct FakePicker : ZQDocumentPickerBridge {
  // mime records what the window asked for; result is the answer a test sets for it to collect.
  std::string mime, result;
  void Pick(const std::string& m) override { mime = m; }
  // Hands the answer out once and leaves an empty string behind, so later polls cannot deliver the
  // same pick twice.
  std::string ConsumeResult() override { return std::exchange(result, ""); }
};

class ModManagerWindowTest : public menutest::MenuTest {
 protected:
  FakePicker picker;
  void SetUp() override {
    MenuTest::SetUp();
    // The preference and the installers are set up before Boot, so the menu starts with both in
    // place.
    SetPref("skipintro", 1);
    RegisterModInstallers();
    Boot();
    PassWarning();
    Picker::SetBridge(&picker);
  }
  void TearDown() override {
    // The bridge points at a member of this fixture, so it is taken away before the fixture is
    // destroyed.
    Picker::SetBridge(nullptr);
    MenuTest::TearDown();
  }
  fs::path Root() const { return ZQModManager::Root(); }
  void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // The pointer leads into Mods; tests call this again after each change instead of keeping it.
  ZQInstalledMod* Find(const std::string& id) {
    for (auto& m : ZQModManager::Instance->Mods)
      if (m.id == id) return &m;
    return nullptr;
  }
  // Picks a file through the window's "+ ZIP" and lets the picker answer.
  void PickThroughWindow(const std::string& answer) {
    // In a helper, a failed ASSERT leaves only the helper; the test that called it goes on.
    ASSERT_TRUE(Click("+ ZIP"));
    EXPECT_NE(picker.mime.find("zip"), std::string::npos);
    picker.result = answer;
    // The answer is not pushed to the window: it takes some frames to collect it and finish the
    // install.
    step(12);
  }
  bool HasLabelStarting(const std::string& prefix) const {
    for (auto* r : gui->FindControls("label"))
      if (r->text.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(ModManagerWindowTest, TheMenuButtonSitsAboveThePlazaPlaceAndOpensTheWindow) {
  const auto* mods = Button("MODS");
  ASSERT_NE(mods, nullptr);
  // At 1920x1080 the scale is 1. The MODS button takes its place from this rectangle: its own
  // height of 72 and a gap of 14 put it 86 above, with y running downwards.
  const eng::Rect anchor = ZQModManagerMenuEntry::ResolvePlazaRect({1920, 1080}, {0, 0, 1920, 1080});
  EXPECT_FLOAT_EQ(anchor.width, 320);
  EXPECT_FLOAT_EQ(anchor.height, 72);
  EXPECT_FLOAT_EQ(mods->rect.width, 320);
  EXPECT_FLOAT_EQ(mods->rect.y, anchor.y - 14 - 72);
  EXPECT_EQ(ZQModManagerMenuEntry::FontSize(1080), 27);
  // A short screen: s = 0.7.
  const eng::Rect small = ZQModManagerMenuEntry::ResolvePlazaRect({1344, 756}, {0, 0, 1344, 756});
  // Plain scaling by 0.7 would give a width of 224, a height of 50.4 and a font of 18.9. The
  // larger values expected here keep the button usable on a short screen.
  EXPECT_FLOAT_EQ(small.width, 245);
  EXPECT_FLOAT_EQ(small.height, 58);
  EXPECT_EQ(ZQModManagerMenuEntry::FontSize(756), 22);

  // Read before the click, so the later check shows that opening the window is what hid the plaza
  // button.
  const bool plazaBefore = ZQMainMenuMultiplayerStack::IsBaseMainMenuVisible();
  ASSERT_TRUE(Click("MODS"));
  EXPECT_TRUE(ZQModManagerUI::IsOpen());
  EXPECT_EQ(Button("MODS"), nullptr);  // hidden while the window is open
  EXPECT_TRUE(plazaBefore);
  EXPECT_FALSE(ZQMainMenuMultiplayerStack::IsBaseMainMenuVisible());  // so is the plaza button
  EXPECT_TRUE(HasLabel("MOD MANAGER"));
  EXPECT_TRUE(HasLabel("QoL Drift (Mobile)  v1.0.5.2-native.2"));
  EXPECT_EQ(Button("Delete"), nullptr);  // built-in mods cannot be deleted
  ASSERT_TRUE(Click("X"));
  EXPECT_FALSE(ZQModManagerUI::IsOpen());
  EXPECT_NE(Button("MODS"), nullptr);
  // Escape closes it too.
  ZQModManagerUI::Open();
  // The key is held for two frames so the window sees it, then released so that it does not stay
  // down in the shared input state.
  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  step(2);
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  EXPECT_FALSE(ZQModManagerUI::IsOpen());
}

TEST_F(ModManagerWindowTest, InstallSwitchAndDeleteThroughTheWindowWhileABrokenModShowsWhy) {
  Write(Root() / "broken/mod.json", "{oops");
  // The manager made its list during Boot, so a folder written afterwards needs a Refresh to
  // appear.
  ZQModManager::Instance->Refresh();
  ASSERT_TRUE(Click("MODS"));
  EXPECT_TRUE(HasLabelStarting("• mod.json is invalid"));
  EXPECT_TRUE(HasLabel("Broken · 손상됨 / Broken"));

  // Placed beside the mods root and not inside it, so the package is not itself among the mods
  // being listed.
  const fs::path zip = fs::path(ZQModManager::Root()).parent_path() / "pack.zip";
  test::ZipFixture().Add("mypack/mod.json", R"({"id":"good.pack","name":"Good pack","version":"1.2"})")
      .Add("mypack/readme.txt", "hello").Write(zip);
  // An answer is a status word, a bar and an encoded payload: the path after OK, the reason after
  // ERROR. CANCEL stands alone.
  PickThroughWindow("OK|" + Picker::Encode(zip.string()));
  ASSERT_NE(Find("good.pack"), nullptr);
  EXPECT_TRUE(HasLabel("Good pack  v1.2"));
  EXPECT_FALSE(ZQModManagerUI::Instance()->message.empty());
  EXPECT_TRUE(Find("good.pack")->enabled);

  // A broken mod cannot be switched on: its toggle stays off.
  ZQModManager::Instance->SetEnabled(Find("broken"), true);
  EXPECT_FALSE(Find("broken")->enabled);

  // Switching the good pack off and on through the toggle of its card.
  auto clickToggleOf = [&](const std::string& name) {
    const auto* label = gui->FindControl("label", name);
    ASSERT_NE(label, nullptr);
    const eng::GuiControlRecord* t = nullptr;
    for (auto* r : gui->FindControls("toggle"))
      if (std::abs(r->screenRect.center().y - label->screenRect.center().y) < 30) t = r;
    ASSERT_NE(t, nullptr);
    gui->QueueClick(t->screenRect.center());
    step(3);
  };
  clickToggleOf("Good pack  v1.2");
  EXPECT_FALSE(Find("good.pack")->enabled);
  // With a default of 1, reading 0 proves that the click stored the switch and did not just change
  // the list entry.
  EXPECT_EQ(ZQPrefs::GetInt(ZQModManager::EnabledKey("good.pack"), 1), 0);
  clickToggleOf("Good pack  v1.2");
  EXPECT_TRUE(Find("good.pack")->enabled);
  clickToggleOf("broken");  // a broken mod stays off
  EXPECT_FALSE(Find("broken")->enabled);
  // Deleting: the button of the last card (the good pack comes after "broken").
  const size_t before = ZQModManager::Instance->Mods.size();
  ASSERT_TRUE(Click("Delete"));
  EXPECT_EQ(ZQModManager::Instance->Mods.size(), before - 1);
  EXPECT_EQ(Find("good.pack"), nullptr);
  EXPECT_FALSE(fs::exists(Root() / "mypack"));
  EXPECT_NE(Find("broken"), nullptr);
}

TEST_F(ModManagerWindowTest, PickerFailuresShowTheirReasonAndACancelKeepsTheMessage) {
  ASSERT_TRUE(Click("MODS"));
  const fs::path bad = fs::path(ZQModManager::Root()).parent_path() / "bad.zip";
  // The manifest's own path climbs out of the package, so the install has to be refused and the
  // window must say why.
  test::ZipFixture().Add("../evil/mod.json", R"({"id":"evil"})").Write(bad);
  PickThroughWindow("OK|" + Picker::Encode(bad.string()));
  const std::string refused = ZQModManagerUI::Instance()->message;
  EXPECT_FALSE(refused.empty());
  EXPECT_EQ(Find("evil"), nullptr);
  EXPECT_FALSE(fs::exists(fs::path(ZQModManager::Root()).parent_path() / "evil"));
  PickThroughWindow("CANCEL");
  // A cancel is not a result: the refusal from the pick before stays on show.
  EXPECT_EQ(ZQModManagerUI::Instance()->message, refused);
  PickThroughWindow("ERROR|" + Picker::Encode("no storage"));
  EXPECT_NE(ZQModManagerUI::Instance()->message.find("no storage"), std::string::npos);
}

TEST_F(ModManagerWindowTest, ADragOverTwelvePixelsScrollsAndHoldsBackTapsForAMoment) {
  // Twenty cards make the list taller than the window; without that there would be nothing to
  // scroll.
  for (int i = 0; i < 20; ++i) Write(Root() / ("m" + std::to_string(i)) / "mod.json", R"({"id":"m)" + std::to_string(i) + R"("})");
  ZQModManager::Instance->Refresh();
  ASSERT_TRUE(Click("MODS"));
  auto* ui = ZQModManagerUI::Instance();
  const eng::Rect c = ui->contentRect;
  auto& in = eng::InputSystem::current();
  // contentRect has y running down and touches have it running up, so the centre is mirrored on
  // the 1080 high screen.
  const eng::Vector2 start{c.x + c.width / 2, 1080 - (c.y + c.height / 2)};  // screen points, y up
  in.BeginTouch(3, start);
  step(1);
  // Each move is given from the start point, not from the last position: first 10 pixels in all,
  // then 40.
  in.MoveTouch(3, start + eng::Vector2{0, 10});
  step(1);
  EXPECT_EQ(ui->scroll.y, 0);  // within 12 pixels: no scroll
  in.MoveTouch(3, start + eng::Vector2{0, 40});
  step(1);
  // Only the part of the drag after the last position counts once scrolling begins: 40 - 10 = 30.
  // The first 10 pixels are not made up for.
  EXPECT_FLOAT_EQ(ui->scroll.y, 30);
  // Taps are held back until this time, so that lifting the finger after a drag does not press a
  // button under it. It is compared with unscaled time.
  EXPECT_GT(ui->blockClickUntil, eng::Time::unscaledTime());
  in.EndTouch(3);
  step(1);
  // -1 means that no finger is scrolling; a value left at 3 would tie the list to a touch that has
  // ended.
  EXPECT_EQ(ui->scrollFinger, -1);
}

}  // namespace

namespace {

// The genetics mod's card shows the chosen species and steps to the next one.
TEST_F(ModManagerWindowTest, TheGeneticsCardShowsItsSpeciesAndTheNextButtonChangesIt) {
  ASSERT_TRUE(Click("MODS"));
  EXPECT_EQ(Button("Next species"), nullptr) << "only while the mod is on";
  ZQInstalledMod* mod = Find(ZQBuiltinMods::KestrelGeneticsId);
  ASSERT_TRUE(mod);
  ZQModManager::Instance->SetEnabled(mod, true);
  // The card needs frames to be drawn again before its new label and button can be found.
  step(2);
  // The test relies on the first species being selected at the start and on the list having at
  // least two.
  const auto& list = ZQKestrelGeneticsNative::Species();
  EXPECT_TRUE(HasLabel("Selected species: " + list[0]));
  ASSERT_TRUE(Click("Next species"));
  // The selection itself is checked at once, the label only after two more frames, when the card
  // has been redrawn with the new name.
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectedSpecies(), list[1]);
  step(2);
  EXPECT_TRUE(HasLabel("Selected species: " + list[1]));
}

}  // namespace
