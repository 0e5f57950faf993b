/*
 * Checks how a body pose is packed into 16-bit numbers: rounding and clamping, wrapping of angles,
 * and capture of parts relative to their root. The arithmetic cases call static functions alone,
 * while the capture test needs the engine for real transforms.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "support/EngineFixture.h"

namespace {

TEST(PlayerPose, QuantizeRoundsHalvesToEvenAndClamps) {
  // Halves go to the even neighbour: 12.5 gives 12, but 37.5 gives 38. A value of 400 times 100 is
  // 40000, which is held at 32767 and does not wrap.
  struct Case { float value, mult; int16_t want; };
  for (Case c : std::initializer_list<Case>{{0.125f, 100, 12}, {0.375f, 100, 38}, {400.0f, 100, 32767},
                                            {-400.0f, 100, -32768}, {1.0f, 1000, 1000}, {-0.0005f, 1000, 0},
                                            {0.0015f, 1000, 2}, {2.5f, 1, 2}, {-2.5f, 1, -2}}) {
    EXPECT_EQ(ZQPlayerPose::Quantize(c.value, c.mult), c.want) << c.value << " x " << c.mult;
  }
  EXPECT_FLOAT_EQ(ZQPlayerPose::Dequantize(-2000, 100), -20.0f);
  EXPECT_FLOAT_EQ(ZQPlayerPose::Dequantize(65535, 1000), -0.001f);  // read as signed 16-bit
}

TEST(PlayerPose, RelativeRotationWrapsIntoHalfTurn) {
  // 350 - 10 is 340 degrees, or -20 the short way, stored in hundredths. Unwrapped, 34000 would
  // not fit into 16 bits. Exactly 180 stays positive.
  EXPECT_EQ(ZQPlayerPose::RelativeRotation(350, 10), -2000);
  EXPECT_EQ(ZQPlayerPose::RelativeRotation(190, 0), -17000);
  EXPECT_EQ(ZQPlayerPose::RelativeRotation(180, 0), 18000);
  EXPECT_EQ(ZQPlayerPose::RelativeRotation(10, 350), 2000);
  EXPECT_EQ(ZQPlayerPose::RelativeRotation(-720, 0), 0);
}

class PoseCapture : public test::EngineTest {};

TEST_F(PoseCapture, MirroredRootDoesNotChangeOffsets) {
  eng::GameObject* root = eng::GameObject::Create("Body");
  root->transform().SetPosition({10, 4, 0});
  root->transform().SetLocalScale({-1, 1, 1});
  eng::GameObject* arm = eng::GameObject::Create("Arm", root);
  arm->transform().SetLocalPosition({0.35f, -0.5f, 0});
  arm->transform().SetLocalRotation(30);

  ZQPlayerPose::PartSample s;
  s.hash = 7;
  s.worldPosition = arm->transform().position();
  s.worldRotation = arm->transform().rotation();
  s.worldScale = arm->transform().lossyScale();
  s.render = {true, false, true, 12};
  ZQPlayerPose pose = ZQPlayerPose::FromSamples(root->transform(), {s});
  EXPECT_FLOAT_EQ(pose.RootPosition.x, 10);
  EXPECT_FLOAT_EQ(pose.RootScale.x, -1);
  ASSERT_EQ(pose.Parts.size(), 1u);
  // The arm is at x = 9.65 in the world, left of the root at 10. Undoing the mirror gives +0.35
  // again, so 35; the mirror itself remains visible in ScaleX.
  EXPECT_EQ(pose.Parts[0].OffsetX, 35);
  EXPECT_EQ(pose.Parts[0].OffsetY, -50);
  EXPECT_EQ(pose.Parts[0].ScaleX, -1000);
  EXPECT_EQ(pose.Parts[0].Flags, ZQPartPose::FlagFlipX | ZQPartPose::FlagEnabled);
  EXPECT_EQ(pose.Parts[0].SortingOrder, 12);

  // More than 32 samples: the first 32 in list order; sorting orders clamp to 16 bits.
  std::vector<ZQPlayerPose::PartSample> many(40, s);
  // Each hash is its list index, so a last hash of 31 proves that the first 32 were kept.
  for (int i = 0; i < 40; ++i) many[i].hash = static_cast<uint32_t>(i);
  many[0].render.sortingOrder = 100000;
  pose = ZQPlayerPose::FromSamples(root->transform(), many);
  ASSERT_EQ(pose.Parts.size(), 32u);
  EXPECT_EQ(pose.Parts.back().Hash, 31u);
  EXPECT_EQ(pose.Parts[0].SortingOrder, 32767);
}

}  // namespace
