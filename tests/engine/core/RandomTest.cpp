/*
 * Samples the random generator to check the bounds of its draws, and checks that equal seeds
 * repeat the same stream, on separate generators and on the global one.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "support/EngineFixture.h"

namespace {

TEST(RandomTest, RangeRules) {
  eng::RandomGenerator r(42);
  double sum = 0;
  for (int i = 0; i < 200000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // integer range excludes the top
    float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    sum += u;
    float inv = r.Range(5.0f, 3.0f);  // min > max allowed
    ASSERT_GE(inv, 3.0f);
    ASSERT_LE(inv, 5.0f);
    // The second argument is the excluded end even when it is the smaller, so this gives 4 or 5.
    int invI = r.Range(5, 3);
    ASSERT_GT(invI, 3);
    ASSERT_LE(invI, 5);
    auto c = r.InsideUnitCircle();
    ASSERT_LE(c.sqrMagnitude(), 1.0f + 1e-6f);
    auto d = r.OnUnitCircle();
    ASSERT_NEAR(d.magnitude(), 1.0f, 1e-5f);
  }
  // The mean of this many even draws strays by well under 0.001, so 0.01 leaves ample room.
  EXPECT_NEAR(sum / 200000, 0.5, 0.01);
  EXPECT_EQ(r.Range(7, 7), 7);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedSameStream) {
  eng::RandomGenerator a(7), b(7), c(8);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differ += x != c.NextUInt();
  }
  // Different seeds may still agree on a draw by chance, so a few matches are allowed.
  EXPECT_GT(differ, 90);
}

class GlobalRandomTest : public test::EngineTest {};

TEST_F(GlobalRandomTest, InitStateReseedsTheGlobalGenerator) {
  eng::Random::InitState(99);
  float a = eng::Random::value();
  int b = eng::Random::Range(0, 1000);
  eng::Random::InitState(99);
  EXPECT_EQ(eng::Random::value(), a);
  EXPECT_EQ(eng::Random::Range(0, 1000), b);
}

}  // namespace
