// The pour dialog opened by combining two liquid containers: the dial's
// fraction from the pointer, the amount shown and poured, and cancelling.
#include <gtest/gtest.h>

#include "core/ZQInput.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/ItemsFixture.h"
#include "substances/LiquidTransfer.h"
#include "substances/WaterContainerItem.h"

namespace {

// The value follows the angle across the upper half: left is 0, up is 0.5, right is 1, and the
// diagonal at 45 degrees gives 0.75. Directions below the horizontal take the end on their own
// side, while straight down and the zero vector give 0.
TEST(LiquidTransferDialTest, PointerDirectionGivesTheFraction) {
  struct Case { float x, y, value; };
  for (Case c : {Case{100, 0, 1}, Case{0, 100, 0.5f}, Case{-100, 0, 0}, Case{100, 100, 0.75f}, Case{100, -50, 1},
                 Case{-100, -50, 0}, Case{0, 0, 0}, Case{0, -30, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_NEAR(LiquidTransfer::NormalToValue(c.x, c.y), c.value, 1e-5);
  }
}

class LiquidTransferTest : public itemstest::ItemsTest {
 protected:
  WaterContainerItem* target = nullptr;
  WaterContainerItem* source = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    eng::Screen::SetSize(1920, 1080);
    ZQInput::Bootstrap();
    in().SetMousePresent(true);
    target = Container("waterbottle", {{"water", 300}}, 0);  // 200 mL free
    source = Container("waterjug", {{"milk", 300}}, 1);
    // The first argument receives and the second gives. The step that follows lets the dialog come
    // up before a test reads its instance.
    body->CombineItems(target->item, source->item);
    step(1);
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  WaterContainerItem* Container(const char* id, std::vector<std::pair<std::string, float>> contents, int slot) {
    Item* it = Spawn(id, {0, 0});
    body->PickUpItem(it, slot, true);
    auto* w = it->GetComponent<WaterContainerItem>();
    // Catalogue items can spawn with default contents, so they are removed first; the free space
    // and the amounts in the tests depend on it.
    w->DrainAll();
    for (auto& [l, ml] : contents) w->AddLiquid(l, ml);
    return w;
  }
  eng::Vector2 DialCentre() {
    eng::Vector3 c[4];
    LiquidTransfer::instance->amountBar->rectTransform()->GetWorldCorners(c);
    // Corners 0 and 3 share one edge, so this is the middle of that edge and not of the rectangle.
    // The pointer offsets in the tests start from this point.
    return {(c[0].x + c[3].x) * 0.5f, (c[0].y + c[3].y) * 0.5f};
  }
};

TEST_F(LiquidTransferTest, ConfirmingPoursWhatTheDialShows) {
  LiquidTransfer* lt = LiquidTransfer::instance;
  ASSERT_NE(lt, nullptr);
  EXPECT_FLOAT_EQ(lt->amount, 1);
  // The full dial means what can really move, the smaller of the 300 mL held and the 200 mL free.
  EXPECT_EQ(lt->amountText->text(), ">200mL");
  lt->Finish();
  step(1);
  EXPECT_EQ(LiquidTransfer::instance, nullptr);
  EXPECT_FLOAT_EQ(target->AmountOf("milk"), 200);
  EXPECT_FLOAT_EQ(source->AmountOf("milk"), 100);
}

TEST_F(LiquidTransferTest, TheDialFollowsThePointerOutsideItsCentre) {
  LiquidTransfer* lt = LiquidTransfer::instance;
  ASSERT_NE(lt, nullptr);
  step(2);  // laid out
  const eng::Vector2 c = DialCentre();
  const float k = PlayerCamera::uiScale;
  // Offsets are multiplied by the UI scale so that they keep the same length in dial units.
  // Straight up is half, so 100 of the 200 mL are shown.
  in().SetMousePosition(c + eng::Vector2{0, 100 * k});
  in().PressMouseButton(0);
  step(1);
  EXPECT_NEAR(lt->amount, 0.5f, 1e-3);
  EXPECT_EQ(lt->amountText->text(), ">100mL");
  in().SetMousePosition(c + eng::Vector2{-60 * k, 30 * k});  // inside the dead zone
  // The button is still held and this direction would give a lower fraction, so an unchanged 0.5
  // shows that the pointer is ignored this close to the centre.
  step(1);
  EXPECT_NEAR(lt->amount, 0.5f, 1e-3);
  in().SetMousePosition(c + eng::Vector2{300 * k, -200 * k});  // below and right: all
  step(1);
  EXPECT_NEAR(lt->amount, 1, 1e-3);
  in().ReleaseMouseButton(0);
}

TEST_F(LiquidTransferTest, PauseClosesWithoutPouring) {
  ASSERT_NE(LiquidTransfer::instance, nullptr);
  in().PressKey(eng::KeyCode::Escape);
  step(2);
  in().ReleaseKey(eng::KeyCode::Escape);
  EXPECT_EQ(LiquidTransfer::instance, nullptr);
  EXPECT_FLOAT_EQ(target->AmountOf("milk"), 0);
  EXPECT_FLOAT_EQ(source->AmountOf("milk"), 300);
}

}  // namespace
