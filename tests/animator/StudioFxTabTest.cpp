// The studio's FX tab at the sizes the studio runs at: the tab column lights FX, every
// effect preset can be scrolled into the list's view with the wheel and pressed there, the
// buttons fit the list, and a drag over the viewport pans the view by as much as the pointer
// moved, where it stays.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "animator/StudioFixture.h"
#include "animator/ZQAnimatorParticleLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"

namespace animtest {
namespace {

class StudioFxTabTest : public StudioTest {
 protected:
  static eng::Rect Box(eng::GameObject* g) { return g->GetComponent<eng::ui::RectTransform>()->worldRect(); }
  static bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
  }
  void Click(eng::Vector2 at) {
    auto& in = eng::InputSystem::current();
    in.SetMousePosition(at);
    step();
    in.PressMouseButton(0);
    step();
    in.ReleaseMouseButton(0);
    step();
  }
};

TEST_F(StudioFxTabTest, EveryPresetIsReachableTheFxTabIsLitAndADragPansTheView) {
  SetPref(ZQAnimatorModeState::kPendingKey, 1);
  InstallRender(1280, 720);
  eng::InputSystem::current().SetMousePresent(true);
  Boot("SampleScene");
  ASSERT_TRUE(WaitForStudio());
  for (eng::Vector2 size : {eng::Vector2{1280, 720}, eng::Vector2{1280, 1080}}) {
    SCOPED_TRACE(std::to_string(int(size.y)));
    eng::Screen::SetSize(int(size.x), int(size.y));
    gui->SetScreenSizeOverride(size);
    studio().BuildUI();
    step(2);
    ASSERT_TRUE(Press("FX"));
    step();
    for (auto& [key, img] : studio().tabButtons)
      EXPECT_EQ(img->color, key == "FX" ? ZQAnimatorModeController::accent : ZQAnimatorModeController::panel2) << key;
    eng::GameObject* view = studio().leftContent->gameObject()->parent();
    const eng::Rect list = Box(view);
    for (const std::string& preset : ZQAnimatorParticleLibrary::Presets()) {
      eng::GameObject* b = Find("✦ " + preset);
      ASSERT_NE(b, nullptr) << preset;
      EXPECT_LE(Box(b).xMax(), list.xMax() + 0.5f) << preset << " is wider than the list";
      // The wheel over the list rolls it until the button is in view.
      for (int turn = 0; turn < 40 && !Inside(Box(b), list); ++turn) {
        eng::InputSystem::current().SetMousePosition(list.center());
        eng::InputSystem::current().ScrollWheel({0, Box(b).y < list.y ? -1.0f : 1.0f});
        step();
      }
      ASSERT_TRUE(Inside(Box(b), list)) << preset << " cannot be scrolled into view";
      const size_t before = studio().data.Project.particles.size();
      Click(Box(b).center());
      EXPECT_EQ(studio().data.Project.particles.size(), before + 1) << preset << " was not pressed";
    }
  }

  // A drag over the viewport pans the view by the pointer's way, and the view stays there.
  eng::Camera* cam = studio().ViewCamera();
  ASSERT_NE(cam, nullptr);
  eng::GameObject* vp = Find("Viewport");
  ASSERT_NE(vp, nullptr);
  const eng::Vector2 from = Box(vp).center();
  const eng::Vector3 start = cam->transform().position();
  auto& in = eng::InputSystem::current();
  in.SetMousePosition(from);
  step();
  in.PressMouseButton(0);
  step();
  for (int i = 1; i <= 20; ++i) {
    in.SetMousePosition({from.x + 10.0f * i, from.y});
    step();
  }
  in.ReleaseMouseButton(0);
  step(30);
  // The scene under the pointer follows it: world units per pixel of the view's own picture.
  const float perPixel = 2 * cam->orthographicSize / cam->pixelRect().height;
  const float moved = start.x - cam->transform().position().x;
  EXPECT_GT(moved, 150 * perPixel) << "200 px of drag moved the view " << moved / perPixel << " px";
  EXPECT_LT(moved, 210 * perPixel);
}

}  // namespace
}  // namespace animtest
