// A window that changes size (fullscreen, a new resolution) is drawn over its
// whole new area. SDL's offscreen video driver gives a real window without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"
#include "support/OffscreenVideo.h"

namespace {

class WindowResize : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseOffscreenVideo();
    std::string err;
    dev = eng::RenderDevice::CreateWindowed("resize", 320, 180, &err);
    if (!dev) GTEST_SKIP() << "no offscreen video driver: " << err;
  }
  void TearDown() override {
    dev.reset();
    test::EndOffscreenVideo();
  }
  // Clears a frame red and reads the corner opposite the old origin back.
  uint32_t ClearedCorner(int x, int y) {
    dev->BeginFrame();
    dev->Clear(eng::Color(1, 0, 0, 1));
    auto img = dev->ReadPixels();
    EXPECT_TRUE(img.has_value());
    if (!img) return 0;
    EXPECT_EQ(img->width, dev->screenSize().x);
    EXPECT_EQ(img->height, dev->screenSize().y);
    return img->PixelRGBA(x, y) >> 8;
  }
  std::unique_ptr<eng::RenderDevice> dev;
};

TEST_F(WindowResize, ClearAndDrawingCoverTheWholeWindowAfterEachSizeChange) {
  ASSERT_EQ(ClearedCorner(0, 0), 0xFF0000u);
  struct Case {
    int w, h;
  } cases[] = {{640, 512}, {200, 120}, {800, 600}};
  for (auto c : cases) {
    ASSERT_TRUE(dev->SetWindowSize(c.w, c.h));
    // Nothing pumps the queue here, as in a frame that resizes before input runs.
    ASSERT_EQ(dev->screenSize().x, c.w);
    ASSERT_EQ(dev->screenSize().y, c.h);
    EXPECT_EQ(ClearedCorner(0, 0), 0xFF0000u) << c.w << "x" << c.h;
    EXPECT_EQ(ClearedCorner(c.w - 1, c.h - 1), 0xFF0000u) << c.w << "x" << c.h;
    EXPECT_EQ(ClearedCorner(c.w - 1, 0), 0xFF0000u) << c.w << "x" << c.h;
  }
}

TEST_F(WindowResize, FullscreenAndBackDrawsTheWholeOutput) {
  ASSERT_TRUE(dev->SetFullscreen(true));
  auto s = dev->screenSize();
  EXPECT_EQ(ClearedCorner(s.x - 1, 0), 0xFF0000u);
  EXPECT_EQ(ClearedCorner(0, s.y - 1), 0xFF0000u);
  ASSERT_TRUE(dev->SetFullscreen(false));
  s = dev->screenSize();
  EXPECT_EQ(ClearedCorner(s.x - 1, 0), 0xFF0000u);
  EXPECT_EQ(ClearedCorner(0, s.y - 1), 0xFF0000u);
}

}  // namespace
