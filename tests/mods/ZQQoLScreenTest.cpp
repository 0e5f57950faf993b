// The quality-of-life mod's additions on the game scene's screen, as the renderer draws it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "port/frontend/GameSceneFixture.h"

namespace {

using QoL = ZQQoLMobileRuntime;

class ZQQoLScreenTest : public gamescenetest::GameSceneTest {
 protected:
  void BootAt(eng::Vector2 size) {
    eng::Screen::SetSize(int(size.x), int(size.y));
    eng::RenderSettings rs;
    rs.width = int(size.x);
    rs.height = int(size.y);
    rs.drawOnlyCapturedFrames = true;
    eng::RenderSystem::Install(engine(), rs);
    Boot(size);
    QoL::Install();
    ZQQoLMobileAdapter::Configure(true);
    step(2);
  }
  void TearDown() override {
    ZQQoLMobileAdapter::Configure(false);
    gamescenetest::GameSceneTest::TearDown();
  }
  // The screen box (top-left origin) of the first drawn run holding `text`.
  static std::optional<eng::Rect> Drawn(const std::string& text) {
    for (const eng::DrawnText& t : eng::RenderSystem::current()->drawnTexts())
      if (t.text.find(text) != std::string::npos) return t.box;
    return std::nullopt;
  }
  // A HUD element's box on the screen, top-left origin.
  static eng::Rect Box(eng::Component* c) {
    const eng::Rect r = c->GetComponent<eng::ui::RectTransform>()->worldRect();
    return {r.x, float(eng::Screen::height()) - r.y - r.height, r.width, r.height};
  }
};

// The run timer stands in the top right corner clear of the time-speed readout and icons,
// at the sizes the game supports.
TEST_F(ZQQoLScreenTest, TheRunTimerIsClearOfTheTimeSpeedIcons) {
  for (eng::Vector2 size : {eng::Vector2{1280, 720}, eng::Vector2{1920, 1080}, eng::Vector2{1280, 1080}}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    if (!eng::RenderSystem::current()) BootAt(size);
    eng::Screen::SetSize(int(size.x), int(size.y));
    gui->SetScreenSizeOverride(size);
    step(2);
    const auto timer = Drawn(QoL::TimerText(0).substr(0, 3));
    ASSERT_TRUE(timer.has_value()) << "the timer is drawn";
    EXPECT_LE(timer->xMax(), size.x);
    EXPECT_GE(timer->y, 0);
    ASSERT_FALSE(cam->speedImages.empty());
    for (eng::ui::Image* icon : cam->speedImages) EXPECT_FALSE(timer->Overlaps(Box(icon))) << "a time-speed icon";
    const auto readout = Drawn(cam->timescaleText->text());
    ASSERT_TRUE(readout.has_value());
    EXPECT_FALSE(timer->Overlaps(*readout)) << "the time-speed readout";
  }
}

}  // namespace
