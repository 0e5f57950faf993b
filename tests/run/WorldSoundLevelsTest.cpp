// The player's own sounds as the mix carries them: the real game scene with the mixer's
// capture, a bark, a pain noise and footsteps at the start pod and again far from the
// world's origin. Each must stand out of the layer's ambience by a clear margin, and the
// same sound must come out as loud in both places (the ear follows the camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "run/PantSound.h"
#include "world/GameSceneFixture.h"

namespace {

struct Levels {
  double ambienceRms = -999, ambiencePeak = -999, bark = -999, pain = -999, footsteps = -999;
};

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -999; }

class WorldSoundLevelsTest : public worldtest::GameSceneTest {
 protected:
  const std::vector<float>& mix() { return eng::AudioSystem::current().captured(); }
  size_t Now() { return mix().size(); }
  double Rms(size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(mix()[i]) * mix()[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
  }
  double Peak(size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(mix()[i]));
    return p;
  }
  // Frames in which the body only stands (the mouth's own busy time runs out too).
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
      body().averagePain = 0;
      step();
    }
  }
  // The event's loudest moment in the second after it starts, in dBFS.
  template <class F>
  double EventPeak(F start) {
    Idle(40);
    const size_t at = Now();
    start();
    Idle(60);
    return Db(Peak(at, Now()));
  }
  Levels Measure() {
    Levels l;
    // The ear is the game camera's.
    eng::Camera* cam = eng::Camera::main();
    EXPECT_NE(cam, nullptr);
    if (cam) {
      EXPECT_NE(cam->GetComponent<eng::AudioListener>(), nullptr);
      EXPECT_LT(eng::Vector3::Distance(eng::AudioListener::Position(), cam->transform().position()), 1e-3f);
    }
    PantSound& voice = *body().GetComponent<PantSound>();
    // Two seconds of the layer's ambience alone.
    const size_t from = Now();
    Idle(120);
    l.ambienceRms = Db(Rms(from, Now()));
    l.ambiencePeak = Db(Peak(from, Now()));
    l.bark = EventPeak([&] {
      body().eatTime = 0;
      voice.Bark();
    });
    l.pain = EventPeak([&] {
      Body::censorPain = false;
      voice.painTime = -1;
      body().averagePain = 50;
      voice.Update();
    });
    l.footsteps = EventPeak([&] {
      body().crouchAmount = 0;
      body().FootStep(1);
    });
    return l;
  }
};

TEST_F(WorldSoundLevelsTest, BarkPainAndFootstepsStandOutOfTheAmbienceAtThePodAndFarAway) {
  Boot();
  // The pointer rests mid-screen, so the camera has no look-ahead.
  eng::InputSystem::current().SetMousePosition({eng::Screen::width() / 2.0f, eng::Screen::height() / 2.0f});
  // The pod has landed, the camera has caught up and the layer's cave ambience has faded in
  // to its level while no music plays.
  Idle(180);
  ASSERT_NE(world().caveAudio, nullptr);
  for (int i = 0; i < 60 * 10 && world().caveAudio->volume < 0.375f; ++i) Idle(1);
  ASSERT_TRUE(world().caveAudio->isPlaying());
  ASSERT_GE(world().caveAudio->volume, 0.375f);
  ASSERT_TRUE(body().grounded);
  eng::AudioSystem::current().StartCapture();
  const eng::Vector2 pod = eng::Vector2(body().transform().position());
  const Levels atPod = Measure();

  // Far from the origin: the first open cell above ground a long way down and to the side.
  WorldGeneration& w = world();
  std::optional<eng::Vector2> far;
  const int hw = static_cast<int>(w.halfWidth()), hh = static_cast<int>(w.halfHeight());
  for (int x = hw - 40; x > 60 && !far; x -= 3)
    for (int y = -hh + 40; y < -60 && !far; ++y) {
      auto open = [&](int dy) { return w.GetBlock(eng::Vector2{float(x), float(y + dy)}) == 0; };
      if (!open(0) && open(1) && open(2) && open(3) && open(4)) far = eng::Vector2{float(x), float(y) + 2.5f};
    }
  ASSERT_TRUE(far.has_value()) << "no open ground far from the origin";
  MoveBody(*far);
  Idle(240);
  ASSERT_TRUE(body().grounded);
  const eng::Vector2 there = eng::Vector2(body().transform().position());
  ASSERT_GT(there.magnitude(), 150) << "the body did not stay far from the origin";
  const Levels farAway = Measure();

  for (const auto& [where, p, l] : {std::tuple{"pod", pod, atPod}, std::tuple{"far", there, farAway}}) {
    std::printf("levels at %s (%.1f, %.1f): ambience rms %.1f dBFS (peak %.1f), bark peak %.1f, pain peak %.1f, footsteps peak %.1f\n",
                where, p.x, p.y, l.ambienceRms, l.ambiencePeak, l.bark, l.pain, l.footsteps);
    EXPECT_GT(l.ambienceRms, -45) << where << ": the ambience is heard";
    EXPECT_GE(l.bark - l.ambienceRms, 12) << where;
    EXPECT_GE(l.pain - l.ambienceRms, 12) << where;
    EXPECT_GE(l.footsteps - l.ambienceRms, 6) << where;
    // What was measured is the event, not the bed's own loudest moment.
    for (double event : {l.bark, l.pain, l.footsteps}) EXPECT_GE(event - l.ambiencePeak, 3) << where;
  }
  EXPECT_NEAR(atPod.bark, farAway.bark, 3);
  EXPECT_NEAR(atPod.pain, farAway.pain, 3);
  EXPECT_NEAR(atPod.footsteps, farAway.footsteps, 3);
}

}  // namespace
