// The vibration layer: a pad's waveform becomes timed rumble of its two motors, cancels and
// unplugging stop it, a desktop without a phone vibrator only records, and outside input is
// bounded.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/Vibration.h"
#include "support/EngineFixture.h"

namespace {

using eng::Vibration;
using eng::VibratorId;

class VibrationTest : public test::EngineTest {
 protected:
  eng::InputSystem& in() { return eng::InputSystem::current(); }
};

TEST_F(VibrationTest, PadWaveformDrivesTheRumbleSegmentBySegment) {
  int pad = in().ConnectGamepad("Pad");
  step();
  EXPECT_FALSE(Vibration::HasVibrator({pad, 0}));  // a scripted pad has no motors until told
  Vibration::SetPadMotors(pad, 2);
  ASSERT_TRUE(Vibration::HasVibrator({pad, 1}));
  EXPECT_FALSE(Vibration::HasVibrator({pad, 2}));
  ASSERT_EQ(Vibration::InputDevices().size(), 1u);
  EXPECT_EQ(Vibration::InputDevices()[0].vibrators.size(), 2u);

  // 0 ms off, 20 ms at 255, 30 ms off, 40 ms at 51 on the high motor.
  Vibration::Vibrate({pad, 1}, {0, 20, 30, 40}, {0, 255, 0, 51});
  ASSERT_FALSE(in().rumbles().empty());
  EXPECT_FLOAT_EQ(in().rumbles().back().high, 1.0f);
  EXPECT_FLOAT_EQ(in().rumbles().back().low, 0.0f);
  EXPECT_NEAR(in().rumbles().back().seconds, 0.07f, 1e-3f);  // to the segment's end, plus slack
  step(1, 0.03f);
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 1}), 0);
  EXPECT_FLOAT_EQ(in().rumbles().back().high, 0.0f);
  step(1, 0.03f);
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 1}), 51);
  EXPECT_NEAR(in().rumbles().back().high, 0.2f, 1e-3f);
  step(1, 0.05f);  // past the end: the motors stop
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 1}), 0);
  EXPECT_FLOAT_EQ(in().rumbles().back().high, 0.0f);

  // A cancel stops it at once; an unplugged pad is forgotten.
  Vibration::Vibrate({pad, 0}, {0, 500}, {0, 100});
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 0}), 100);
  Vibration::Cancel({pad, 0});
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 0}), 0);
  EXPECT_FLOAT_EQ(in().rumbles().back().low, 0.0f);
  Vibration::Vibrate({pad, 0}, {0, 500}, {0, 100});
  in().DisconnectGamepad(pad);
  step();
  EXPECT_EQ(Vibration::CurrentAmplitude({pad, 0}), 0);
  EXPECT_TRUE(Vibration::InputDevices().empty());
}

TEST_F(VibrationTest, WithoutAPhoneVibratorRequestsAreOnlyRecordedAndInputIsBounded) {
  EXPECT_FALSE(Vibration::HasPhoneVibrator());
  Vibration::Vibrate({0, 0}, {0, 10}, {0, 300});
  Vibration::DefaultVibrate();
  ASSERT_EQ(Vibration::records().size(), 2u);
  EXPECT_EQ(Vibration::records()[0].amplitudes, (std::vector<int>{0, 255}));  // clamped
  EXPECT_EQ(Vibration::records()[1].kind, eng::VibrationRecord::Kind::DefaultVibration);
  EXPECT_EQ(Vibration::CurrentAmplitude({0, 0}), 0);

  std::vector<int64_t> timings(1000, 1000000);
  timings[1] = -5;
  Vibration::Vibrate({0, 0}, timings, {1, 2, 3});
  const auto& r = Vibration::records().back();
  EXPECT_EQ(r.timings.size(), static_cast<size_t>(Vibration::kMaxSegments));
  EXPECT_EQ(r.timings[0], Vibration::kMaxSegmentMs);
  EXPECT_EQ(r.timings[1], 0);
  EXPECT_EQ(r.amplitudes.size(), r.timings.size());  // missing amplitudes are silent
  EXPECT_EQ(r.amplitudes[5], 0);

  for (size_t i = 0; i < Vibration::kMaxRecords + 10; ++i) Vibration::DefaultVibrate();
  EXPECT_EQ(Vibration::records().size(), Vibration::kMaxRecords);
}

}  // namespace
