// Skin sync: a skin folder packs into a bounded gzip package of PNGs, travels
// in Base64 chunks through the authority and turns back into textures on every
// other device; oversized or malformed packages and chunks are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "engine/io/Gzip.h"
#include "engine/io/Image.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"
#include "support/HostileInput.h"

namespace {

namespace fs = std::filesystem;
using namespace net_rig;
using Skin = ZQMultiplayerSkinSync;
using sync_rig::TextsWith;

std::string Png(int w, int h) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w * h * 4), 200);
  std::vector<uint8_t> b = img.EncodePng();
  return {b.begin(), b.end()};
}

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A raw package: count, then name / size / bytes entries.
std::string Package(const std::vector<std::pair<std::string, std::string>>& entries, int32_t count) {
  std::string raw;
  auto put = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) raw.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
  };
  put(count);
  for (const auto& [name, bytes] : entries) {
    raw.push_back(static_cast<char>(name.size()));
    raw += name;
    put(static_cast<int32_t>(bytes.size()));
    raw += bytes;
  }
  return eng::GzipCompress(raw);
}

// Pictures are bounded by their decoded pixels, read from each header before
// anything is decoded: a few kilobytes of PNG can claim 256 MB of pixels.
TEST(SkinPackage, DecodedPixelsAreBoundedPerPictureAndPerPackageBeforeDecoding) {
  std::vector<std::pair<std::string, std::string>> bombs;
  for (int i = 0; i < 6; ++i) bombs.push_back({"bomb" + std::to_string(i), test::BombPng(8192, 8192)});
  ASSERT_LT(bombs[0].second.size(), Skin::MaxFileBytes) << "each one is small enough to be sent";
  const std::string package = Package(bombs, 6);
  ASSERT_LT(package.size(), Skin::MaxCompressedBytes);
  const int64_t rise = test::PeakMemoryRise([&] { EXPECT_THROW(Skin::DecodePackage(package), std::runtime_error); });
  EXPECT_LT(rise, 32 << 20) << "six 8192 x 8192 pictures are refused, not decoded";

  // 1024 x 1024 is the most a picture may have; four of them fill a package.
  const std::string side = test::BombPng(1024, 1024);
  EXPECT_EQ(Skin::DecodePackage(Package({{"a", side}, {"b", side}, {"c", side}, {"d", side}}, 4)).size(), 4u);
  EXPECT_THROW(Skin::DecodePackage(Package({{"a", side}, {"b", side}, {"c", side}, {"d", side}, {"e", Png(1, 1)}}, 5)),
               std::runtime_error);
  EXPECT_THROW(Skin::DecodePackage(Package({{"a", test::BombPng(1025, 1024)}}, 1)), std::runtime_error);

  // The sender keeps to the same bounds: what every receiver would refuse is not sent.
  const fs::path dir = fs::temp_directory_path() / ("zq-skin-bomb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Write(dir / "Head" / "Face.png", test::BombPng(2048, 2048));
  EXPECT_THROW(Skin::BuildPackage(dir.string()), std::runtime_error);
  fs::remove_all(dir);
}

class SkinSync : public sync_rig::SessionTest {
 protected:
  void Join(RawPeer& p, uint16_t port, const char* name) {
    p.server = p.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }, {&p}));
    p.Send(ZQSessionFrames::BuildHello(net_rig::Hello(name)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p}));
  }
};

