// The block grid of an adventure session on loopback: a host's world and a
// raw client that requests edits and whole-grid transfers, and a client world
// fed by a raw host. Hashes are compared at each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "engine/tilemap/Tilemap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/BlockInfo.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using W = ZQWorldStateSync;

using sync_rig::MakeLayer;
using sync_rig::RawHost;
using sync_rig::TextsWith;

// The grid a raw client rebuilds from the transfer it received.
struct Received {
  int width = 0, height = 0, serial = -1;
  uint64_t announced = 0, ended = 0;
  std::vector<uint16_t> cells;  // [x * height + y]
  int tiles = 0;
  bool reset = false;
  void Take(const std::string& t) {
    auto f = X::Split(t);
    if (f[0] == "WRESET") reset = true;
    if (f[0] == "WTB") {
      serial = std::stoi(f[1]);
      width = std::stoi(f[3]);
      height = std::stoi(f[4]);
      W::ParseHash(f[5], announced);
      cells.assign(static_cast<size_t>(width) * height, 0);
    }
    if (f[0] == "WTC") {
      int x0 = std::stoi(f[2]), y0 = std::stoi(f[3]), tw = std::stoi(f[4]), th = std::stoi(f[5]);
      std::string data;
      ASSERT_TRUE(eng::Base64Decode(f[6], data));
      ASSERT_EQ(data.size(), static_cast<size_t>(tw * th * 2));
      size_t k = 0;
      for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i, k += 2)
          cells[static_cast<size_t>(x0 + i) * height + y0 + j] =
              static_cast<uint16_t>(static_cast<uint8_t>(data[k]) | (static_cast<uint8_t>(data[k + 1]) << 8));
      ++tiles;
    }
    if (f[0] == "WTE") W::ParseHash(f[2], ended);
  }
};

// The cells a raw client's "WB" texts carry (one cell or a batch each), in order.
struct BlockTriple {
  int x, y, id;
};
std::vector<BlockTriple> BlockCells(const std::vector<std::string>& texts, int* messages = nullptr) {
  std::vector<BlockTriple> out;
  for (const auto& t : texts) {
    auto f = X::Split(t);
    if (f[0] != "WB") continue;
    if (messages) ++*messages;
    EXPECT_EQ((f.size() - 1) % 3, 0u) << t;
    for (size_t i = 1; i + 2 < f.size(); i += 3)
      out.push_back({std::stoi(f[i]), std::stoi(f[i + 1]), std::stoi(f[i + 2])});
  }
  return out;
}
bool HasCell(const std::vector<BlockTriple>& cells, int x, int y, int id) {
  for (const auto& c : cells)
    if (c.x == x && c.y == y && c.id == id) return true;
  return false;
}

class WorldSync : public sync_rig::SessionTest {};

