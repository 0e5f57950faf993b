// Layer sync on loopback: the authority's commands and its answers to a
// client's requests, and a client's side against a raw host.
#include <gtest/gtest.h>

#include "engine/core/TextUtil.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQWorldLayerSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"

namespace {

using L = ZQWorldLayerSync;

class LayerSync : public sync_rig::SessionTest {};

TEST_F(LayerSync, TheAuthorityCommandsEveryMoveAndAnswersRequests) {
  WorldGeneration* w = sync_rig::MakeLayer(1, 1, 3);
  net_rig::RawPeer c;
  HostWithRawClient(c);
  step(3);
  ASSERT_NE(L::instance, nullptr);
  EXPECT_EQ(L::instance->observedDepth, 3);

  // The authority goes down by itself: everyone is told, requester 1.
  w->biomeDepth = 4;
  ASSERT_TRUE(Pump([&] { return c.GotText("LAYERGO|1|4|1"); }, {&c}));

  // While the authority is busy with a layer its own step is not repeated.
  w->generatingWorld = true;
  struct Case {
    const char* request;
    const char* answer;  // nullptr: ignored
  };
  const Case cases[] = {
      {"LAYERREQ|4|5", "LAYERGO|2|5|2"},  // the next layer: everyone follows the requester
      {"LAYERREQ|4|5", nullptr},          // the same while it is being generated
      {"LAYERREQ|2|4", "LAYERGO|3|4|2"},  // behind: commanded onto the authority's layer
      {"LAYERREQ|4|6", nullptr},          // two steps
      {"LAYERREQ|3|5", nullptr},          // from another layer
      {"LAYERREQ|x|5", nullptr},
      {"LAYERREQ|4", nullptr},
  };
  for (const Case& k : cases) {
    c.frames.clear();
    c.SendText(k.request);
    c.SendText("CHAT|mark");
    ASSERT_TRUE(Pump([&] { return c.GotText("CHAT|2|Digger|mark"); }, {&c})) << k.request;
    std::vector<std::string> go;
    for (const std::string& t : c.Texts())
      if (eng::StartsWith(t, "LAYERGO")) go.push_back(t);
    if (k.answer) EXPECT_EQ(go, std::vector<std::string>{k.answer}) << k.request;
    else EXPECT_TRUE(go.empty()) << k.request;
  }
  EXPECT_EQ(w->biomeDepth, 4);  // a generating layer is not left
  w->generatingWorld = false;
  EXPECT_EQ(L::NextDepth(w, 10), 11);
  EXPECT_EQ(L::NextDepth(w, 11), 1);  // past the last layer: the first below the surface
  EXPECT_EQ(L::NextDepth(nullptr, 5), 5);
}

TEST_F(LayerSync, AClientFollowsOneStepAndAsksWhenItMovesByItself) {
  WorldGeneration* w = sync_rig::MakeLayer(1, 1, 3);
  sync_rig::RawHost host;
  JoinRawHost(host);
  ASSERT_TRUE(Pump([&] { return L::instance && L::instance->observedDepth == 3; }, {&host}));

  // Already there, or two layers away: nothing moves; the serial is taken over.
  host.SendText("LAYERGO|5|3|1");
  host.SendText("LAYERGO|6|5|1");
  ASSERT_TRUE(Pump([&] { return L::instance->serial == 6; }, {&host}));
  EXPECT_FALSE(L::instance->applyingRemote);
  EXPECT_FALSE(w->doingRegen);
  EXPECT_EQ(w->biomeDepth, 3);

  // Its own descent goes to the authority as a request; a commanded one would not.
  host.frames.clear();
  w->biomeDepth = 4;
  ASSERT_TRUE(Pump([&] { return host.GotText("LAYERREQ|3|4"); }, {&host}));
  host.frames.clear();
  L::instance->commandedTarget = 5;
  w->biomeDepth = 5;
  Settle({&host});
  for (const std::string& t : host.Texts()) EXPECT_FALSE(eng::StartsWith(t, "LAYERREQ")) << t;
  // Its new layer is announced to the authority's world sync.
  EXPECT_TRUE(host.GotText("WORLDREADY|5|" + ZQWorldStateSync::HashText(ZQWorldStateSync::ComputeTerrainHash(*w))));

  // Malformed commands change nothing.
  for (const char* bad : {"LAYERGO|x|4|1", "LAYERGO|7|4", "LAYERGO|||"}) host.SendText(bad);
  Settle({&host});
  EXPECT_EQ(L::instance->serial, 6);
  EXPECT_EQ(w->biomeDepth, 5);
}

}  // namespace
