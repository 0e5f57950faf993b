// The emulator detection, the death-screen rule and the start-up cleanup of the
// retired language-model mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ZQGameplayOptions.h"
#include "core/ZQLLMDisabledRuntimeCleanup.h"
#include "core/ZQPrefs.h"
#include "core/ZQVuzEnvironment.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "support/EngineFixture.h"

namespace {

class DeviceEnvironmentTest : public test::EngineTest {};

TEST_F(DeviceEnvironmentTest, TheOverrideWinsAndTheWordRuleNeedsAWholeWord) {
  // The facts are set for the whole process, so the test keeps a copy here and puts it back on its
  // last line.
  const eng::PlatformFacts before = eng::Application::facts();
  eng::PlatformFacts f = before;
  f.deviceModel = "Vuz Virtual Device";
  eng::Application::SetFacts(f);
  // Override 2 forces the phone answer although the model set above contains the word that
  // detection looks for.
  ZQPrefs::SetInt(ZQVuzEnvironment::OverrideKey, 2);
  EXPECT_FALSE(ZQVuzEnvironment::IsVuz());
  EXPECT_EQ(ZQVuzEnvironment::Diagnostic(), "forced:phone");
  ZQPrefs::SetInt(ZQVuzEnvironment::OverrideKey, 0);  // read once per process
  EXPECT_FALSE(ZQVuzEnvironment::IsVuz());
  // The answer is cached, so the 0 written above has no effect until this flag is cleared. The
  // next call then reads the override again, and 0 leaves the decision to the device model.
  ZQVuzEnvironment::checkedOnce = false;
  EXPECT_TRUE(ZQVuzEnvironment::IsVuz());
  EXPECT_EQ(ZQVuzEnvironment::Diagnostic(), "vuz:auto");
  ZQVuzEnvironment::checkedOnce = false;
  ZQPrefs::SetInt(ZQVuzEnvironment::OverrideKey, 1);
  // This model has no matching word, so the true answer below can only come from override 1.
  f.deviceModel = "Pixel 7";
  eng::Application::SetFacts(f);
  EXPECT_TRUE(ZQVuzEnvironment::IsVuz());
  EXPECT_EQ(ZQVuzEnvironment::Diagnostic(), "forced:vuz");

  struct Case {
    const char* text;
    bool vuz;
  };
  // A slash, space or underscore ends a word, so "vuz_64" matches while the extra letter in "vuzz"
  // does not. "equinox" must not match on its last letters, yet "bignox" counts.
  for (const Case& c : {Case{"samsung equinox", false}, Case{"google/vuz/generic:11", true}, Case{"vuz", true},
                        Case{"vuzz", false}, Case{"x86 vuz_64 build", true}, Case{"bignox player", true},
                        Case{"", false}})
    EXPECT_EQ(ZQVuzEnvironment::LooksLikeVuz(c.text), c.vuz) << c.text;
  // An empty token counts as absent; a plain substring search would find it at position 0 of every
  // text.
  EXPECT_FALSE(ZQVuzEnvironment::ContainsToken("vuz", ""));
  EXPECT_EQ(ZQVuzEnvironment::Join({"a", "", "b"}), "a |  | b");
  // Not in the game scene: no key overlay even on the emulator.
  EXPECT_FALSE(ZQVuzEnvironment::ShowKeyboardOverlay());
  eng::Application::SetFacts(before);
}

TEST_F(DeviceEnvironmentTest, DeathScreenRuleAndTheLoadingSteps) {
  EXPECT_FALSE(ZQGameplayOptions::ShouldShowDeathScreen(10, true, false));
  EXPECT_TRUE(ZQGameplayOptions::ShouldShowDeathScreen(10, true, true));
  EXPECT_TRUE(ZQGameplayOptions::ShouldShowDeathScreen(0, false, false));
  EXPECT_FALSE(ZQGameplayOptions::ShouldShowDeathScreen(nullptr));
  ZQGameplayOptions::SetShowLoadingProcess(true);
  EXPECT_FALSE(ZQGameplayOptions::ShowLoadingProcess());
}

TEST_F(DeviceEnvironmentTest, CleanupRemovesOnlyTheModesOwnFilesAndSwitchesItOff) {
  namespace fs = std::filesystem;
  const fs::path dir = eng::Files::DataDir() / ZQLLMDisabledRuntimeCleanup::Folder;
  fs::create_directories(dir / "sub");
  for (const char* name : {"model.vdllm", "notes.txt", "sub/deep.vdllm"}) std::ofstream(dir / name) << "x";
  // The mode starts switched on, so the 0 read at the end must come from the cleanup.
  ZQPrefs::SetInt(ZQLLMDisabledRuntimeCleanup::ModeKey, 1);
  ZQLLMDisabledRuntimeCleanup::Cleanup();
  EXPECT_FALSE(fs::exists(dir / "model.vdllm"));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir / "sub/deep.vdllm"));
  // The fallback of 5 tells a stored 0 from a removed key, which would read as 5.
  EXPECT_EQ(ZQPrefs::GetInt(ZQLLMDisabledRuntimeCleanup::ModeKey, 5), 0);
}

}  // namespace
