// The port's added world elements: how they are recognised and filed, the
// backfill after a single-player layer and the climbing of ropes and vines.
#include <gtest/gtest.h>

#include "additions/ZQBuilderMode.h"
#include "additions/ZQSevenAddedElementRuntime.h"
#include "additions/ZQSevenAddedElements.h"
#include "core/ZQInput.h"
#include "engine/input/Input.h"
#include "items/ItemsFixture.h"
#include "multiplayer/session/ZQMultiplayerState.h"

namespace {

// A component whose class is one of the added elements' (the namespace does not count).
class BearTrap : public eng::Component {};

using E = ZQSevenAddedElements;
using R = ZQSevenAddedElementRuntime;

class AddedElementsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    // The tests set position, velocity and stamina by hand, so the body's own component is
    // switched off.
    body->SetEnabled(false);
    ZQInput::Bootstrap();
  }
  void TearDown() override {
    // Registration goes through static calls and is not tied to the fixture, so a path left in
    // place could be found by a later test.
    for (const std::string& p : registered) eng::Templates::Unregister(p);
    itemstest::ItemsTest::TearDown();
  }
  template <class C = eng::Component>
  void Template(const std::string& path) {
    // The path is captured by value because the factory runs long after Template has returned.
    eng::Templates::Register(path, [path](const eng::TemplateContext& ctx) {
      auto* go = eng::GameObject::Create(E::TemplateName(path), ctx.parent);
      go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
      // With the default C the object is only a named box, so its name alone can make it an
      // element; passing BearTrap adds the component route.
      if constexpr (!std::is_same_v<C, eng::Component>) go->AddComponent<C>();
      return go;
    });
    registered.push_back(path);
  }
  // Counts every match, since Find yields a single object and would hide duplicates.
  int CountNamed(const std::string& name) {
    int n = 0;
    engine().ForEachObject([&](eng::GameObject* go) { n += go->name() == name; });
    return n;
  }
  std::vector<std::string> registered;
};