TEST(SkinPackage, AFolderPacksItsPartFoldersWithinTheLimits) {
  const fs::path dir = fs::temp_directory_path() / ("zq-skin-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Write(dir / "Head" / "Face.png", Png(4, 4));
  Write(dir / "Wings" / "face.png", Png(2, 2));  // the later one, by path, wins
  Write(dir / "Body" / "Torso.png", Png(3, 5));
  Write(dir / "Big.png", std::string(300000, 'x'));  // outside the part folders: not packed
  Write(dir / "Head" / "notes.txt", "hello");
  Skin::TextureMap map = Skin::DecodePackage(Skin::BuildPackage(dir.string()));
  ASSERT_EQ(map.size(), 2u);
  ASSERT_TRUE(map.count("face"));
  EXPECT_EQ(map["face"]->width(), 2);
  EXPECT_EQ(map["Torso"]->height(), 5);

  // A PNG over 256 KiB in a part folder stops the package.
  Write(dir / "Head" / "Huge.png", std::string(300000, 'x'));
  EXPECT_THROW(Skin::BuildPackage(dir.string()), std::runtime_error);
  fs::remove_all(dir);
  EXPECT_EQ(Skin::BuildPackage(dir.string()), "") << "a missing folder is the empty skin";

  // Receivers refuse 129 entries, blank or path-like names, undecodable pictures.
  std::vector<std::pair<std::string, std::string>> many(129, {"p", Png(1, 1)});
  EXPECT_THROW(Skin::DecodePackage(Package(many, 129)), std::runtime_error);
  EXPECT_THROW(Skin::DecodePackage(Package({{"a/b", Png(1, 1)}}, 1)), std::runtime_error);
  EXPECT_THROW(Skin::DecodePackage(Package({{" ", Png(1, 1)}}, 1)), std::runtime_error);
  EXPECT_THROW(Skin::DecodePackage(Package({{"x", "not a png"}}, 1)), std::runtime_error);
  EXPECT_THROW(Skin::DecodePackage(Package({{"x", Png(1, 1)}}, 2)), std::runtime_error) << "cut short";
  EXPECT_TRUE(Skin::DecodePackage("").empty());

  // Chunking: 2800 Base64 characters go in one chunk, 2801 and more in two.
  EXPECT_EQ(Skin::Chunks("none", ""), std::vector<std::string>{"SKIN|none|0|1|"});
  EXPECT_EQ(Skin::Chunks("t", std::string(2100, 'a')).size(), 1u);
  EXPECT_EQ(Skin::Chunks("t", std::string(2101, 'a')).size(), 2u);
  EXPECT_THROW(Skin::Chunks("t", std::string(2100 * 256 + 1, 'a')), std::runtime_error);
}

TEST_F(SkinSync, ChunksAssembleInAnyOrderThroughTheAuthorityAndBadOnesAreDropped) {
  ASSERT_NE(Skin::instance, nullptr) << "the bootstrap attaches the module";
  const uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  RawPeer a, b;
  Join(a, port, "Ann");  // player 2
  Join(b, port, "Bo");   // player 3

  // The host has no skin pack: one empty chunk under "none".
  ASSERT_TRUE(Pump([&] { return b.GotText("SKINR|1|none|0|1|"); }, {&a, &b}));

  const std::string package = Package({{"Head", Png(8, 8)}, {"Arm", Png(2, 2)}}, 2);
  // Two chunks, the second first.
  const std::string text = eng::Base64Encode(reinterpret_cast<const uint8_t*>(package.data()), package.size());
  const std::string half1 = text.substr(0, text.size() / 2 / 4 * 4), half2 = text.substr(half1.size());
  a.SendText("SKIN|abc123|1|2|" + half2);
  a.SendText("SKIN|abc123|1|2|" + half2);  // a repeat is ignored
  // Hostile chunks: bad token, count 0 and 257, index out of range, non-Base64 text.
  for (const char* bad : {"SKIN|bad token|0|1|", "SKIN|abc|0|0|", "SKIN|abc|0|257|", "SKIN|abc|2|2|",
                          "SKIN|abc|0|1|a!b", "SKIN|abc|x|1|"})
    a.SendText(bad);
  a.SendText("SKIN|abc123|0|2|" + half1);
  ASSERT_TRUE(Pump([&] { return Skin::remote.count(2) && Skin::remote[2].size() == 2; }, {&a, &b}));
  EXPECT_EQ(Skin::remote[2]["Head"]->width(), 8);
  Settle({&a, &b});
  EXPECT_EQ(TextsWith(b, "SKINR|2|").size(), 3u) << "two chunks and the repeat, nothing hostile";
  EXPECT_TRUE(TextsWith(a, "SKINR|2|").empty());

  // An empty package clears that player's skin; "SKINREQ" makes the host publish again.
  a.SendText("SKIN|none|0|1|");
  ASSERT_TRUE(Pump([&] { return Skin::remote.count(2) && Skin::remote[2].empty(); }, {&a, &b}));
  b.frames.clear();
  ZQMultiplayerExtensions::HandleClientMessage("SKINREQ");
  ASSERT_TRUE(Pump([&] { return b.GotText("SKINR|1|none|0|1|"); }, {&a, &b}));
}

}  // namespace
