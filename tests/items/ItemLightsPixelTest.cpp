// Every item light from its real template, drawn by the game's renderer on a grey lit wall in
// the dark: switched on, it raises the luminance around the item by a clear margin over off.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "items/CustomItemBehaviour.h"
#include "player/DrawnPopulationFixture.h"

namespace playertest {
namespace {

class ItemLightsPixelTest : public DrawnPopulationTest {
 protected:
  // Mean luminance (0..255) of the screen within `radius` world units of `at`.
  float LuminanceAround(eng::Vector2 at, float radius) {
    auto* render = eng::RenderSystem::current();
    std::optional<eng::Image> img;
    render->RequestCapture([&](const eng::Image& i) { img = i; });
    step(1);
    if (!img) return -1;
    const eng::Camera* camera = pc->GetComponent<eng::Camera>();
    const eng::Vector3 c = camera->WorldToScreenPoint({at.x, at.y, 0});
    const float r = radius * camera->pixelsPerUnit();
    double sum = 0;
    int n = 0;
    for (int y = int(c.y - r); y <= int(c.y + r); ++y)
      for (int x = int(c.x - r); x <= int(c.x + r); ++x) {
        if (x < 0 || y < 0 || x >= img->width || y >= img->height) continue;
        if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) > r * r) continue;
        const uint32_t p = img->PixelRGBA(x, img->height - 1 - y);  // rows run top-down
        sum += 0.2126 * ((p >> 24) & 255) + 0.7152 * ((p >> 16) & 255) + 0.0722 * ((p >> 8) & 255);
        ++n;
      }
    return n ? float(sum / n) : -1;
  }
};

TEST_F(ItemLightsPixelTest, EveryItemLightSwitchedOnBrightensWhereItShines) {
  // A grey wall behind, drawn lit; a dim global light keeps the rest dark.
  auto* wall = eng::GameObject::Create("Wall");
  auto* wr = wall->AddComponent<eng::SpriteRenderer>();
  wr->sprite = eng::Sprite::Solid(8, 8, {0.6f, 0.6f, 0.6f, 1}, 0.25f);  // 32 units square
  wr->sortingOrder = -100;
  wall->transform().SetPosition({body->transform().position().x, body->transform().position().y, 5});
  auto* dark = eng::GameObject::Create("Dark")->AddComponent<eng::Light2D>();
  dark->lightType = eng::Light2DType::Global;
  dark->intensity = 0.05f;
  struct Case {
    const char* id;
    std::function<void(Item&, bool)> set;  // switches the item's light on or off
  };
  const auto charge = [](Item& it, bool on) { it.condition = on ? 1.0f : 0.0f; };
  const auto state = [](Item& it, bool on) {
    it.condition = 1;
    if (auto* b = it.GetComponent<CustomItemBehaviour>()) b->state = on ? 1 : 0;
  };
  // The rose light glows by its condition; at 0 it would be used up and gone.
  const auto glow = [](Item& it, bool on) { it.condition = on ? 1.0f : 0.01f; };
  const Case cases[] = {{"headlamp", charge}, {"lightbulb", charge}, {"roselight", glow},
                        {"flashlight", state}, {"emergencylight", state}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const eng::Vector2 at = eng::Vector2(body->transform().position()) + eng::Vector2{5, 2};
    eng::GameObject* go = eng::Templates::Instantiate(c.id, {at.x, at.y, 0}, 0);
    ASSERT_NE(go, nullptr);
    Item* item = go->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    auto measure = [&](bool on) {
      for (int i = 0; i < 5; ++i) {
        c.set(*item, on);
        go->transform().SetPosition({at.x, at.y, 0});
        step(1);
      }
      c.set(*item, on);
      return LuminanceAround(at, 2.5f);
    };
    const float off = measure(false), on = measure(true);
    ASSERT_GE(off, 0);
    EXPECT_GT(on, off + 15) << "off " << off << ", on " << on;
    eng::Engine::Destroy(go);
    step(2);
  }
}

// A flashlight held and switched on lights the side the pointer is on, to the right and to the
// left, whichever way the body faces (facing left, the hand holding it is drawn mirrored).
TEST_F(ItemLightsPixelTest, TheFlashlightsBeamFollowsTheAimWhicheverWayTheBodyFaces) {
  auto* wall = eng::GameObject::Create("Wall");
  auto* wr = wall->AddComponent<eng::SpriteRenderer>();
  wr->sprite = eng::Sprite::Solid(8, 8, {0.6f, 0.6f, 0.6f, 1}, 0.25f);
  wr->sortingOrder = -100;
  const eng::Vector2 home = eng::Vector2(body->transform().position());
  wall->transform().SetPosition({home.x, home.y, 5});
  auto* dark = eng::GameObject::Create("Dark")->AddComponent<eng::Light2D>();
  dark->lightType = eng::Light2DType::Global;
  dark->intensity = 0.05f;
  eng::GameObject* go = eng::Templates::Instantiate("flashlight", {home.x, home.y, 0}, 0);
  ASSERT_NE(go, nullptr);
  Item* light = go->GetComponent<Item>();
  body->PickUpItem(light, body->handSlot, true);
  ASSERT_TRUE(body->HoldingItem(light));
  go->GetComponent<CustomItemBehaviour>()->state = 1;
  const eng::Camera* camera = pc->GetComponent<eng::Camera>();
  for (const bool facingRight : {true, false}) {
    if (body->isRight != facingRight) body->SwitchDir();
    ASSERT_EQ(body->isRight, facingRight);
    for (const float side : {1.0f, -1.0f}) {
      SCOPED_TRACE(std::string(facingRight ? "facing right, " : "facing left, ") +
                   (side > 0 ? "aimed right" : "aimed left"));
      for (int i = 0; i < 40; ++i) {  // the camera settles
        const eng::Vector2 hand = eng::Vector2(go->transform().position());
        const eng::Vector3 s = camera->WorldToScreenPoint({hand.x + side * 5, hand.y, 0});
        in().SetMousePosition({s.x, s.y});
        step(1);
      }
      ASSERT_EQ(body->isRight, facingRight);
      const eng::Vector2 hand = eng::Vector2(go->transform().position());
      const float ahead = LuminanceAround(hand + eng::Vector2{side * 5, 0}, 1.5f);
      const float behind = LuminanceAround(hand + eng::Vector2{-side * 5, 0}, 1.5f);
      EXPECT_GT(ahead, behind + 15) << "ahead " << ahead << ", behind " << behind;
      // The picture points where the beam goes: its right axis, as drawn, toward the pointer.
      const eng::Vector3 tip = go->transform().TransformPoint({1, 0, 0});
      const eng::Vector2 axis{tip.x - go->transform().position().x, tip.y - go->transform().position().y};
      EXPECT_GT(axis.x * side, 0.9f * axis.magnitude()) << axis.x << ", " << axis.y;
    }
  }
}

}  // namespace
}  // namespace playertest