// Recognition and filing are separate steps: zqtestcrystalshard counts as an element through its
// BearTrap, yet its name files it under NEW ITEMS, while zqtestcrystalshard2 lacks the component
// and is none.
TEST_F(AddedElementsTest, ElementsAreKnownByNameOrComponentAndFiled) {
  Template("Special/Geiger_Counter(Clone)");
  Template<BearTrap>("Special/zqtestclamp");
  Template<BearTrap>("Special/zqtestcrystalshard");
  Template("Special/zqtestcrystalshard2");
  Template("Special/zqtestplain");
  struct Case {
    const char* path;
    const char* category;  // empty: no added element
  };
  const Case cases[] = {{"special/geiger_counter(clone)", "NEW ITEMS"},  // a token with blanks matches too
                        {"special/zqtestclamp", "NEW ELEMENTS"},
                        {"special/zqtestcrystalshard", "NEW ITEMS"},
                        {"special/zqtestcrystalshard2", ""},
                        {"special/zqtestplain", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(E::CategoryFor(c.path), c.category) << c.path;
    // A description must exist exactly when a category does.
    EXPECT_EQ(E::DescriptionFor(c.path).empty(), std::string(c.category).empty()) << c.path;
  }
  EXPECT_EQ(ZQBuilderMode::Categorize("special/zqtestclamp"), "NEW ELEMENTS");
  // The builder prefix, the clone suffix, blanks and hyphens all drop out and the rest is
  // lower-cased.
  EXPECT_EQ(E::Normalize("ZQBuilder_Elder Thornback-(Clone)"), "elderthornback");
  // The empty candidate is passed over, and the second matches despite its extra blank.
  EXPECT_EQ(E::FindPrefab({"", "Geiger_Counter (Clone)"}), "special/geiger_counter(clone)");
}

TEST_F(AddedElementsTest, ASinglePlayerLayerGetsOneCopyOfEachMissingElementBesideThePlayer) {
  Template("Special/grabberplant");
  Template("Special/Gun Mine");
  Template("Special/bounceshroom");
  body->transform().SetPosition({0, 0, 0});
  Wall({0, -5}, {400, 2});  // ground far and wide, top at -4
  // Pushes the moved transforms into physics so that the ground search meets the wall where it now
  // stands.
  eng::Physics2D::SyncTransforms();
  // The bounce shroom is there already as a builder copy.
  eng::GameObject::Create("ZQBuilder_bounceshroom");
  auto* rt = eng::GameObject::Create(R::ObjectName)->AddComponent<R>();
  rt->StartRoutine(rt->BackfillAfterGeneration(rt->sceneGeneration));
  step(5);
  auto* plant = eng::GameObject::Find("grabberplant (7.0 backfill)");
  ASSERT_NE(plant, nullptr);
  EXPECT_NEAR(plant->transform().position().x, 38, 1e-4);  // first to the right
  // 0.45 above the ground's top at -4.
  EXPECT_NEAR(plant->transform().position().y, -3.55f, 1e-3);
  auto* mine = eng::GameObject::Find("gun mine (7.0 backfill)");
  ASSERT_NE(mine, nullptr);
  // The second missing element goes to the player's left, farther out than the first.
  EXPECT_NEAR(mine->transform().position().x, -51, 1e-4);
  EXPECT_EQ(CountNamed("bounceshroom (7.0 backfill)"), 0);
  // A second pass finds them all and adds nothing.
  rt->StartRoutine(rt->BackfillAfterGeneration(rt->sceneGeneration));
  step(5);
  EXPECT_EQ(CountNamed("grabberplant (7.0 backfill)"), 1);
  // In a session, nothing.
  eng::Engine::Destroy(plant);
  // Lets the destruction finish, so that only the session flag can account for a count of zero
  // below.
  step(1);
  // A static flag that would outlast the test, hence the reset once the pass has been checked.
  ZQMultiplayerState::Enabled = true;
  rt->StartRoutine(rt->BackfillAfterGeneration(rt->sceneGeneration));
  step(5);
  EXPECT_EQ(CountNamed("grabberplant (7.0 backfill)"), 0);
  ZQMultiplayerState::Enabled = false;
  // No ground under the search point: skipped.
  EXPECT_FALSE(R::FindSafeSurface({0, 200, 0}, 0).has_value());
}

TEST_F(AddedElementsTest, ABodyClimbsARopeWithUpAndDown) {
  auto* rope = eng::GameObject::Create("climbingrope");
  rope->transform().SetPosition({1, 0, 0});
  auto* c = rope->AddComponent<eng::BoxCollider2D>();
  c->SetSize({0.2f, 10});
  c->SetTrigger(true);
  eng::Physics2D::SyncTransforms();
  body->transform().SetPosition({0, 0, 0});
  auto* climb = body->gameObject()->AddComponent<ZQSevenClimbableCompat>();
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::W);
  in.PressKey(eng::KeyCode::S);  // up wins
  step(1);
  EXPECT_EQ(climb->nearby.get(), rope);
  EXPECT_NEAR(body->rb->velocity().x, 2.4f, 1e-4);  // 4 × 1, clamped
  EXPECT_NEAR(body->rb->velocity().y, 4.2f, 1e-4);
  EXPECT_FALSE(body->grounded);
  // S is still held from before, so the climb turns from 4.2 up to 3 down.
  in.ReleaseKey(eng::KeyCode::W);
  step(1);
  EXPECT_NEAR(body->rb->velocity().y, -3, 1e-4);
  body->stamina = 0.5f;
  // Clears the -3 left by the last step; with stamina at 0.5 the climber must add nothing, even
  // though S is still down.
  body->rb->SetVelocity({0, 0});
  step(1);
  EXPECT_EQ(body->rb->velocity(), (eng::Vector2{0, 0}));
}

}  // namespace
