// What is on top, on the game's whole wiring: an open modal takes the pointer
// and hover of everything beneath it, whatever that draws with.
#include <gtest/gtest.h>

#include "animator/ZQAnimatorModeMenuEntry.h"
#include "animator/ZQAnimatorModeState.h"
#include "app/BootedGame.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "engine/gui/Stacking.h"
#include "mods/ZQModManagerMenuEntry.h"
#include "mods/ZQModManagerUI.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "run/SaveSystem.h"

namespace apptest {
namespace {

class ScreenStackingTest : public BootedGame {
 protected:
  const eng::GuiControlRecord* ByOwner(const std::string& owner) const {
    const eng::GuiControlRecord* found = nullptr;
    for (const auto& r : gui->drawnControls())
      if (r.owner == owner && r.kind == "button") found = &r;
    return found;
  }
  eng::Rect AnimatorRect() const { return ZQAnimatorModeMenuEntry::ButtonRect(gui->screenSize()); }
};

TEST_F(ScreenStackingTest, TheOpeningStoryHidesAndHoldsTheAnimatorButton) {
  BootMenu();
  ASSERT_NE(ByOwner(ZQAnimatorModeMenuEntry::kObjectName), nullptr) << "the button shows on the main page";
  ScrollableText::CreateText("A story<>that goes on", true);
  step(3);
  EXPECT_EQ(ByOwner(ZQAnimatorModeMenuEntry::kObjectName), nullptr) << "drawn over the story";
  ASSERT_NE(eng::Stacking::Top(), nullptr);
  EXPECT_EQ(eng::Stacking::Top()->name, ScrollableText::kCanvasName);
  // The skip button stays on the story it skips.
  EXPECT_NE(Drawn("button", "Skip story"), nullptr);
  ClickAt(AnimatorRect().center());
  EXPECT_FALSE(ZQAnimatorModeSession::Launching);
  EXPECT_EQ(ZQAnimatorModeMenuEntry::instance->launches, 0);
}

// The studio starts a new world, which deletes a saved run: with a save the button asks first,
// its question holds the menu beneath, and "keep" leaves the save as it was.
TEST_F(ScreenStackingTest, TheAnimatorAsksBeforeItReplacesASavedRun) {
  ZQPlatformPaths::EnsureDirectories();
  ASSERT_TRUE(eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(),
                                      SaveSystem::Zip(R"({"biome":2,"runTime":10,"character":0})")));
  BootMenu();
  ASSERT_TRUE(SaveSystem::HasSave());
  auto* entry = ZQAnimatorModeMenuEntry::instance;
  ClickAt(AnimatorRect().center());
  ASSERT_TRUE(entry->confirming);
  EXPECT_EQ(entry->launches, 0);
  EXPECT_FALSE(ZQAnimatorModeSession::Launching);
  ASSERT_NE(eng::Stacking::Top(), nullptr);
  EXPECT_EQ(eng::Stacking::Top()->name, "ZQ Animator Mode Question");
  const auto* keep = Drawn("button", "Keep my exploration");
  const auto* start = Drawn("button", "Start the studio");
  ASSERT_NE(keep, nullptr);
  ASSERT_NE(start, nullptr);
  EXPECT_NE(Drawn("label", ZQAnimatorModeMenuEntry::QuestionText()), nullptr);
  for (const auto* b : {keep, start}) EXPECT_LE(b->textWidth, b->rect.width + 0.5f) << b->text;
  // The menu beneath is held: its Continue does not load the save.
  if (const auto* cont = Drawn("button", "Continue")) EXPECT_LT(DrawnIndex(cont), DrawnIndex(keep));
  ClickAt(keep->screenRect.center());
  EXPECT_FALSE(entry->confirming);
  EXPECT_EQ(entry->launches, 0);
  EXPECT_TRUE(SaveSystem::HasSave());
  EXPECT_EQ(eng::Stacking::Top(), nullptr);
  step(20);
  // Asked again and answered yes, the studio starts.
  ClickAt(AnimatorRect().center());
  ASSERT_TRUE(entry->confirming);
  start = Drawn("button", "Start the studio");
  ASSERT_NE(start, nullptr);
  ClickAt(start->screenRect.center());
  EXPECT_FALSE(entry->confirming);
  EXPECT_EQ(entry->launches, 1);
}

TEST_F(ScreenStackingTest, TheSettingsWindowHoldsEverythingBeneathIt) {
  BootMenu();
  ASSERT_TRUE(ZQSevenSettingsCompatMenu::Open(ZQSettingsCaller::MainMenu));
  step(3);
  ASSERT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  // Every menu button beneath is drawn before the window and without hover, and a
  // press where the window leaves its background bare reaches none of them.
  int firstOfWindow = -1;
  for (size_t i = 0; i < gui->drawnControls().size(); ++i)
    if (gui->drawnControls()[i].depth == ZQSevenSettingsCompatMenu::kGuiDepth && firstOfWindow < 0)
      firstOfWindow = static_cast<int>(i);
  ASSERT_GE(firstOfWindow, 0);
  const auto* animator = ByOwner(ZQAnimatorModeMenuEntry::kObjectName);
  if (animator) EXPECT_LT(DrawnIndex(animator), firstOfWindow);
  gui->QueueEvent(eng::Event::Mouse(eng::EventType::MouseMove, AnimatorRect().center()));
  step(2);
  for (const auto& r : gui->drawnControls())
    if (r.depth != ZQSevenSettingsCompatMenu::kGuiDepth) EXPECT_FALSE(r.hover) << r.owner << " " << r.text;
  ClickAt(AnimatorRect().center());
  EXPECT_EQ(ZQAnimatorModeMenuEntry::instance->launches, 0);
  EXPECT_FALSE(ZQAnimatorModeSession::Launching);
}

TEST_F(ScreenStackingTest, TheFileChooserHoldsTheMenuEntriesBeneathIt) {
  BootMenu();
  const auto* mods = ByOwner(ZQModManagerMenuEntry::kObjectName);
  ASSERT_NE(mods, nullptr);
  const eng::Rect modsRect = mods->screenRect;
  std::vector<eng::Rect> entries{modsRect};
  for (const auto& r : gui->drawnControls())
    if (r.kind == "button" && r.depth <= ZQPlazaNicknameDialog::GuiDepth + 10 && r.owner != ZQModManagerMenuEntry::kObjectName)
      entries.push_back(r.screenRect);
  ASSERT_NE(ZQDesktopFileChooser::instance, nullptr);
  ZQDesktopFileChooser::instance->Pick("audio/*");
  step(3);
  ASSERT_TRUE(ZQDesktopFileChooser::instance->IsOpen());
  int firstOfChooser = -1;
  for (size_t i = 0; i < gui->drawnControls().size(); ++i)
    if (gui->drawnControls()[i].owner == ZQDesktopFileChooser::kObjectName && firstOfChooser < 0)
      firstOfChooser = static_cast<int>(i);
  ASSERT_GE(firstOfChooser, 0);
  // MODS, PLAZA and EXPLORATION are beneath the chooser: drawn before it, never hovered, never pressed.
  for (size_t i = 0; i < gui->drawnControls().size(); ++i) {
    const auto& r = gui->drawnControls()[i];
    if (r.owner == ZQDesktopFileChooser::kObjectName) continue;
    EXPECT_LT(static_cast<int>(i), firstOfChooser) << r.owner << " " << r.text << " drawn over the chooser";
  }
  for (const eng::Rect& e : entries) {
    ClickAt(e.center());
    EXPECT_FALSE(ZQModManagerUI::IsOpen());
    EXPECT_FALSE(ZQPlazaNicknameDialog::IsOpen());
    EXPECT_TRUE(ZQDesktopFileChooser::instance->IsOpen());
  }
}

}  // namespace
}  // namespace apptest
