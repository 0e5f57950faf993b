/*
 * Exercises audio playback, mixing and clip loading on the null output, which needs no sound
 * device. Tests start sources, advance frames with step(), then read back the play log, the live
 * voices or the mixed samples. Changes to a source or its surroundings reach its voice at a
 * frame's end, so most checks of gain or pitch come after a step. Other tests call Mix directly to
 * look at exact samples. The sound table is shared state: a test that points it at other assets
 * has to restore the folder and reload the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AudioTest : public test::EngineTest {
 protected:
  // The clip is named after the object with "-clip" added, so the play log can tell the two apart.
  // Tests that need known samples replace this clip before playing.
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
  // This frame still runs at pitch 1 and brings the time to 0.31. The ten frames after it run at
  // pitch 2 and add 0.2, which makes 0.51.
  step(1, 0.01f);  // the new pitch is pushed at the end of the frame
  step(10, 0.01f);
  EXPECT_NEAR(s->time(), 0.51f, 1e-3);
  // Thirty more frames at double speed add 0.6 s, past the end of the one-second clip, so the
  // source stops by itself.
  step(30, 0.01f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopSeekPauseAndOneShots) {
  auto* s = MakeSource("loop", 0.5f);
  s->loop = true;
  s->Play();
  // 0.7 s of playing in a 0.5 s loop wraps once and leaves the position at 0.2.
  step(70, 0.01f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-3);
  s->SetTime(0.4f);
  EXPECT_NEAR(s->time(), 0.4f, 1e-3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Frames that pass while paused must not move the position.
  step(10, 0.01f);
  EXPECT_NEAR(s->time(), 0.4f, 1e-3);
  s->UnPause();
  // A one-shot gets a voice of its own beside the loop. At 0.05 s long it is over within the next
  // ten frames, which last 0.1 s.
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
  // With minimum 1 and maximum 10, the logarithmic gain is minimum over distance: 1 / 4 = 0.25,
  // full inside the minimum, and 1 / 10 = 0.1 from the maximum outwards. The linear gain falls
  // evenly to zero: (10 - 5.5) / 9 = 0.5 at 5.5, and nothing at 20.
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
  // The parent moves after Play, so the gain can only be right if the voice's position is
  // refreshed each frame. The source keeps its default rolloff, which gives 1 / 4 at this
  // distance.
  carrier->transform().SetPosition({4, 0, 0});
  step();
  EXPECT_NEAR(s->EffectiveGain(), 0.25f, 1e-4);
  // The listener volume multiplies the distance gain: 0.25 * 0.5 = 0.125.
  AudioListener::SetVolume(0.5f);
  step();
  EXPECT_NEAR(s->EffectiveGain(), 0.125f, 1e-4);
  // Without spatial blend the distance no longer lowers the gain, so the zero below comes from
  // mute alone.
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
  // Parameters are in decibels, and -6.0206 dB is a factor of 0.5. Music sits under the master, so
  // the two settings multiply to 0.25.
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
  // The voice has to carry the group's combined gain and its low-pass cutoff, since the source
  // itself only names the group.
  auto voices = audio().voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NEAR(voices[0].gain, 0.25f, 1e-3);
  EXPECT_EQ(voices[0].cutoff, 500);
  EXPECT_EQ(audio().played()[0].group, "Music");
  // Clearing drops the override and the group returns to its own level, leaving just the master's
  // factor of 0.5.
  EXPECT_TRUE(main->ClearFloat("MusicVolume"));
  EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-3);
}

TEST_F(AudioTest, SoundTableSynthesizesAndMissingIsSilent) {
  // Clip paths ignore case: the other spelling below must return the very same clip object, not an
  // equal copy.
  auto beep = AudioClip::Load("Sounds/BEEP");
  ASSERT_NE(beep, nullptr);
  EXPECT_NEAR(beep->length(), 0.12f, 1e-3);
  EXPECT_EQ(beep, AudioClip::Load("sounds/beep"));  // cached
  float peak = 0;
  for (float x : beep->data()) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);
  EXPECT_EQ(AudioClip::Load("Sounds/nothing-here"), nullptr);
  auto* s = MakeSource("quiet", 1.0f);
  // Load gives null here, so the source has no clip. Play and PlayOneShot must then do nothing,
  // without even an entry in the play log.
  s->clip = AudioClip::Load("Sounds/nothing-here");
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(audio().played().empty());
  EXPECT_FALSE(s->isPlaying());
}

// A 16-bit mono WAV of `frames` samples at `rate`.
std::string Wav(int rate, int frames) {
  // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(static_cast<size_t>(frames) * 2, '\0');
  // Only the high byte of each sample is set, giving 0x2000 = 8192 or 0xE000 = -8192. The sign
  // flips every 20 frames, which makes a square wave.
  for (int i = 0; i < frames; ++i) data[i * 2 + 1] = (i / 20) % 2 ? 0x20 : static_cast<char>(0xE0);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data chunk's header make 36, plus the samples. The format is PCM with one channel, 2 bytes a
  // frame and 16 bits a sample.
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
  // The table must be read again after the folder changes, or the clips written above would not be
  // found.
  AudioClip::ReloadTable();
  auto tick = AudioClip::Load("Sounds/tick");
  EXPECT_EQ(AudioClip::Load("Sounds/gone"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/bad"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/escape"), nullptr);
  // Restored before the ASSERT below, which returns from the test on failure and would otherwise
  // leave later tests on the temporary folder. The loaded clip stays alive through its shared
  // pointer.
  Files::SetAssetsDir(oldAssets);
  AudioClip::ReloadTable();
  ASSERT_NE(tick, nullptr);
  // 11025 frames at 22050 a second last 0.5 s. Decoding converts to the device rate, so the length
  // is kept while the frame count changes.
  EXPECT_NEAR(tick->length(), 0.5f, 0.01f);
  EXPECT_EQ(tick->frequency(), AudioSystem::kDeviceRate);
}

TEST_F(AudioTest, MixAppliesGainPanAndEnds) {
  auto clip = std::make_shared<AudioClip>("dc", AudioSystem::kDeviceRate, 1, std::vector<float>(100, 0.5f));
  auto* s = MakeSource("dc", 1.0f, {15, 0, 0});
  s->clip = clip;
  s->spatialBlend = 1;
  s->maxDistance = 1000;
  // The source is 15 away, inside the minimum distance, so its gain stays 1 and only the panning
  // shapes the result.
  s->minDistance = 100;
  s->Play();
  std::vector<float> buf(2 * 200);
  // Output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 * i
  // + 1. The clip fills 100 of the 200 frames asked for.
  audio().Mix(buf.data(), 200, AudioSystem::kDeviceRate);
  EXPECT_NEAR(buf[0], 0.0f, 1e-5);   // panned fully right
  EXPECT_NEAR(buf[1], 0.5f, 1e-5);
  EXPECT_EQ(buf[2 * 150 + 1], 0.0f);  // past the clip's end
  step();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MissingClipIsLoggedOnce) {
  int said = 0;
  int id = Log::AddListener([&said](const std::string& m, const std::string&, LogType) {
    if (m.find("Sounds/nosuchclip") != std::string::npos) ++said;
  });
  EXPECT_EQ(AudioClip::Load("Sounds/nosuchclip"), nullptr);
  EXPECT_EQ(AudioClip::Load("sounds/NoSuchClip"), nullptr);
  EXPECT_FALSE(AudioClip::Exists("Sounds/nosuchclip"));
  // The listener holds a reference to a local variable, so it must be gone before the test
  // returns. The checks above are EXPECTs, which do not return early.
  Log::RemoveListener(id);
  EXPECT_EQ(said, 1);
}

TEST_F(AudioTest, GroupEffectsRunOnTheGroupsBus) {
  AudioMixer mixer("fx");
  AudioMixerGroup* master = mixer.AddGroup("Master");
  AudioMixerGroup* song = mixer.AddGroup("Song", master);
  mixer.ExposeParameter("Distort", song, MixerParameterKind::Distort);
  mixer.ExposeParameter("EchoWet", song, MixerParameterKind::EchoWet);
  auto clip = std::make_shared<AudioClip>("dc", AudioSystem::kDeviceRate, 1, std::vector<float>(100, 0.5f));
  // Sets both effects and starts a fresh source on the group. The previous clip lasts 100 frames
  // and is long over when the next run begins.
  auto run = [&](float distort, float echo) {
    ASSERT_TRUE(mixer.SetFloat("Distort", distort));
    ASSERT_TRUE(mixer.SetFloat("EchoWet", echo));
    auto* s = MakeSource("song", 1.0f);
    s->clip = clip;
    s->outputAudioMixerGroup = song;
    s->Play();
  };
  const int frames = AudioSystem::kDeviceRate / 2;
  // Points at the middle of the echo: at 44100 Hz the delay is 15435 frames, and 50 more land
  // halfway into the 100-frame clip. The first run, with no echo, must be silent there.
  const size_t echoAt = static_cast<size_t>(AudioSystem::kDeviceRate * 35 / 100) + 50;
  std::vector<float> buf(2 * static_cast<size_t>(frames));
  run(0, 0);
  audio().Mix(buf.data(), frames, AudioSystem::kDeviceRate);
  EXPECT_NEAR(buf[0], 0.5f, 1e-5);
  EXPECT_EQ(buf[echoAt * 2], 0.0f);
  run(1, 0.5f);
  audio().Mix(buf.data(), frames, AudioSystem::kDeviceRate);
  EXPECT_NEAR(buf[0], 0.7f * std::tanh(2.0f), 1e-4);                   // soft clipped
  EXPECT_NEAR(buf[echoAt * 2], 0.5f * 0.7f * std::tanh(2.0f), 1e-4);   // and repeated 0.35 s later
}

TEST_F(AudioTest, NullOutputCapturesTheMixAsWav) {
  audio().StartCapture();
  auto* s = MakeSource("dc", 1.0f);
  s->clip = std::make_shared<AudioClip>("dc", AudioSystem::kDeviceRate, 1, std::vector<float>(2000, 0.5f));
  s->Play();
  step(6, 1.0f / 60);
  // Each frame of 1/60 s mixes 44100 / 60 = 735 stereo frames, so six steps capture 4410 frames or
  // 8820 floats.
  ASSERT_EQ(audio().captured().size(), 6u * 735 * 2);
  EXPECT_NEAR(audio().captured()[0], 0.5f, 1e-5);
  EXPECT_EQ(audio().captured()[2 * 2100], 0.0f);  // the clip ended after 2000 frames
  EXPECT_FALSE(s->isPlaying());
  const auto path = dataDir() / "capture.wav";
  ASSERT_TRUE(audio().SaveCaptureWav(path.string()));
  auto bytes = Files::ReadText(path, 1u << 20);
  ASSERT_TRUE(bytes);
  // A 44-byte header, then 4410 frames of two 16-bit samples, 4 bytes a frame.
  ASSERT_EQ(bytes->size(), 44u + 6 * 735 * 4);
  EXPECT_EQ(bytes->substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[22]), 2);  // stereo
  // Bytes 24 and 25 are the low half of the sample rate field. 44100 fits in 16 bits, so they hold
  // the whole value.
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[24]) | static_cast<unsigned char>((*bytes)[25]) << 8, 44100 & 0xffff);
}

// The synthesized kinds of the shipped table: drones loop without a seam, pieces are the
// same on every load and stems of one piece line up.
TEST_F(AudioTest, SynthesizedDronesLoopAndPiecesRepeat) {
  auto drone = AudioClip::Load("Sounds/drones/drone0");
  ASSERT_NE(drone, nullptr);
  EXPECT_NEAR(drone->length(), 8.0f, 1e-3);
  const auto& d = drone->data();
  float step = 0;
  // Finds the largest jump between neighbouring samples. The jump from the last sample back to the
  // first may be only slightly larger, or the loop would click. This local hides the fixture's
  // step().
  for (size_t i = 1; i < d.size(); ++i) step = std::max(step, std::fabs(d[i] - d[i - 1]));
  EXPECT_LE(std::fabs(d.front() - d.back()), step * 1.5f + 1e-4f);
  auto calm = AudioClip::Load("Sounds/music/endlabcalm");
  auto threat = AudioClip::Load("Sounds/music/endlabthreat");
  ASSERT_NE(calm, nullptr);
  ASSERT_NE(threat, nullptr);
  // Stems of equal length can be started together and stay aligned when looped.
  EXPECT_EQ(calm->samples(), threat->samples());
  float peak = 0;
  for (float v : calm->data()) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.6f, 1e-3);
  // Copied so that the samples made after the table is reloaded can be compared bit for bit with
  // the first ones.
  std::vector<float> first = calm->data();
  AudioClip::ReloadTable();
  EXPECT_EQ(AudioClip::Load("Sounds/music/endlabcalm")->data(), first);
}

// Every clip of the sound table has its row in the data's README, which says how it is made.
TEST_F(AudioTest, EveryClipIsDescribedInTheDataReadme) {
  auto table = Files::ReadText(Files::AssetsDir() / "sounds/sounds.json", 4u << 20);
  auto readme = Files::ReadText(Files::AssetsDir() / "README.md", 4u << 20);
  ASSERT_TRUE(table);
  ASSERT_TRUE(readme);
  json doc = ParseJson(*table);
  ASSERT_TRUE(doc.contains("clips"));
  for (auto& [path, entry] : doc["clips"].items()) {
    // The search includes the cell's bars and backquotes, so a path that is merely the beginning
    // of a longer one does not count as described.
    EXPECT_NE(readme->find("| `" + path + "` |"), std::string::npos) << path << ": run tools/gen_sound_readme.py";
    EXPECT_TRUE(entry.contains("synth") || entry.contains("file")) << path;
  }
}

}  // namespace
