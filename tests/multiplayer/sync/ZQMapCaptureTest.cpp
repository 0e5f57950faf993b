// Map capture: the server's picture requests are clamped and checked, the
// gameplay camera's picture goes up as JPEG in 1800-byte chunks, and a cast
// keeps sending numbered pictures until it is stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextUtil.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMapCaptureBridge.h"

namespace {

using namespace net_rig;
using M = ZQMapCaptureBridge;
using sync_rig::RawHost;
using sync_rig::TextsWith;

class MapCapture : public sync_rig::SessionTest {
 protected:
  void SetUp() override {
    sync_rig::SessionTest::SetUp();
    eng::RenderSettings s;
    s.width = 320;
    s.height = 180;
    ASSERT_NE(eng::RenderSystem::Install(engine(), s), nullptr);
    auto* go = eng::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({3, 4, -3});
    cam = go->AddComponent<eng::Camera>();
    cam->orthographicSize = 7;
  }
  // The picture of an upload, joined from its chunks.
  static std::string Picture(const RawPeer& host, const std::string& head) {
    std::string bytes;
    for (const std::string& t : TextsWith(host, "MAPIMG_CHUNK|" + head + "|")) {
      std::string part;
      EXPECT_TRUE(eng::Base64Decode(t.substr(t.rfind('|') + 1), part));
      bytes += part;
    }
    return bytes;
  }
  eng::Camera* cam = nullptr;
};

TEST(MapCaptureText, IdsAndChunkCounts) {
  EXPECT_TRUE(M::ValidId("abcd_-12"));
  EXPECT_TRUE(M::ValidId("지도요청아이디다"));
  EXPECT_FALSE(M::ValidId("abcdefg")) << "7 characters";
  EXPECT_FALSE(M::ValidId("abcd efgh"));
  EXPECT_FALSE(M::ValidId(std::string(65, 'a')));
  EXPECT_EQ(M::UploadMessages("map", "abcdefgh", 0, std::vector<uint8_t>(3600)).size(), 4u);  // begin, 0, 1, end
  const auto three = M::UploadMessages("cast", "abcdefgh", 2, std::vector<uint8_t>(3601));
  ASSERT_EQ(three.size(), 5u);
  EXPECT_EQ(three[0], "MAPIMG_BEGIN|cast|abcdefgh|2|jpg|3601|3");
  EXPECT_TRUE(eng::StartsWith(three[3], "MAPIMG_CHUNK|cast|abcdefgh|2|2|"));
  EXPECT_EQ(three[4], "MAPIMG_END|cast|abcdefgh|2");
}

TEST_F(MapCapture, APictureGoesUpClampedAndACastRunsUntilStopped) {
  RawHost host;
  JoinRawHost(host);

  // Bad requests are claimed and make nothing.
  for (const char* bad : {"MAPCAP|short|640|360|50", "MAPCAP|abcd efgh|640|360|50", "MAPCAP|abcdefgh|x|360|50",
                          "MAPCAP|abcdefgh|640", "MAPCAST|START", "MAPCAST|START|abcdefgh|1|2|3"})
    EXPECT_TRUE(M::HandleServerPayload(bad)) << bad;
  EXPECT_FALSE(M::HandleServerPayload("MAPCAPX|abcdefgh|1|1|1"));

  // 5000 x 100 at quality 100 is taken as 1920 x 360 at 85; the camera is put back.
  host.SendText("MAPCAP|abcdefgh|5000|100|100");
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "MAPIMG_END|map|abcdefgh|0").empty(); }, {&host}));
  std::vector<std::string> begin = TextsWith(host, "MAPIMG_BEGIN|map|abcdefgh|0|jpg|");
  ASSERT_EQ(begin.size(), 1u);
  const std::string jpeg = Picture(host, "map|abcdefgh|0");
  EXPECT_EQ(begin[0], "MAPIMG_BEGIN|map|abcdefgh|0|jpg|" + std::to_string(jpeg.size()) + "|" +
                          std::to_string((jpeg.size() + 1799) / 1800));
  std::optional<eng::Image> img = eng::Image::Decode(jpeg.data(), jpeg.size());
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 1920);
  EXPECT_EQ(img->height, 360);
  EXPECT_EQ(cam->targetTexture, nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  for (const std::string& t : host.Texts())
    EXPECT_FALSE(eng::StartsWith(t, "MAPIMG") && t.find("short") != std::string::npos);

  // A cast: fps 30 is 10; a second start with the same id keeps the sequence; another id's stop is ignored.
  host.SendText("MAPCAST|START|cast0001|640|360|30|60");
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "MAPIMG_END|cast|cast0001|2").empty(); }, {&host}));
  ASSERT_NE(M::instance, nullptr);
  EXPECT_EQ(M::instance->castFps, 10);
  host.SendText("MAPCAST|START|cast0001|640|360|2|60");
  host.SendText("MAPCAST|STOP|othercast");
  // Pictures taken at 10 fps may still be on their way when the new rate is taken; wait for it, then for the
  // next picture after the newest one seen by then.
  ASSERT_TRUE(Pump([&] { return M::instance->castFps == 2; }, {&host}));
  int seen = 2;
  while (!TextsWith(host, "MAPIMG_END|cast|cast0001|" + std::to_string(seen + 1)).empty()) ++seen;
  const std::string next = "MAPIMG_END|cast|cast0001|" + std::to_string(seen + 1);
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, next).empty(); }, {&host})) << next;
  EXPECT_TRUE(M::instance->castRunning);
  EXPECT_EQ(TextsWith(host, "MAPIMG_BEGIN|cast|cast0001|1|").size(), 1u) << "the sequence did not restart";
  host.SendText("mapcast|x");
  host.SendText("MAPCAST|stop|cast0001");
  ASSERT_TRUE(Pump([&] { return M::instance->castId.empty(); }, {&host}));
  EXPECT_FALSE(M::instance->castRunning);
}

}  // namespace
