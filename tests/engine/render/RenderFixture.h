#pragma once
// A headless 160 x 90 frame with an orthographic camera of size 4.5 at the
// origin: ten pixels a world unit, centre pixel (80, 45), black background.
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace test {

class RenderFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::RenderSettings s;
    s.width = 160;
    s.height = 90;
    rs = eng::RenderSystem::Install(engine(), s);
    ASSERT_NE(rs, nullptr);
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});
    cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 4.5f;
    cam->backgroundColor = eng::Color::black();
  }
  // Steps one frame and returns its capture.
  eng::Image Frame() {
    std::optional<eng::Image> img;
    rs->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    EXPECT_TRUE(img.has_value());
    return img ? *img : eng::Image{};
  }
  static uint32_t Rgb(const eng::Image& img, int x, int y) { return img.PixelRGBA(x, y) >> 8; }
  // Pixels of a rectangle that are not black.
  static int Lit(const eng::Image& img, eng::Rect r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x)
        if (Rgb(img, x, y) != 0) ++n;
    return n;
  }
  // Pixels that differ in any channel; -1 when the sizes differ.
  static int Differing(const eng::Image& a, const eng::Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (a.PixelRGBA(x, y) != b.PixelRGBA(x, y)) ++n;
    return n;
  }
  eng::RenderSystem* rs = nullptr;
  eng::Camera* cam = nullptr;
};

}  // namespace test