TEST_F(WorldSync, TheHostOwnsTheGridAndSendsItWholeToAJoiner) {
  WorldGeneration* w = MakeLayer(2, 2, 3);  // 128 x 128
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 60; ++y) w->Cell(x, y) = static_cast<uint16_t>(1 + (x * 7 + y) % 5);
  RawPeer c;
  HostWithRawClient(c);
  ASSERT_TRUE(W::IsAdventureGameplay());

  // A joiner with a blank grid gets every tile, then the hash taken before the
  // first; another report for the same layer while that transfer runs adds nothing.
  c.SendText("WORLDREADY|3|0000000000000000");
  c.SendText("WORLDREADY|3|0000000000000000");
  c.SendText("WORLDREADY|3|00000000000000A1");
  Received got;
  ASSERT_TRUE(Pump([&] {
    for (const auto& t : c.Texts()) got.Take(t);
    bool done = got.ended != 0;
    if (!done) got = Received{};
    return done;
  }, {&c}));
  EXPECT_TRUE(got.reset);
  EXPECT_EQ(got.tiles, 64);
  EXPECT_EQ(got.announced, W::ComputeTerrainHash(*w));
  EXPECT_EQ(got.ended, got.announced);
  EXPECT_EQ(got.cells, w->worldBlocks);
  Settle({&c});
  EXPECT_EQ(TextsWith(c, "WTB|").size(), 1u);

  // A joiner that already agrees gets the reset only.
  c.frames.clear();
  c.SendText("WORLDREADY|3|" + W::HashText(W::ComputeTerrainHash(*w)));
  ASSERT_TRUE(Pump([&] { return c.Texts().size() >= 1; }, {&c}));
  Settle({&c});
  for (const auto& t : c.Texts()) EXPECT_TRUE(eng::StartsWith(t, "WRESET|3|")) << t;

  // Edits: the host's own reach everyone; a player's request is checked against its pose.
  c.frames.clear();
  w->SetBlock(eng::Vector2Int{10, 70}, 4);
  ASSERT_TRUE(Pump([&] { return c.GotText("WB|10|70|4"); }, {&c}));
  eng::Vector2 at = w->BlockToWorldPos({20, 61});
  ZQPlayerPose pose;
  pose.RootPosition = at;
  c.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
  eng::Vector3 known;
  ASSERT_TRUE(Pump([&] { return rt->TryGetPlayerWorldPosition(2, known); }, {&c}));
  c.SendText("WBR|20|55|0");     // 6 cells away: dug
  c.SendText("WBR|20|50|0");     // 11 cells away: refused
  c.SendText("WBR|21|61|70000");  // clamped
  c.SendText("WBR|22|61|-5");
  ASSERT_TRUE(Pump([&] { return HasCell(BlockCells(c.Texts()), 22, 61, 0); }, {&c}));
  Settle({&c}, 3);
  const auto edits = BlockCells(c.Texts());
  EXPECT_TRUE(HasCell(edits, 20, 55, 0));
  EXPECT_TRUE(HasCell(edits, 21, 61, 65535));
  EXPECT_FALSE(HasCell(edits, 20, 50, 0));
  EXPECT_EQ(w->Cell(20, 55), 0);
  EXPECT_NE(w->Cell(20, 50), 0);

  // Hostile requests change nothing and the session goes on.
  const std::vector<uint16_t> before = w->worldBlocks;
  for (const char* bad : {"WBR|x|1|0", "WBR|1|2", "WBR|99999999999|1|0", "WRESYNC|a|ZZ", "WRESYNC|1", "WBR|||"})
    c.SendText(bad);
  c.SendText("CHAT|ok");
  ASSERT_TRUE(Pump([&] { return c.GotText("CHAT|2|Digger|ok"); }, {&c}));
  EXPECT_EQ(w->worldBlocks, before);
  EXPECT_TRUE(rt->IsRunning());

  // A thousand digs and fills later, the requester's copy, kept from the "WB" it
  // received, is the host's grid, and its announcement gets the reset only.
  auto takeBlocks = [&] {
    for (const auto& b : BlockCells(c.Texts()))
      got.cells[static_cast<size_t>(b.x) * got.height + b.y] = static_cast<uint16_t>(b.id);
    c.frames.clear();
  };
  takeBlocks();
  // The requests of a frame come back batched, each cell once with its last value.
  for (int i = 0; i < 1000; ++i)
    c.SendText("WBR|" + std::to_string(14 + i % 13) + "|" + std::to_string(55 + (i / 13) % 13) + "|" +
               std::to_string(i % 3));
  c.SendText("CHAT|dug");
  ASSERT_TRUE(Pump([&] { return c.GotText("CHAT|2|Digger|dug"); }, {&c}));
  Settle({&c}, 3);
  takeBlocks();
  EXPECT_EQ(got.cells, w->worldBlocks);
  EXPECT_EQ(w->Cell(14, 55), 2);  // its last request, the 846th
  const std::vector<uint16_t> hostCells = w->worldBlocks;
  w->worldBlocks = got.cells;
  const std::string mine = W::HashText(W::ComputeTerrainHash(*w));
  w->worldBlocks = hostCells;
  c.SendText("WORLDREADY|3|" + mine);
  ASSERT_TRUE(Pump([&] { return !c.Texts().empty(); }, {&c}));
  Settle({&c});
  for (const auto& t : c.Texts()) EXPECT_TRUE(eng::StartsWith(t, "WRESET|3|")) << t;

  // On the next layer the player's old grid is no use: the whole new one goes out.
  w->biomeDepth = 4;
  for (int x = 0; x < 128; ++x) w->Cell(x, 3) = 7;
  c.frames.clear();
  c.SendText("WORLDREADY|4|" + mine);
  got = Received{};
  ASSERT_TRUE(Pump([&] {
    for (const auto& t : c.Texts()) got.Take(t);
    bool done = got.ended != 0;
    if (!done) got = Received{};
    return done;
  }, {&c}));
  EXPECT_EQ(got.cells, w->worldBlocks);
  EXPECT_EQ(got.ended, W::ComputeTerrainHash(*w));
}

