// Low mood and a lost consciousness are heard in the mix, not only set on the mixers: in
// the real game scene with the mixer's capture, a steady tone played as the music player's
// song gains the distortion's overtones when the body is sad and loses its highs when the
// body is unconscious, and a world sound at the body loses its highs too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "run/MusicManager.h"
#include "world/GameSceneFixture.h"

namespace {

constexpr int kRate = eng::AudioSystem::kDeviceRate;

std::shared_ptr<eng::AudioClip> Tone(const std::string& name, float hz, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
  auto clip = std::make_shared<eng::AudioClip>(name, kRate, 1, std::move(s));
  eng::AudioClip::Register("Sounds/test/" + name, clip);
  return clip;
}

class MixEffectsHeardTest : public worldtest::GameSceneTest {
 protected:
  const std::vector<float>& mix() { return eng::AudioSystem::current().captured(); }
  // Level in dB of one frequency in the left channel over the last `seconds` captured (Goertzel).
  double LevelDb(double hz, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * kRate), total = mix().size() / 2;
    const size_t from = total > frames ? total - frames : 0;
    const double w = 2 * std::numbers::pi * hz / kRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < total; ++i) {
      const double s0 = mix()[i * 2] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 10 * std::log10(std::max(power, 1e-30) / static_cast<double>(total - from));
  }
  // Frames with the body held calm (or sad, or out cold).
  void Hold(int frames, float happiness, bool unconscious) {
    for (int i = 0; i < frames; ++i) {
      Body& b = body();
      b.happiness = happiness;
      b.averagePain = 0;
      b.stamina = 100;
      b.energy = 100;
      if (unconscious) b.consciousness = 0;
      step();
    }
  }
  void Settle() {
    Hold(60 * 5, 50, false);
    ASSERT_NE(MusicManager::main, nullptr);
    eng::AudioSystem::current().StartCapture();
  }
};

TEST_F(MixEffectsHeardTest, LowMoodDistortsTheSong) {
  Boot();
  Settle();
  Tone("song1000", 1000, 30);
  MusicManager::main->PlaySong(std::string("Sounds/test/song1000"));
  Hold(90, 50, false);
  const double calmOvertone = LevelDb(3000, 1) - LevelDb(1000, 1);
  Hold(90, -80, false);  // low, but not low enough for the despair drone, which would muffle the song
  const double sadOvertone = LevelDb(3000, 1) - LevelDb(1000, 1);
  std::printf("third overtone against the tone: calm %.1f dB, sad %.1f dB\n", calmOvertone, sadOvertone);
  EXPECT_GE(sadOvertone - calmOvertone, 10);
}

TEST_F(MixEffectsHeardTest, UnconsciousnessMufflesTheSongAndTheWorld) {
  Boot();
  Settle();
  Tone("song3000", 3000, 40);
  auto world = Tone("world8000", 8000, 40);
  MusicManager::main->PlaySong(std::string("Sounds/test/song3000"));
  const eng::Vector3 p = body().transform().position();
  Sound::Play(world, {p.x, p.y}, false, false, body().gameObject());
  Hold(90, 50, false);
  const double songAwake = LevelDb(3000, 1), worldAwake = LevelDb(8000, 1);
  Hold(60 * 5, 50, true);  // the song's filter closes over seconds
  ASSERT_FALSE(body().conscious());
  const double songOut = LevelDb(3000, 1), worldOut = LevelDb(8000, 1);
  std::printf("3 kHz song: awake %.1f dB, unconscious %.1f dB; 8 kHz world sound: awake %.1f dB, unconscious %.1f dB\n",
              songAwake, songOut, worldAwake, worldOut);
  EXPECT_GE(songAwake - songOut, 12);
  EXPECT_GE(worldAwake - worldOut, 6);
}

}  // namespace
