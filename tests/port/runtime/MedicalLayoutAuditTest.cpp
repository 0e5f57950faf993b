// The health panel's layout audit: drifted gauge fills are put back, a correct
// panel is left alone, and on every screen size the settings allow the
// panel's columns stay on screen without overlapping.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/WoundView.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "port/frontend/GameSceneFixture.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQ701MedicalFillLayoutAudit.h"

namespace gamescenetest {
namespace {

// Boots the game scene at a chosen screen size, opens the health panel and checks where its parts
// sit. A test has to call BootAt before it touches `panel`, because that call starts the scene and
// fetches the view. One test pushes fills out of place and lets the audit react, by a direct call
// or by its timer. The sized test measures the panel's columns with Bounds and compares them
// pairwise with Overlap.
class MedicalLayoutTest : public GameSceneTest {
 protected:
  WoundView* panel = nullptr;
  void BootAt(eng::Vector2 screen) {
    // The size goes in before the installers and the boot, so layout work done at start-up can
    // already read it.
    eng::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    RegisterRuntimeInstallers();
    Boot(screen);
    panel = WoundView::view;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ZQ701MedicalFillLayoutAudit::instance, nullptr);
    cam->ToggleWoundView(false);
    // 1.2 s of real time is longer than the audit's one-second interval, so a check of its own has
    // had time to run before a test measures.
    stepReal(1.2f);
  }
  void TearDown() override {
    // The screen size is static state, so it is reset here; otherwise one test's size would carry
    // over to the next.
    eng::Screen::SetSize(0, 0);
    GameSceneTest::TearDown();
  }
  eng::ui::RectTransform* Rt(eng::ui::Image* i) { return i->rectTransform(); }
};

TEST_F(MedicalLayoutTest, DriftedFillsArePutBackAndACorrectPanelIsLeftAlone) {
  BootAt({1920, 1080});
  // False means nothing had to be moved, so the panel as built already matches the audit's
  // targets.
  EXPECT_FALSE(ZQ701MedicalFillLayoutAudit::RepairLayout(panel));
  const eng::Vector2 home = Rt(panel->lungFill1)->anchoredPosition();
  // A drift of 0.02 is still within the tolerance and 0.03 below is not, so the limit lies between
  // the two.
  Rt(panel->lungFill1)->SetAnchoredPosition(home + eng::Vector2{0.02f, 0});
  EXPECT_FALSE(ZQ701MedicalFillLayoutAudit::RepairLayout(panel));
  // Past the tolerance: position, size, anchors, pivot and scale come back together, z kept.
  Rt(panel->lungFill1)->SetAnchoredPosition(home + eng::Vector2{0.03f, 0});
  Rt(panel->lungFill1)->SetSizeDelta({10, 10});
  Rt(panel->lungFill1)->SetPivot({0, 0});
  panel->lungFill1->transform().SetLocalScale({-1, 2, 3});
  stepReal(1.1f);  // the audit's own once-a-second check
  EXPECT_EQ(Rt(panel->lungFill1)->anchoredPosition(), (eng::Vector2{WoundView::kLungFill1.x, WoundView::kLungFill1.y}));
  EXPECT_EQ(Rt(panel->lungFill1)->sizeDelta(), (eng::Vector2{236, 8}));
  EXPECT_EQ(Rt(panel->lungFill1)->pivot(), (eng::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(panel->lungFill1->transform().localScale(), (eng::Vector3{1, 1, 3}));
  // A fill showing another picture is someone else's.
  panel->limbBleedFill->sprite = eng::Sprite::Solid(8, 15, eng::Color::white());
  // (5, 5) is far outside the tolerance, so only the changed sprite can explain why this fill is
  // neither moved nor reported.
  Rt(panel->limbBleedFill)->SetAnchoredPosition({5, 5});
  EXPECT_FALSE(ZQ701MedicalFillLayoutAudit::RepairLayout(panel));
  EXPECT_EQ(Rt(panel->limbBleedFill)->anchoredPosition(), (eng::Vector2{5, 5}));
}

// The screen rectangle (pixels from the bottom-left) covered by the shown texts and images under an object.
eng::Rect Bounds(eng::GameObject* root) {
  // The box starts inside out, so the first corner added replaces all four limits.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  auto add = [&](eng::ui::RectTransform* rt) {
    eng::Vector3 c[4];
    rt->GetWorldCorners(c);
    for (auto& p : c) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  };
  // An empty text draws nothing, so its rectangle must not widen the column.
  for (auto* t : root->GetComponentsInChildren<eng::ui::Text>())
    if (!t->text().empty()) add(t->rectTransform());
  for (auto* i : root->GetComponentsInChildren<eng::ui::Image>()) add(i->rectTransform());
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  // The comparisons are strict, so columns that only touch do not overlap: one ending at x = 100
  // and one starting at 100 give 100 < 100, which is false.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MedicalLayoutSizeTest : public MedicalLayoutTest, public testing::WithParamInterface<eng::Vector2> {};

TEST_P(MedicalLayoutSizeTest, TheWholePanelIsOnScreenWithoutOverlaps) {
  const eng::Vector2 size = GetParam();
  BootAt(size);
  eng::Transform& p = panel->transform();
  std::vector<std::pair<std::string, eng::Rect>> parts;
  for (const char* name : {"Vitals", "LimbPictures", "LimbDetails", "Skills", "ItemList"}) {
    eng::GameObject* part = nullptr;
    // Only direct children of the panel are searched, so a column that is renamed or nested deeper
    // fails at the assertion below.
    for (int i = 0; i < p.childCount(); ++i)
      if (p.GetChild(i)->gameObject()->name() == name) part = p.GetChild(i)->gameObject();
    ASSERT_NE(part, nullptr) << name;
    const eng::Rect r = Bounds(part);
    // Half a pixel of slack allows for rounding: at a width of 1280 a right edge of 1280.4 passes
    // and 1281 fails.
    EXPECT_GE(r.x, -0.5f) << name;
    EXPECT_GE(r.y, -0.5f) << name;
    EXPECT_LE(r.x + r.width, size.x + 0.5f) << name;
    EXPECT_LE(r.y + r.height, size.y + 0.5f) << name;
    // The new column is compared only with those already stored and is stored afterwards, so it
    // never meets itself and the five columns give ten pairs.
    for (const auto& [other, o] : parts) EXPECT_FALSE(Overlap(r, o)) << name << " overlaps " << other;
    parts.emplace_back(name, r);
  }
}

// Three sizes are 16:9; 800x600 is the narrow 4:3 case and 2400x1080 the wide 20:9 one.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, MedicalLayoutSizeTest,
                         testing::Values(eng::Vector2{1280, 720}, eng::Vector2{1920, 1080}, eng::Vector2{2560, 1440},
                                         eng::Vector2{800, 600}, eng::Vector2{2400, 1080}));

}  // namespace
}  // namespace gamescenetest