TEST_F(WorldSync, OneBlastOnTheHostReachesAPlayerAsOneBatch) {
  WorldGeneration* w = MakeLayer(4, 4, 3);  // 256 x 256
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 200; ++y) w->Cell(x, y) = 1;
  RawPeer c;
  HostWithRawClient(c);
  Settle({&c}, 3);
  c.frames.clear();

  // The world's own explosion clears a disc of radius 8 in one frame.
  ExplosionParams p;
  p.position = w->BlockToWorldPos({128, 150});
  p.range = 8;
  WorldGeneration::CreateExplosion(p);
  w->SetBlock(eng::Vector2Int{128, 150}, 5);  // changed again in the same frame: sent once, as it is now
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "WB|").empty(); }, {&c}));
  Settle({&c}, 3);
  int messages = 0;
  const auto cells = BlockCells(c.Texts(), &messages);
  int cleared = 0;
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y) cleared += y < 200 && w->Cell(x, y) == 0;
  EXPECT_GT(cleared, 150);
  EXPECT_EQ(messages, 1) << "one blast, one message";
  EXPECT_EQ(static_cast<int>(cells.size()), cleared + 1);
  int centre = 0;
  for (const auto& b : cells) {
    EXPECT_EQ(b.id, w->Cell(b.x, b.y)) << b.x << "," << b.y;
    centre += b.x == 128 && b.y == 150;
  }
  EXPECT_EQ(centre, 1);

  // A larger change goes out in as many texts as the frame's limit needs, none too long.
  c.frames.clear();
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 10; ++y) w->SetBlock(eng::Vector2Int{x, y}, 2);
  ASSERT_TRUE(Pump([&] { return BlockCells(c.Texts()).size() >= 2560; }, {&c}));
  for (const auto& t : TextsWith(c, "WB|")) EXPECT_LE(t.size(), W::MaxBlockBatchText);
  EXPECT_LT(TextsWith(c, "WB|").size(), 15u);
}

