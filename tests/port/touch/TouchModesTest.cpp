/*
 * Checks how stored touch settings are read, repaired and mirrored, and how the controls in the
 * game scene follow them. The first fixture works on preferences alone, through the mode config
 * and the parity runtime. The second changes a mode or a game state in a running scene, steps
 * frames, and then looks at the classic pointer, the arrow objects and the virtual keys. Mode
 * changes reach the scene in the frame update, so a step stands between cause and expectation; the
 * application pause is the exception and acts at once.
 */
#include <gtest/gtest.h>

#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQPrefs.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQ484ApkParityRuntime.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "support/EngineFixture.h"

namespace touchtest {
namespace {

using eng::KeyCode;

class TouchConfigTest : public test::EngineTest {};

TEST_F(TouchConfigTest, StoredModesAreMendedOnReading) {
  struct Case {
    int stored;
    ZQMovementMode read;
    int storedAfter;
  };
  // Only the stored 1 is rewritten: it reads as the joystick and becomes 2. The out-of-range 7 and
  // -1 also read as the joystick, but stay in the store as they were.
  for (const Case& c : {Case{0, ZQMovementMode::ZQDPad, 0}, Case{1, ZQMovementMode::Joystick, 2},
                        Case{2, ZQMovementMode::Joystick, 2}, Case{3, ZQMovementMode::None, 3},
                        Case{7, ZQMovementMode::Joystick, 7}, Case{-1, ZQMovementMode::Joystick, -1}}) {
    SCOPED_TRACE(c.stored);
    ZQPrefs::SetInt(ZQTouchModeConfig::kMovementKey, c.stored);
    EXPECT_EQ(ZQTouchModeConfig::Movement(), c.read);
    // The fallback 99 matches no expected value, so a missing key cannot pass for a stored one.
    EXPECT_EQ(ZQPrefs::GetInt(ZQTouchModeConfig::kMovementKey, 99), c.storedAfter);
  }
  ZQTouchModeConfig::SetMovement(ZQMovementMode::VuzDPad);  // the retired mode is stored as the joystick
  EXPECT_EQ(ZQPrefs::GetInt(ZQTouchModeConfig::kMovementKey, 99), 2);

  // Out-of-range pointer values do not share one default as the movement values do: 5 reads as the
  // trackpad, -3 as classic touch.
  for (auto [stored, read] : {std::pair{5, ZQPointerMode::Trackpad}, std::pair{-3, ZQPointerMode::ClassicTouch}}) {
    ZQPrefs::SetInt(ZQTouchModeConfig::kPointerKey, stored);
    EXPECT_EQ(ZQTouchModeConfig::Pointer(), read) << stored;
  }
}

TEST_F(TouchConfigTest, OptionsClampAndTheOpacityIsReadOnce) {
  // Has to come before the getter, because that read creates the key with the value 1.
  EXPECT_FALSE(ZQPrefs::HasKey(ZQTouchModeConfig::kTwoFingerLongPressKey));
  EXPECT_TRUE(ZQTouchModeConfig::TrackpadTwoFingerLongPress());  // a fresh install writes the key
  EXPECT_EQ(ZQPrefs::GetInt(ZQTouchModeConfig::kTwoFingerLongPressKey, 0), 1);

  // The range 0.25 to 3 holds on both paths: a raw 9 is limited when read, while the setter limits
  // 0.1 before storing it.
  ZQPrefs::SetFloat(ZQTouchModeConfig::kTrackpadSensitivityKey, 9);
  EXPECT_FLOAT_EQ(ZQTouchModeConfig::TrackpadSensitivity(), 3);
  ZQTouchModeConfig::SetTrackpadSensitivity(0.1f);
  EXPECT_FLOAT_EQ(ZQPrefs::GetFloat(ZQTouchModeConfig::kTrackpadSensitivityKey, 0), 0.25f);

  // Has to precede the first opacity read, which keeps 0.05 raised to 0.15. The later raw 0.6
  // therefore goes unseen, while the setter replaces the kept value and 0.7 shows at once.
  ZQPrefs::SetFloat(ZQTouchModeConfig::kOpacityKey, 0.05f);
  EXPECT_FLOAT_EQ(ZQTouchModeConfig::ControlOpacity(), 0.15f);
  ZQPrefs::SetFloat(ZQTouchModeConfig::kOpacityKey, 0.6f);  // written by other means: seen after a restart
  EXPECT_FLOAT_EQ(ZQTouchModeConfig::ControlOpacity(), 0.15f);
  ZQTouchModeConfig::SetControlOpacity(0.7f);
  EXPECT_FLOAT_EQ(ZQTouchModeConfig::ControlOpacity(), 0.7f);
}

TEST_F(TouchConfigTest, ParityRuntimeMigratesAndMirrorsTheLegacyKeys) {
  // The retired value 1 is planted before the runtime starts, so finding 2 afterwards shows that
  // starting it migrates the store.
  ZQPrefs::SetInt(ZQTouchModeConfig::kMovementKey, 1);
  ZQ484ApkParityRuntime::Bootstrap();
  ZQ484ApkParityRuntime::Bootstrap();  // a second install finds the first
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQ484ApkParityRuntime>(true).size(), 1u);
  EXPECT_EQ(ZQPrefs::GetInt(ZQTouchModeConfig::kMovementKey, 0), 2);
  EXPECT_TRUE(ZQPrefs::HasKey(ZQTouchModeConfig::kPointerKey));
  // The legacy keys are flags: "joystick" is 1 in joystick mode and 0 in d-pad mode, "directtouch"
  // is 1 for classic touch and 0 for the trackpad. The fallback -1 tells a missing key from a 0.
  EXPECT_EQ(ZQPrefs::GetInt("joystick", -1), 1);
  EXPECT_EQ(ZQPrefs::GetInt("directtouch", -1), 1);
  ZQTouchModeConfig::SetPointer(ZQPointerMode::Trackpad);
  ZQTouchModeConfig::SetMovement(ZQMovementMode::ZQDPad);
  // One frame is allowed for the new modes to reach the legacy keys.
  step();
  EXPECT_EQ(ZQPrefs::GetInt("joystick", -1), 0);
  EXPECT_EQ(ZQPrefs::GetInt("directtouch", -1), 0);
}

// --- The manager in the game scene --------------------------------------------------

class TouchManagerTest : public TouchSceneTest {
 protected:
  ZQMobileTouchMouse* mouse() { return ZQMobileTouchMouse::instance; }
  // An arrow that does not exist counts as not shown, so the lookup is tested before it is
  // dereferenced.
  bool Shown(const char* glyph) { return Arrow(glyph) && Arrow(glyph)->activeSelf(); }
};

TEST_F(TouchManagerTest, GameplayKeepsTheClassicPointerAndTheDpad) {
  EXPECT_TRUE(ZQUnifiedTouchModeManager::ControlsAllowed());
  EXPECT_FALSE(ZQUnifiedTouchModeManager::EndingActive());
  ASSERT_NE(mouse(), nullptr);
  EXPECT_TRUE(mouse()->enabled());
  for (const char* g : {"\u25C0", "\u25BC", "\u25B6", "\u25B2"}) EXPECT_TRUE(Shown(g)) << g;

  // The trackpad mode switches the classic pointer off within a frame, after letting go of everything.
  ZQInput::SetVirtualKey(KeyCode::Mouse0, true);
  // Key and axis are set directly, with no finger behind them, so it is the mode switch and not a
  // lifted touch that clears them.
  ZQInput::SetVirtualMoveAxis({1, 0});
  ZQTouchModeConfig::SetPointer(ZQPointerMode::Trackpad);
  step();
  EXPECT_FALSE(mouse()->enabled());
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));
  EXPECT_FALSE(ZQInput::useMoveAxis());
  ZQTouchModeConfig::SetPointer(ZQPointerMode::ClassicTouch);
  step();
  EXPECT_TRUE(mouse()->enabled());

  // The joystick mode hides the arrows; no on-screen movement disables the pointer as well.
  ZQTouchModeConfig::SetMovement(ZQMovementMode::Joystick);
  step();
  EXPECT_FALSE(Shown("\u25B2"));
  EXPECT_TRUE(mouse()->enabled());
  ZQTouchModeConfig::SetMovement(ZQMovementMode::None);
  step();
  EXPECT_FALSE(mouse()->enabled());
  EXPECT_FALSE(Shown("\u25C0"));
}

