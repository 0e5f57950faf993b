/*
 * Checks that animation curves and colour gradients give the right value for a time, and that both
 * survive a trip through JSON. Objects are built from literal keys or parsed text and sampled with
 * Evaluate, and the results are compared with values worked out by hand. The JSON tests write a
 * loaded object out and read it again, then require equal samples. Malformed input must make
 * FromJson return false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"

namespace {
using eng::AnimationCurve;
using eng::Keyframe;

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
  // Keyframe fields run time, value, in tangent, out tangent. With both tangents zero the segment
  // is 3t²-2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
  AnimationCurve flat({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
  struct { float t, v; } cases[] = {{-5, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {9, 1}};
  for (auto c : cases) EXPECT_NEAR(flat.Evaluate(c.t), c.v, 1e-6f) << c.t;

  AnimationCurve line = AnimationCurve::Linear(2, 10, 4, 20);
  for (float t = 2; t <= 4; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 10 + (t - 2) * 5, 1e-4f);

  // Tangents scale with the segment length.
  AnimationCurve slope({Keyframe{0, 0, 0, 2}, Keyframe{10, 0, 0, 0}});
  // At a tenth of the segment the tangent weight is 0.1 - 0.02 + 0.001 = 0.081. Times length 10
  // and tangent 2 that is 1.62; without the length it would be 0.162 and fail.
  EXPECT_GT(slope.Evaluate(1), 1.0f);
}

TEST(AnimationCurve, EdgeCases) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{5, 7, 0, 0}}).Evaluate(-100), 7.0f);
  // An infinite out tangent holds the left value for the whole segment, and the jump comes exactly
  // at the next key's time.
  AnimationCurve step({Keyframe{0, 1, 0, INFINITY}, Keyframe{1, 3, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(step.Evaluate(1), 3.0f);
  AnimationCurve c;
  c.AddKey(1, 1);
  c.AddKey(0, 0);
  // Adding at a time that is already taken replaces that key's value. The returned index is the
  // place in time order, so it is 1 although this key was added first.
  EXPECT_EQ(c.AddKey(1, 5), 1);
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c.keys()[1].value, 5.0f);
}

TEST(AnimationCurve, JsonRoundTripAndErrors) {
  AnimationCurve c;
  // Keys may come unsorted and without tangents. JSON has no infinity literal, so a stepped
  // tangent is written as a string.
  auto j = eng::ParseJson(R"({"keys":[{"time":1,"value":2,"inTangent":0.5,"outTangent":"Infinity"},{"time":0,"value":1}]})");
  ASSERT_TRUE(AnimationCurve::FromJson(j, &c));
  ASSERT_EQ(c.length(), 2u);
  EXPECT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_TRUE(std::isinf(c.keys()[1].outTangent));
  AnimationCurve back;
  ASSERT_TRUE(AnimationCurve::FromJson(c.ToJson(), &back));
  // Exact equality is meant here: times, values and tangents must come back from text without
  // losing a bit.
  for (float t = -1; t < 2; t += 0.1f) EXPECT_EQ(back.Evaluate(t), c.Evaluate(t));

  // In turn: keys that are not an array, a key without a value, a time of the wrong type, and a
  // number too large for a double. A failed load must also leave the two keys of the output curve
  // in place.
  for (const char* bad : {R"({"keys":3})", R"({"keys":[{"time":0}]})", R"({"keys":[{"time":"x","value":1}]})",
                          R"([{"time":1e999,"value":1}])"}) {
    std::string err;
    AnimationCurve keep = c;
    EXPECT_FALSE(AnimationCurve::FromJson(eng::ParseJson(bad), &keep, &err)) << bad;
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(keep.length(), 2u);
  }
}

TEST(Gradient, BlendFixedAndAlpha) {
  eng::Gradient g;
  // Colour and alpha have separate key lists. Alpha falls from 1 at time 0 to 0 at 0.5, so it is
  // 0.5 at time 0.25 while the colour is still a quarter of the way to blue.
  g.SetKeys({{eng::Color(1, 0, 0), 0}, {eng::Color(0, 0, 1), 1}}, {{1, 0}, {0, 0.5f}});
  eng::Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.a, 0.0f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1).r, 1.0f);
  EXPECT_EQ(g.Evaluate(2).b, 1.0f);
  g.mode = eng::GradientMode::Fixed;
  EXPECT_EQ(g.Evaluate(0.3f).b, 1.0f);  // the key at or after t
  // A gradient without keys gives opaque white.
  EXPECT_EQ(eng::Gradient().Evaluate(0.4f), eng::Color(1, 1, 1, 1));
}

TEST(Gradient, Json) {
  eng::Gradient g;
  // A colour may be a hex string or an array of components, and a single alpha key applies at
  // every time.
  ASSERT_TRUE(eng::Gradient::FromJson(
      eng::ParseJson(R"({"mode":"Blend","colorKeys":[{"time":0,"color":"#FF0000"},{"time":1,"color":[0,1,0]}],"alphaKeys":[{"time":0,"alpha":0.5}]})"),
      &g));
  EXPECT_NEAR(g.Evaluate(0.5f).g, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(0.9f).a, 0.5f);
  eng::Gradient back;
  ASSERT_TRUE(eng::Gradient::FromJson(g.ToJson(), &back));
  EXPECT_EQ(back.Evaluate(0.3f), g.Evaluate(0.3f));
  std::string err;
  EXPECT_FALSE(eng::Gradient::FromJson(eng::ParseJson(R"({"colorKeys":[{"time":0,"color":"#GG0000"}]})"), &g, &err));
  EXPECT_FALSE(eng::Gradient::FromJson(eng::ParseJson(R"({"mode":"Smooth"})"), &g, &err));
}

}  // namespace