TEST_F(WorldSync, AClientTakesTheAuthoritysGridAndAsksAgainWhenItStillDiffers) {
  WorldGeneration* w = MakeLayer(1, 1, 2);  // 64 x 64
  RawHost host;
  JoinRawHost(host);
  // Once its world is ready the client announces it.
  ASSERT_TRUE(Pump([&] {
    for (const auto& t : host.Texts())
      if (eng::StartsWith(t, "WORLDREADY|2|")) return true;
    return false;
  }, {&host}));

  // The authority's grid: a tunnel through rock.
  std::vector<uint16_t> grid(64 * 64, 1);
  for (int y = 10; y < 50; ++y) grid[static_cast<size_t>(30) * 64 + y] = 0;
  auto encode = [&](int x0, int y0, int tw, int th) {
    std::vector<uint8_t> b;
    for (int j = 0; j < th; ++j)
      for (int i = 0; i < tw; ++i) {
        uint16_t v = grid[static_cast<size_t>(x0 + i) * 64 + y0 + j];
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>(v >> 8));
      }
    return eng::Base64Encode(b.data(), b.size());
  };
  // The authority's hash of that grid, computed the same way on a scratch layer.
  std::vector<uint16_t> mine = w->worldBlocks;
  w->worldBlocks = grid;
  const uint64_t hash = W::ComputeTerrainHash(*w);
  w->worldBlocks = mine;

  host.SendText("WRESET|2|1");
  host.SendText("WTB|1|2|64|64|" + W::HashText(hash));
  host.SendText("WTC|9|0|0|16|16|" + encode(0, 0, 16, 16));   // another transfer's tile
  host.SendText("WTC|1|0|0|16|16|not base64!");
  host.SendText("WTC|1|60|60|16|16|" + encode(0, 0, 16, 16));  // outside the grid
  for (int y0 = 0; y0 < 64; y0 += 16)
    for (int x0 = 0; x0 < 64; x0 += 16)
      host.SendText("WTC|1|" + std::to_string(x0) + "|" + std::to_string(y0) + "|16|16|" + encode(x0, y0, 16, 16));
  host.frames.clear();
  host.SendText("WTE|1|" + W::HashText(hash));
  ASSERT_TRUE(Pump([&] { return W::ComputeTerrainHash(*w) == hash; }, {&host}));
  EXPECT_EQ(w->Cell(30, 20), 0);
  EXPECT_EQ(w->Cell(31, 20), 1);
  Settle({&host});
  for (const auto& t : host.Texts()) EXPECT_FALSE(eng::StartsWith(t, "WRESYNC")) << t;

  // A second transfer whose end hash differs from what arrived: the client asks again.
  host.SendText("WTB|2|2|64|64|" + W::HashText(hash ^ 1));
  host.SendText("WTE|2|" + W::HashText(hash ^ 1));
  ASSERT_TRUE(Pump([&] { return host.GotText("WRESYNC|2|" + W::HashText(hash)); }, {&host}));

  // A single block from the authority lands at any distance, without a request back.
  host.frames.clear();
  host.SendText("WB|5|5|0");
  ASSERT_TRUE(Pump([&] { return w->Cell(5, 5) == 0; }, {&host}));
  for (const auto& t : host.Texts()) EXPECT_FALSE(eng::StartsWith(t, "WBR")) << t;
  // A batch lands whole.
  host.SendText("WB|7|7|0|8|7|0|9|7|3");
  ASSERT_TRUE(Pump([&] { return w->Cell(9, 7) == 3; }, {&host}));
  EXPECT_EQ(w->Cell(7, 7), 0);
  EXPECT_EQ(w->Cell(8, 7), 0);
  // Without a body of its own the client cannot dig: the write is dropped, nothing is sent.
  w->SetBlock(eng::Vector2Int{6, 6}, 0);
  EXPECT_EQ(w->Cell(6, 6), 1);

  // A block outside the grid is refused whole (the setter would have clamped it
  // onto the border) and answered by a request for the whole grid.
  const std::vector<uint16_t> kept = w->worldBlocks;
  for (int i = 0; i < 130; ++i) step(1);  // past the last request's quiet time
  host.frames.clear();
  // A batch with one bad cell or a cut-off last one is refused whole, never applied in part.
  for (const char* bad : {"WB|-1|5|0", "WB|64|5|0", "WB|5|99999|0", "WB|5|x|0", "WB|5|5", "WB|10|10|0|64|5|0",
                          "WB|10|10|0|11|10", "WB|10|10|0|11|10|0|"})
    host.SendText(bad);
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "WRESYNC|0|").empty(); }, {&host}));
  Settle({&host});
  EXPECT_EQ(w->worldBlocks, kept);
  EXPECT_EQ(TextsWith(host, "WRESYNC").size(), 1u) << "one request, not one per message";

  // A transfer for another layer cannot succeed; the client waits for its own
  // layer instead of asking again and again.
  host.frames.clear();
  host.SendText("WTB|3|5|64|64|" + W::HashText(hash ^ 7));
  host.SendText("WTC|3|0|0|16|16|" + encode(0, 0, 16, 16));
  host.SendText("WTE|3|" + W::HashText(hash ^ 7));
  Settle({&host}, 20);
  EXPECT_TRUE(TextsWith(host, "WRESYNC").empty());
  EXPECT_EQ(w->worldBlocks, kept);

  // While its layer fades out for the next one the client announces nothing and
  // keeps what arrives for the new layer.
  host.frames.clear();
  w->doingRegen = true;
  host.SendText("WB|20|20|5");
  Settle({&host}, 20);
  EXPECT_TRUE(TextsWith(host, "WORLDREADY").empty());
  EXPECT_NE(w->Cell(20, 20), 5);
  // Its next layer is announced with its hash, and the authority's grid of that
  // layer, sent whole, leaves both hashes equal.
  w->biomeDepth = 3;
  w->doingRegen = false;
  ASSERT_TRUE(Pump([&] { return w->Cell(20, 20) == 5; }, {&host}));
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "WORLDREADY|3|").empty(); }, {&host}));
  for (auto& v : grid) v = 2;
  w->worldBlocks.swap(grid);
  const uint64_t hash3 = W::ComputeTerrainHash(*w);
  w->worldBlocks.swap(grid);
  host.SendText("WRESET|3|4");
  host.SendText("WTB|4|3|64|64|" + W::HashText(hash3));
  for (int y0 = 0; y0 < 64; y0 += 16)
    for (int x0 = 0; x0 < 64; x0 += 16)
      host.SendText("WTC|4|" + std::to_string(x0) + "|" + std::to_string(y0) + "|16|16|" + encode(x0, y0, 16, 16));
  host.SendText("WTE|4|" + W::HashText(hash3));
  ASSERT_TRUE(Pump([&] { return W::ComputeTerrainHash(*w) == hash3; }, {&host}));
}

