#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AudioTest : public test::EngineTest {
 protected:
  AudioSource* MakeSource(const std::string& name, float seconds, Vector3 pos = {}) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create(name + "-clip", seconds, 1000);
    return s;
  }
  AudioSystem& audio() { return AudioSystem::current(); }
};

TEST_F(AudioTest, NullOutputRecordsAndAdvancesTime) {
  EXPECT_EQ(audio().output(), AudioSystem::Output::Null);
  auto* s = MakeSource("src", 1.0f);
  s->volume = 0.5f;
  s->Play();
  ASSERT_EQ(audio().played().size(), 1u);
  EXPECT_EQ(audio().played()[0].clip, "src-clip");
  EXPECT_EQ(audio().played()[0].object, "src");
  EXPECT_FLOAT_EQ(audio().played()[0].volume, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  step(30, 0.01f);
  EXPECT_NEAR(s->time(), 0.3f, 1e-3);
  s->pitch = 2;
  step(1, 0.01f);  // the new pitch is pushed at the end of the frame
  step(10, 0.01f);
  EXPECT_NEAR(s->time(), 0.51f, 1e-3);
  step(30, 0.01f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopSeekPauseAndOneShots) {
  auto* s = MakeSource("loop", 0.5f);
  s->loop = true;
  s->Play();
  step(70, 0.01f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-3);
  s->SetTime(0.4f);
  EXPECT_NEAR(s->time(), 0.4f, 1e-3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  step(10, 0.01f);
  EXPECT_NEAR(s->time(), 0.4f, 1e-3);
  s->UnPause();
  s->PlayOneShot(AudioClip::Create("shot", 0.05f, 1000), 0.5f);
  EXPECT_TRUE(audio().played().back().oneShot);
  EXPECT_EQ(audio().voices().size(), 2u);
  step(10, 0.01f);
  EXPECT_EQ(audio().voices().size(), 1u);  // the one-shot ended, the loop goes on
  s->Stop();
  step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioTest, RollOffFollowAndListenerVolume) {
  auto* listener = GameObject::Create("ears");
  listener->AddComponent<AudioListener>();
  struct Row { AudioRolloffMode mode; float distance; float gain; };
  const Row rows[] = {{AudioRolloffMode::Logarithmic, 0.5f, 1.0f}, {AudioRolloffMode::Logarithmic, 4.0f, 0.25f},
                      {AudioRolloffMode::Logarithmic, 50.0f, 0.1f},  // held at the maximum distance
                      {AudioRolloffMode::Linear, 5.5f, 0.5f},        {AudioRolloffMode::Linear, 20.0f, 0.0f}};
  for (const auto& r : rows) {
    auto* s = MakeSource("pos", 5.0f, {r.distance, 0, 0});
    s->spatialBlend = 1;
    s->rolloffMode = r.mode;
    s->minDistance = 1;
    s->maxDistance = 10;
    s->Play();
    step();
    EXPECT_NEAR(s->EffectiveGain(), r.gain, 1e-4) << r.distance;
    s->Stop();
  }
  // A source on a child follows its moving parent.
  auto* carrier = GameObject::Create("carrier");
  auto* s = MakeSource("follow", 5.0f);
  s->gameObject()->SetParent(carrier);
  s->spatialBlend = 1;
  s->Play();
  carrier->transform().SetPosition({4, 0, 0});
  step();
  EXPECT_NEAR(s->EffectiveGain(), 0.25f, 1e-4);
  AudioListener::SetVolume(0.5f);
  step();
  EXPECT_NEAR(s->EffectiveGain(), 0.125f, 1e-4);
  s->spatialBlend = 0;
  s->mute = true;
  step();
  EXPECT_EQ(s->EffectiveGain(), 0.0f);
}

TEST_F(AudioTest, MixerParametersDriveGroups) {
  AudioMixer* main = AudioMixer::Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->HasParameter("MusicVolume"));
  EXPECT_FALSE(main->HasParameter("NoSuchParameter"));
  EXPECT_FALSE(main->SetFloat("NoSuchParameter", 1));
  auto* music = main->FindGroup("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(main->SetFloat("MusicVolume", -6.0206f));
  EXPECT_TRUE(main->SetFloat("MasterVolume", -6.0206f));
  EXPECT_NEAR(music->EffectiveGain(), 0.25f, 1e-3);
  EXPECT_TRUE(main->SetFloat("MusicLowpass", 500));
  float v = 0;
  EXPECT_TRUE(main->GetFloat("MusicLowpass", v));
  EXPECT_EQ(v, 500);
  auto* s = MakeSource("tune", 2.0f);
  s->outputAudioMixerGroup = music;
  s->Play();
  step();
  auto voices = audio().voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NEAR(voices[0].gain, 0.25f, 1e-3);
  EXPECT_EQ(voices[0].cutoff, 500);
  EXPECT_EQ(audio().played()[0].group, "Music");
  EXPECT_TRUE(main->ClearFloat("MusicVolume"));
  EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-3);
}

TEST_F(AudioTest, SoundTableSynthesizesAndMissingIsSilent) {
  auto beep = AudioClip::Load("Sounds/BEEP");
  ASSERT_NE(beep, nullptr);
  EXPECT_NEAR(beep->length(), 0.12f, 1e-3);
  EXPECT_EQ(beep, AudioClip::Load("sounds/beep"));  // cached
  float peak = 0;
  for (float x : beep->data()) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);
  EXPECT_EQ(AudioClip::Load("Sounds/nothing-here"), nullptr);
  auto* s = MakeSource("quiet", 1.0f);
  s->clip = AudioClip::Load("Sounds/nothing-here");
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(audio().played().empty());
  EXPECT_FALSE(s->isPlaying());
}

// A 16-bit mono WAV of `frames` samples at `rate`.
std::string Wav(int rate, int frames) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(static_cast<size_t>(frames) * 2, '\0');
  for (int i = 0; i < frames; ++i) data[i * 2 + 1] = (i / 20) % 2 ? 0x20 : static_cast<char>(0xE0);
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

TEST_F(AudioTest, FileClipsDecodeAndMissingFilesAreSilent) {
  test::TempDir assets;
  auto oldAssets = Files::AssetsDir();
  Files::SetAssetsDir(assets.path());
  Files::WriteText(assets.path() / "sounds" / "sounds.json",
                   R"({"clips": {"Sounds/tick": {"file": "sounds/tick.wav"}, "Sounds/gone": {"file": "sounds/gone.ogg"},
                       "Sounds/bad": {"file": "sounds/bad.wav"}, "Sounds/escape": {"file": "../outside.wav"}}})");
  Files::WriteText(assets.path() / "sounds" / "tick.wav", Wav(22050, 11025));
  Files::WriteText(assets.path() / "sounds" / "bad.wav", "RIFF not really");
  AudioClip::ReloadTable();
  auto tick = AudioClip::Load("Sounds/tick");
  EXPECT_EQ(AudioClip::Load("Sounds/gone"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/bad"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/escape"), nullptr);
  Files::SetAssetsDir(oldAssets);
  AudioClip::ReloadTable();
  ASSERT_NE(tick, nullptr);
  EXPECT_NEAR(tick->length(), 0.5f, 0.01f);
  EXPECT_EQ(tick->frequency(), AudioSystem::kDeviceRate);
}

TEST_F(AudioTest, MixAppliesGainPanAndEnds) {
  auto clip = std::make_shared<AudioClip>("dc", AudioSystem::kDeviceRate, 1, std::vector<float>(100, 0.5f));
  auto* s = MakeSource("dc", 1.0f, {15, 0, 0});
  s->clip = clip;
  s->spatialBlend = 1;
  s->maxDistance = 1000;
  s->minDistance = 100;
  s->Play();
  std::vector<float> buf(2 * 200);
  audio().Mix(buf.data(), 200, AudioSystem::kDeviceRate);
  EXPECT_NEAR(buf[0], 0.0f, 1e-5);   // panned fully right
  EXPECT_NEAR(buf[1], 0.5f, 1e-5);
  EXPECT_EQ(buf[2 * 150 + 1], 0.0f);  // past the clip's end
  step();
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
