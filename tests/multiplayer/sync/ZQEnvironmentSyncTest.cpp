// Environment sync on loopback: the authority's records and a client that
// takes them over, modifiers included.
#include <gtest/gtest.h>

#include "engine/core/TextUtil.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQEnvironmentSync.h"
#include "world/LayerModifier.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"

namespace {

using V = ZQEnvironmentSync;

class EnvironmentSync : public sync_rig::SessionTest {
 protected:
  void TearDown() override {
    if (WorldGeneration::world) WorldGeneration::world->ResetLayerModifiers();
    sync_rig::SessionTest::TearDown();
  }
  static std::vector<std::string> Records(const net_rig::RawPeer& p) { return sync_rig::TextsWith(p, "ENV|"); }
};

TEST_F(EnvironmentSync, TheAuthoritySendsChangesAtOnceAndRepeatsTheRest) {
  WorldGeneration* w = sync_rig::MakeLayer(1, 1, 3);
  w->ResetLayerModifiers();
  w->earthquakeDelay = 700.25f;
  w->temperatureOffset = -2.5f;
  net_rig::RawPeer c;
  HostWithRawClient(c);
  ASSERT_TRUE(Pump([&] { return !Records(c).empty(); }, {&c}));
  EXPECT_EQ(Records(c).front(), "ENV|0|0|0|700.25|-2.5|0|0");

  // A change is sent within a fifth of a second.
  c.frames.clear();
  w->forceRain = true;
  w->ApplySpecificModifier(2);  // Hot: 8 degrees warmer
  ASSERT_TRUE(Pump([&] { return !Records(c).empty(); }, {&c}));
  EXPECT_EQ(Records(c).front(), "ENV|4|0|0|700.25|8|1|0");
  // Unchanged, it comes again about every two seconds.
  c.frames.clear();
  ASSERT_TRUE(Pump([&] { return Records(c).size() >= 2; }, {&c}));
  EXPECT_EQ(Records(c).front(), "ENV|4|0|0|700.25|8|1|0");
}

TEST_F(EnvironmentSync, AClientMatchesTheModifiersAndValuesOfTheRecord) {
  WorldGeneration* w = sync_rig::MakeLayer(1, 1, 3);
  w->ResetLayerModifiers();
  const auto& table = LayerModifier::availableModifiers();
  w->ApplySpecificModifier(3);  // one the authority does not have
  sync_rig::RawHost host;
  JoinRawHost(host);
  // As in the New mode: the ZQ mode's visibility caps would hold the fog at 0.22.
  ZQSevenGraphicsGuard::SetLegacyRepairsEnabled(false);

  host.SendText("ENV|4|0.5|3|650|1.5|1|0.3");
  ASSERT_TRUE(Pump([&] { return V::instance && V::instance->haveRemote; }, {&host}));
  step(2);
  EXPECT_TRUE(table[2]->active);
  EXPECT_FALSE(table[3]->active);
  for (size_t i = 0; i < table.size(); ++i)
    if (i != 2) {
      EXPECT_FALSE(table[i]->active) << i;
    }
  EXPECT_FLOAT_EQ(w->earthquakeIntensity, 0.5f);
  EXPECT_FLOAT_EQ(w->temperatureOffset, 1.5f);
  EXPECT_TRUE(w->forceRain);
  EXPECT_FLOAT_EQ(w->fogAmount, 0.3f);
  // The client's own clock does not run the earthquake on.
  EXPECT_FLOAT_EQ(w->earthquakeDelay, 650);

  // A fog within 0.01 of the client's is left; malformed records change nothing.
  host.SendText("ENV|4|0.5|3|650|1.5|1|0.305");
  ASSERT_TRUE(Pump([&] { return V::instance->fog > 0.301f; }, {&host}));
  step(2);
  EXPECT_FLOAT_EQ(w->fogAmount, 0.3f);
  for (const char* bad : {"ENV|0|0|0|0|0|0", "ENV|0|0|0|x|0|0|0", "ENV|z|0|0|0|0|0|0", "ENV|0|0|0|nan|0|0|0"})
    host.SendText(bad);
  host.SendText("ENV|4|0.5|3|650|1.5|1|0.32");  // the end mark: 0.02 off, applied
  ASSERT_TRUE(Pump([&] { return V::instance->fog > 0.31f; }, {&host}));
  step(2);
  EXPECT_FLOAT_EQ(w->fogAmount, 0.32f);
  EXPECT_TRUE(table[2]->active);
  EXPECT_FLOAT_EQ(w->earthquakeDelay, 650);
}

}  // namespace
