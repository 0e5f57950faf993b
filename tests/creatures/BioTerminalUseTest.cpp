// The bio terminal used the way a player does: pointer on it, the interact button
// pressed, a 750 ml bag of human blood in either hand; the player's own body, standing
// on the terminal, does not take the click the terminal's tooltip offers.
#include <gtest/gtest.h>

#include <optional>

#include "creatures/BioTerminalScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "player/DrawnPopulationFixture.h"
#include "substances/WaterContainerItem.h"
#include "world/BuildingEntity.h"
#include "world/WorldPropTemplates.h"

namespace playertest {
namespace {

class BioTerminalUseTest : public DrawnPopulationTest {
 protected:
  void SetUp() override {
    DrawnPopulationTest::SetUp();
    WorldPropTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldPropTemplates::UnregisterAll();
    DrawnPopulationTest::TearDown();
  }
  eng::Vector2 BodyPos() const { return body->transform().position(); }
  void PointAt(eng::Vector2 world) {
    const eng::Vector3 s = pc->GetComponent<eng::Camera>()->WorldToScreenPoint({world.x, world.y, 0});
    in().SetMousePosition({s.x, s.y});
  }
};

TEST_F(BioTerminalUseTest, ARightClickWithTheBloodBagInEitherHandOpensTheDoor) {
  for (int hand = 0; hand < 2; ++hand) {
    SCOPED_TRACE(hand == 0 ? "first hand" : "second hand");
    // Where the console's "locate" puts the player: on the terminal's own spot.
    const eng::Vector2 at = BodyPos();
    eng::GameObject* terminal = eng::Templates::Instantiate("bioterminal", {at.x, at.y - 0.5f, 0}, 0);
    eng::GameObject* door = eng::Templates::Instantiate(BioTerminalScript::kDoorId, {at.x + 3, at.y, 0}, 0);
    ASSERT_TRUE(terminal && door);
    step(5);  // the terminal settles where it stands; the player is put on its spot
    body->transform().SetPosition(terminal->transform().position());
    step(5);
    Item* bag = nullptr;
    if (eng::GameObject* go = eng::Templates::Instantiate("bloodbaghuman", at, 0)) bag = go->GetComponent<Item>();
    ASSERT_NE(bag, nullptr);
    body->PickUpItem(bag, hand, true);
    ASSERT_TRUE(body->HoldingItem(bag));
    auto* blood = bag->GetComponent<WaterContainerItem>();
    ASSERT_NE(blood, nullptr);
    const float before = blood->AmountOf("redblood");
    // A point of the terminal that the body's own box covers too, between its limbs.
    const eng::Rect r = terminal->GetComponent<eng::Collider2D>()->bounds();
    std::optional<eng::Vector2> spot;
    for (float fx = 0.1f; fx < 1 && !spot; fx += 0.1f)
      for (float fy = 0.1f; fy < 1 && !spot; fy += 0.1f) {
        const eng::Vector2 p{r.x + r.width * fx, r.y + r.height * fy};
        eng::Collider2D* front = eng::Physics2D::OverlapPoint(p, eng::LayerMask::GetMask({"Item", "Ground", "Descriptor", "Limb"}));
        eng::Collider2D* own = eng::Physics2D::OverlapPoint(p, eng::LayerMask::GetMask({"Body"}));
        if (front && front->gameObject() == terminal && own && own->gameObject()->CompareTag("Player")) spot = p;
      }
    ASSERT_TRUE(spot);
    for (int i = 0; i < 30; ++i) {  // the camera settles on its look-ahead
      PointAt(*spot);
      step();
    }
    PointAt(*spot);
    in().PressMouseButton(1);
    step();
    in().ReleaseMouseButton(1);
    step(2);
    EXPECT_FLOAT_EQ(blood->AmountOf("redblood"), before - BioTerminalScript::kSample);
    EXPECT_FALSE(door->GetComponent<eng::Collider2D>()->enabled());  // the door no longer blocks the way
    EXPECT_FALSE(pc->radialOpen);
    eng::Engine::Destroy(terminal);
    eng::Engine::Destroy(door);
    eng::Engine::Destroy(bag->gameObject());
    step(2);
  }
}

}  // namespace
}  // namespace playertest
