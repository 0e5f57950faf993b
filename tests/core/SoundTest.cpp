/*
 * Checks what playing a sound creates and returns: the source's pitch, volume, parent and mixer
 * group, the reported duration, and the limits placed on loud sounds. A successful Sound::Play
 * leaves an AudioSource in the engine, which the tests fetch through LastSource() right after the
 * call. Sources stay until enough time has been stepped for their clips to end. The mixer group
 * provider is shared static state, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ZQPrefs.h"
#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "support/EngineFixture.h"

namespace {

class SoundTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clips are registered under "Sounds/", while Play() is given the bare name.
    eng::AudioClip::Register("Sounds/twosec", eng::AudioClip::Create("twosec", 2.0f));
    eng::AudioClip::Register("Sounds/PistolShot", eng::AudioClip::Create("PistolShot", 0.5f));
  }
  void TearDown() override {
    // A test's provider may return a group of a mixer local to that test, so it must not outlive
    // the test.
    Sound::SetWorldMixerGroupProvider({});
    EngineTest::TearDown();
  }
  // Takes the end of the list as the newest source, so it relies on objects being listed in order
  // of creation. Returns null when there are none.
  eng::AudioSource* LastSource() {
    auto v = eng::Engine::FindObjectsOfType<eng::AudioSource>();
    return v.empty() ? nullptr : v.back();
  }
};

TEST_F(SoundTest, MissingClipPlaysNothing) {
  EXPECT_EQ(Sound::Play("nosuchclip", {1, 2}), 0.0f);
  EXPECT_EQ(eng::GameObject::Find("a"), nullptr);
}

TEST_F(SoundTest, DurationPitchAndLifetime) {
  for (int i = 0; i < 20; ++i) {
    float d = Sound::Play("twosec", {3, 4});
    // The duration is the clip length divided by a pitch drawn between 0.85 and 1.15, so 2 s
    // becomes roughly 1.74 to 2.35 s. The small margin allows for float rounding.
    EXPECT_GE(d, 2.0f / 1.15f - 1e-4f);
    EXPECT_LE(d, 2.0f / 0.85f + 1e-4f);
  }
  auto* src = LastSource();
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->spatialBlend, 1.0f);
  EXPECT_EQ(src->dopplerLevel, 0.0f);
  EXPECT_EQ(src->gameObject()->transform().position().x, 3.0f);
  // With the pitch shift off, the base pitch of 2 is used exactly and the returned value is the
  // plain clip length of 2 s.
  EXPECT_EQ(Sound::Play("twosec", {0, 0}, true, false, nullptr, 1, 2), 2.0f);
  EXPECT_EQ(LastSource()->pitch, 2.0f);
  EXPECT_EQ(LastSource()->spatialBlend, 0.0f);
  step(3);
  EXPECT_FALSE(eng::Engine::FindObjectsOfType<eng::AudioSource>().empty());
  // 200 steps of 1/50 s make 4 s, beyond the longest possible 2.35 s. The three steps before must
  // not have removed the sources yet.
  step(200, 1.0f / 50.0f);  // 4 s: every clip has ended
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<eng::AudioSource>().empty());
}

TEST_F(SoundTest, LowBasePitchKeepsAPositiveDrawAndAFiniteDuration) {
  // These bases would put the draw near or below zero. The floor kMinDrawnPitch keeps the division
  // finite and bounds the duration at 2 / kMinDrawnPitch.
  for (float base : {0.15f, 0.05f, 0.0f, -1.0f}) {
    for (int i = 0; i < 30; ++i) {
      float d = Sound::Play("twosec", {0, 0}, true, true, nullptr, 1, base);
      ASSERT_GE(LastSource()->pitch, Sound::kMinDrawnPitch) << base;
      ASSERT_TRUE(std::isfinite(d) && d > 0 && d <= 2.0f / Sound::kMinDrawnPitch) << base << " " << d;
    }
  }
}

// A sound's variations come from a stream of its own: playing one, or a clip that has become
// playable, never shifts what the game draws next from its seeded generator.
TEST_F(SoundTest, APlayedSoundLeavesTheGamesDrawsAlone) {
  // The generator's state is compared, not a drawn number, because drawing one would itself
  // advance the generator.
  const auto before = eng::Random::global().state();
  Sound::Play("twosec", {1, 1});  // pitch shifted
  Sound::Play("twosec", {1, 1}, true, true, nullptr, 1, 0.5f);
  const auto after = eng::Random::global().state();
  EXPECT_EQ(after.s0, before.s0);
  EXPECT_EQ(after.s3, before.s3);
  const float first = Sound::Picks().Value();
  EXPECT_NE(first, Sound::Picks().Value());  // the picks still vary
}

TEST_F(SoundTest, FollowAndMixerRouting) {
  auto* target = eng::GameObject::Create("target");
  target->transform().SetPosition({10, 0, 0});
  eng::AudioMixer mixer("World");
  auto* group = mixer.AddGroup("Master");
  Sound::Play("twosec", {10, 0}, false, true, target);
  EXPECT_EQ(LastSource()->gameObject()->parent(), target);
  EXPECT_EQ(LastSource()->outputAudioMixerGroup, nullptr);  // no layer: no group
  // The provider affects sounds played after it is set; the one above had already started without
  // a group.
  Sound::SetWorldMixerGroupProvider([group] { return group; });
  Sound::Play("twosec", {0, 0});
  EXPECT_EQ(LastSource()->outputAudioMixerGroup, group);
  // The last argument keeps the sound out of the world group even though a provider is set.
  Sound::Play("twosec", {0, 0}, false, true, nullptr, 1, 1, false, true);
  EXPECT_EQ(LastSource()->outputAudioMixerGroup, nullptr);
}

TEST_F(SoundTest, LoudSoundSafety) {
  Sound::Play("PistolShot", {0, 0}, true, false, nullptr, 1, 1.4f);
  EXPECT_EQ(LastSource()->volume, 1.0f);  // mod off: untouched
  EXPECT_EQ(LastSource()->pitch, 1.4f);
  ZQQoLMobileAdapter::Configure(true);
  // The limits need both the mod and its audio option switched on. The same call as above then
  // drops from volume 1 to 0.35 and from pitch 1.4 to 1.25.
  ZQQoLMobileRuntime::SetAudioSafety(true);
  Sound::Play("PistolShot", {0, 0}, true, false, nullptr, 1, 1.4f);
  EXPECT_FLOAT_EQ(LastSource()->volume, 0.35f);
  EXPECT_FLOAT_EQ(LastSource()->pitch, 1.25f);
  const std::pair<const char*, float> cases[] = {
      {"explosion", 0.15f}, {"cut1", 0.5f}, {"bigtinnitus", 0.05f}, {"footstep", 1.0f}, {"", 1.0f}};
  for (auto [id, vol] : cases) {
    float v = 1, p = 2;
    // Volume and pitch are changed in place. The volume factor depends on the name, while the
    // pitch cap of 1.25 holds for every case here, including "footstep", whose volume is
    // untouched.
    ZQQoLMobileRuntime::ApplyAudioSafety(id, v, p);
    EXPECT_FLOAT_EQ(v, vol) << id;
    EXPECT_FLOAT_EQ(p, 1.25f) << id;
  }
}

TEST_F(SoundTest, MixerSafeAsksOnce) {
  eng::AudioMixer mixer("Music");
  auto* g = mixer.AddGroup("Master");
  mixer.ExposeParameter("MusicVol", g, eng::MixerParameterKind::Volume);
  ZQMixerSafe::SetFloat(&mixer, "Missing", 3);
  ZQMixerSafe::SetFloat(&mixer, "Missing", 4);
  // The first call finds out that the parameter is missing, and the second does not ask again. The
  // count is read here because the GetFloat below would raise it.
  EXPECT_EQ(mixer.getFloatCalls(), 1);
  ZQMixerSafe::SetFloat(&mixer, "MusicVol", -10);
  float v = 0;
  ASSERT_TRUE(mixer.GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, -10);
  // A null mixer must be tolerated; the test passes by getting through this call.
  ZQMixerSafe::SetFloat(nullptr, "MusicVol", 1);
}

}  // namespace
