// Liquid sync on loopback: the authority's scan and bounded sends, the
// snapshot for a joiner, and a client's checks of what it receives.
#include <gtest/gtest.h>

#include "engine/core/TextUtil.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQLiquidStateSync.h"
#include "world/FluidManager.h"

namespace {

using Q = ZQLiquidStateSync;

class LiquidSync : public sync_rig::SessionTest {
 protected:
  // A still fluid grid over the layer: only the test changes it.
  FluidManager* MakeFluids() {
    FluidManager* f = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
    f->SetEnabled(false);
    f->ResetGrid();
    return f;
  }
  static std::vector<std::string> Liquids(const net_rig::RawPeer& p) { return sync_rig::TextsWith(p, "LIQ|"); }
};

TEST_F(LiquidSync, TheAuthoritySendsEveryChangedCellAndAJoinerGetsThemAll) {
  sync_rig::MakeLayer(2, 1, 3);  // 128 x 64: four frames of scanning
  FluidManager* f = MakeFluids();
  net_rig::RawPeer c;
  HostWithRawClient(c);
  step(2);  // the first copy of the grid
  ASSERT_NE(Q::instance, nullptr);
  ASSERT_TRUE(Q::instance->previous.has_value());

  // A flood of 100 cells goes out once each, at most 48 a frame.
  for (int i = 0; i < 100; ++i) f->SetLiquid(i, 10, i == 5 ? liquid::kMagma : liquid::kWater);
  Q::instance->cursor = 0;
  step();
  EXPECT_EQ(Q::instance->pending.size(), 52u);
  ASSERT_TRUE(Pump([&] { return Liquids(c).size() >= 100; }, {&c}));
  Settle({&c});
  std::vector<std::string> got = Liquids(c);
  EXPECT_EQ(got.size(), 100u);
  EXPECT_EQ(std::count(got.begin(), got.end(), "LIQ|5|10|6"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "LIQ|99|10|1"), 1);
  EXPECT_EQ(Q::instance->changed.size(), 100u);

  // A joiner gets every cell changed since the game began, with its current value.
  c.frames.clear();
  c.SendText("WORLDREADY|3|0000000000000000");
  ASSERT_TRUE(Pump([&] { return Liquids(c).size() >= 100; }, {&c}));
  got = Liquids(c);
  EXPECT_EQ(got.size(), 100u);
  EXPECT_NE(std::find(got.begin(), got.end(), "LIQ|5|10|6"), got.end());

  // A client's own liquid messages are swallowed.
  c.SendText("LIQ|1|1|3");
  Settle({&c});
  EXPECT_EQ(f->GetLiquid(1, 1), 0);
}

TEST_F(LiquidSync, AClientWritesOnlyWellFormedCellsInsideItsGrid) {
  sync_rig::MakeLayer(1, 1, 3);  // 64 x 64
  FluidManager* f = MakeFluids();
  sync_rig::RawHost host;
  JoinRawHost(host);
  struct Case {
    const char* text;
    int x, y, value;  // the cell and what it should hold afterwards
  };
  const Case cases[] = {
      {"LIQ|3|4|1", 3, 4, 1},       {"LIQ|7|4|300", 7, 4, 255}, {"LIQ|8|4|-3", 8, 4, 0},
      {"LIQ|64|4|1", 63, 4, 0},     {"LIQ|9|4|1|0", 9, 4, 0},   {"LIQ|10|-1|1", 10, 0, 0},
      {"LIQ|x|4|1", 0, 4, 0},       {"LIQ|11|4", 11, 4, 0},
  };
  f->SetLiquid(8, 4, 2);
  for (const Case& k : cases) host.SendText(k.text);
  host.SendText("LIQ|1|1|5");  // the last one marks the end
  ASSERT_TRUE(Pump([&] { return f->GetLiquid(1, 1) == 5; }, {&host}));
  for (const Case& k : cases) EXPECT_EQ(f->GetLiquid(k.x, k.y), k.value) << k.text;
}

}  // namespace