TEST_F(TouchManagerTest, AWindowOrAnApplicationPauseTakesTheControlsAndReleasesHeldKeys) {
  eng::GameObject* up = Arrow("\u25B2");
  ASSERT_NE(up, nullptr);
  // A finger holds the up arrow.
  in().BeginTouch(3, Centre(up));
  step(2);
  ASSERT_TRUE(ZQInput::GetKey(KeyCode::W));

  engine().SetApplicationPaused(true);
  // No frame is stepped after the pause, so the release has to happen inside the pause call
  // itself.
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::W));
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
  engine().SetApplicationPaused(false);
  // The finger is still down through the pause; lifting it here lets the next part begin with a
  // fresh touch.
  in().EndTouch(3);
  step(2);

  // The settings window makes the controls not allowed: released and hidden, back on the next frame.
  bool settingsOpen = false;
  ZQGameplayUiInputGuard::overlays.settingsWindowOpen = [&] { return settingsOpen; };
  in().BeginTouch(4, Centre(up));
  step(2);
  ASSERT_TRUE(ZQInput::GetKey(KeyCode::W));
  settingsOpen = true;
  step();
  EXPECT_FALSE(ZQUnifiedTouchModeManager::ControlsAllowed());
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::W));
  EXPECT_FALSE(ZQMobileTouchMouse::instance->enabled());
  EXPECT_FALSE(up->activeSelf());
  // Lifted while the window is still open, so no old touch is resting on the arrow when it comes
  // back.
  in().EndTouch(4);
  settingsOpen = false;
  step();
  EXPECT_TRUE(up->activeSelf());
  EXPECT_TRUE(ZQMobileTouchMouse::instance->enabled());
  // The hook refers to the local settingsOpen, so it is cleared before that variable goes out of
  // scope.
  ZQGameplayUiInputGuard::overlays.settingsWindowOpen = nullptr;
}

TEST_F(TouchManagerTest, DeathEndsTheControls) {
  body->brainHealth = 0;
  step();
  EXPECT_FALSE(ZQUnifiedTouchModeManager::ControlsAllowed());
  EXPECT_FALSE(ZQMobileTouchMouse::instance->enabled());
  // The arrow is hidden, not destroyed: it can still be looked up after death.
  EXPECT_FALSE(Arrow("\u25BC")->activeSelf());
}

}  // namespace
}  // namespace touchtest
