// The intro after the splash screen: still frames at 15 a second while the
// game is frozen and the main menu draws nothing; without content it ends at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteLibrary.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "support/EngineFixture.h"

namespace {

// Plays the intro from frames the test registers itself, from the shipped content and from no
// content at all, and checks that each run ends and gives time and sound back. While the intro
// plays, the time scale is 0 and the audio listener is paused. Tests with their own content first
// point the assets directory at an empty folder, then register frames, and only then start the
// intro. TearDown undoes both changes, since sprites and the assets directory are shared by the
// whole process.
class PostSplashIntroTest : public test::EngineTest {
 protected:
  // Registered sprites outlive a test: later tests get no frames.
  void TearDown() override {
    for (const std::string& p : registered) eng::SpriteLibrary::Unregister(p);
    // The path is empty unless WithoutShippedIntro ran, so the directory is put back only when a
    // test moved it.
    if (!shippedData.empty()) eng::Files::SetAssetsDir(shippedData);
    EngineTest::TearDown();
  }
  // Shipped data without the intro: only what a test registers plays.
  void WithoutShippedIntro() {
    // The old directory has to be read before SetAssetsDir replaces it, or TearDown could not
    // restore it.
    shippedData = eng::Files::AssetsDir();
    const std::filesystem::path bare = dataDir() / "bare-assets";
    std::filesystem::create_directories(bare);
    eng::Files::SetAssetsDir(bare);
  }
  std::filesystem::path shippedData;
  std::vector<std::string> registered;
  // 30 frames, registered out of order: the intro sorts them by name.
  void RegisterFrames(int n) {
    // Counts down, so for n = 30 the first sprite registered is f29 and the last is f00.
    for (int i = n - 1; i >= 0; --i) {
      auto s = eng::Sprite::Solid(32, 18, eng::Color(i / 30.0f, 0, 0, 1));
      char name[16];
      // Two digits keep the name order equal to the number order. Unpadded, "f10" would sort
      // before "f2".
      std::snprintf(name, sizeof name, "f%02d", i);
      s->name = name;
      registered.push_back(std::string(ZQPostSplashIntro::kFramesFolder) + "/" + name);
      eng::SpriteLibrary::Register(registered.back(), s);
    }
  }
  ZQPostSplashIntro* Intro() { return eng::Engine::FindObjectOfType<ZQPostSplashIntro>(true); }
};

TEST_F(PostSplashIntroTest, ThirtyFramesPlayForTwoSecondsFrozenAndOnceALaunch) {
  WithoutShippedIntro();
  RegisterFrames(30);
  // A scale other than 1 shows at the end that the intro restores the earlier value and does not
  // simply set 1.
  eng::Time::SetTimeScale(0.5f);
  ZQPostSplashIntro::Install();
  ZQPostSplashIntro* intro = Intro();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(ZQPostSplashIntro::IsPlaying);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(eng::AudioListener::pause());
  EXPECT_EQ(intro->canvas->sortingOrder(), ZQPostSplashIntro::kSortingOrder);
  EXPECT_EQ(intro->gameObject()->name(), ZQPostSplashIntro::kObjectName);
  ZQPostSplashIntro::Install();  // once per process
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQPostSplashIntro>(true).size(), 1u);
  step(1, 0.05f);
  EXPECT_EQ(intro->videoImage->sprite->name, "f00");
  step(19, 0.1f);
  // 19 steps of 0.1 s and this one make 1.94 s, and 1.94 * 15 = 29.1, which rounds down to frame
  // 29, the last.
  step(1, 0.04f);  // 1.94 s since the first frame: frame 29 is up
  ASSERT_TRUE(ZQPostSplashIntro::IsPlaying);
  EXPECT_EQ(intro->shownFrame, 29);
  EXPECT_EQ(intro->videoImage->sprite->name, "f29");
  EXPECT_FALSE(ZQModernPreGenUI::IsMainPage());
  // Brings the time to 2.04 s, past the 30 / 15 = 2 s that the frames last.
  step(2, 0.05f);
  EXPECT_FALSE(ZQPostSplashIntro::IsPlaying);
  step();
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_EQ(eng::Time::timeScale(), 0.5f);
  EXPECT_FALSE(eng::AudioListener::pause());
}

TEST_F(PostSplashIntroTest, TheShippedIntroPlaysItsFramesAndTrackOnceAtTheFirstSceneAndEndsItself) {
  RegisterCoreInstallers();
  RegisterLocaleInstallers();
  RegisterFrontendInstallers();
  engine().Boot("PreGen");
  EXPECT_TRUE(ZQPostSplashIntro::playedThisLaunch);
  ZQPostSplashIntro* intro = Intro();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(ZQPostSplashIntro::IsPlaying);
  std::set<std::string> shown;
  int frames = 0;
  // The limit of 400 steps stops the loop if the intro never ends. A normal run takes about 120.
  for (; frames < 400 && ZQPostSplashIntro::IsPlaying; ++frames) {
    step(1, 1.0f / 60);
    // The intro is looked up again at each use, because its object goes away after the end. At 60
    // steps a second a frame stays up for about four steps, and the set counts it once.
    if (Intro() && Intro()->videoImage && Intro()->videoImage->sprite) shown.insert(Intro()->videoImage->sprite->name);
    if (Intro() && ZQPostSplashIntro::IsPlaying) {
      EXPECT_EQ(eng::Time::timeScale(), 0) << "the game stays frozen under the intro, frame " << frames;
      EXPECT_FALSE(ZQModernPreGenUI::IsMainPage());
      EXPECT_NE(Intro()->audioSource->clip, nullptr) << "the track plays with the frames";
    }
  }
  // Thirty frames at 15 a second: two seconds, every one of them shown, then the menu.
  EXPECT_EQ(shown.size(), 30u);
  EXPECT_TRUE(shown.count("intro_00") && shown.count("intro_29"));
  // The tolerance allows from 114 to 126 steps.
  EXPECT_NEAR(frames / 60.0, 2.0, 0.1);
  step();
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(eng::AudioListener::pause());
}

TEST_F(PostSplashIntroTest, WithoutFramesOrAVideoTheIntroEndsAtOnceAndTheMenuComesUp) {
  // Must come before Boot, since the first scene starts the intro.
  WithoutShippedIntro();
  RegisterCoreInstallers();
  RegisterLocaleInstallers();
  RegisterFrontendInstallers();
  engine().Boot("PreGen");
  EXPECT_TRUE(ZQPostSplashIntro::playedThisLaunch);
  // Allows up to five steps for the intro to notice that it has nothing to play.
  for (int i = 0; i < 5 && ZQPostSplashIntro::IsPlaying; ++i) step();
  EXPECT_FALSE(ZQPostSplashIntro::IsPlaying);
  step();
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(eng::AudioListener::pause());
}

TEST(PostSplashIntroUrlTest, StreamingPathsBecomeFileUrisUnlessTheyHaveAScheme) {
  const std::string url = ZQPostSplashIntro::StreamingUrl("ZQIntro/intro.mp4");
  // rfind with position 0 matches only at the start of the string, so this is a prefix test.
  EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
  EXPECT_NE(url.find("/StreamingAssets/ZQIntro/intro.mp4"), std::string::npos) << url;
  // A file URI uses forward slashes, also where the platform's own paths have backslashes.
  EXPECT_EQ(url.find('\\'), std::string::npos);
}

}  // namespace