TEST(WorldSyncText, HashTextTilesAndBase64) {
  EXPECT_EQ(W::HashText(0x1Aull), "000000000000001A");
  uint64_t h = 0;
  EXPECT_TRUE(W::ParseHash(" 00000000000000ff ", h));
  EXPECT_EQ(h, 255u);
  EXPECT_FALSE(W::ParseHash("0x10", h));
  EXPECT_FALSE(W::ParseHash("12345678901234567", h));
  const uint8_t two[] = {0x01, 0x00, 0x02, 0x01};  // ids 1 and 258
  EXPECT_EQ(eng::Base64Encode(two, 4), "AQACAQ==");
  std::string out;
  EXPECT_TRUE(eng::Base64Decode("AQACAQ==", out));
  EXPECT_EQ(out, std::string("\x01\x00\x02\x01", 4));
  for (const char* bad : {"AQA", "AQ=C", "A===", "@@@@", "AQACAQ==AQ=="}) EXPECT_FALSE(eng::Base64Decode(bad, out)) << bad;
}

}  // namespace

// A layer's own build (its structures' discs, its pods) writes through the same setter as
// play: on every device those writes stay its own, neither asked of the authority by a
// client (which has no body yet and would lose them) nor sent to the others by the host.
// Every device builds the same layer from the session's seed, and the grids agree.
TEST_F(WorldSync, ALayersOwnBuildWritesItsGridOnEveryDeviceAndSendsNothing) {
  for (const bool hosting : {true, false}) {
    SCOPED_TRACE(hosting ? "the host" : "a client");
    WorldGeneration* w = MakeLayer(1, 1, 2);  // 64 x 64
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) w->Cell(x, y) = 1;
    RawHost host;
    RawPeer client;
    RawPeer& other = hosting ? static_cast<RawPeer&>(client) : host;
    if (hosting) HostWithRawClient(client);
    else JoinRawHost(host);
    Settle({&other});
    other.frames.clear();

    w->generatingWorld = true;
    w->GenerateBlockCircle({0, 0}, 6, 3, 1.0f, 1.0f, true, false, false);  // the scrap disc round a pod
    EXPECT_EQ(w->Cell(32, 32), 3) << "written where it was built";
    Settle({&other});
    for (const auto& t : other.Texts())
      EXPECT_FALSE(eng::StartsWith(t, "WB")) << t;  // neither WB nor WBR
    // Once built, edits go the session's way again: the host's reach the others.
    w->generatingWorld = false;
    if (hosting) {
      w->SetBlock(eng::Vector2Int{5, 5}, 0);
      EXPECT_TRUE(Pump([&] { return client.GotText("WB|5|5|0"); }, {&client}));
    }
    rt->Shutdown();
    eng::Engine::Destroy(w->gameObject());
    step(2);
  }
}
