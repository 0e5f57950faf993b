// The end lab's controller from its template and the endings it starts: the
// shot at the scientist, the countdown and its guards, the lights, and what
// each ending records.
#include <gtest/gtest.h>

#include "additions/SteamManager.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "creatures/CosmeticDoor.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/GuardSpawner.h"
#include "creatures/HazardTemplates.h"
#include "creatures/StoryTemplates.h"
#include "creatures/Talker.h"
#include "engine/render/Light2D.h"
#include "items/GunShot.h"
#include "items/ItemsFixture.h"
#include "minigames/SurgicalDeviceBehavior.h"
#include "run/ScrollableText.h"
#include "world/BuildingEntity.h"

namespace {

class EndLabTest : public itemstest::ItemsTest {
 protected:
  EndLabScript* lab = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
    StoryTemplates::RegisterAll();
    eng::GameObject* go = eng::Templates::Instantiate(EndLabScript::kTemplate, {-40, -10, 0});
    lab = go ? go->GetComponent<EndLabScript>() : nullptr;
    step(1);
  }
  void ShootScientist() {
    FireInfo f;
    f.pos = lab->At({20, 2});  // from under his gallery, straight up
    f.dir = {0, 1};
    f.ignoreBody = true;
    GunShot::Fire(f);
  }
  // Lets a story routine run, closing each story panel as it opens.
  void PlayThrough(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (ScrollableText::textExists()) ScrollableText::ForceClose();
      step(1);
    }
  }
};

TEST_F(EndLabTest, TheLabHoldsTheBodyAndBlocksItemsInAChippedRun) {
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(EndLabScript::instance, lab);
  EXPECT_TRUE(cam->blockItemUsage);
  EXPECT_TRUE(body->forceWalk);
  EXPECT_EQ(lab->lights.size(), 10u);
  ASSERT_NE(lab->injector, nullptr);
  EXPECT_GT(lab->injector->AmountOf("localanesthetic"), 0);
  body->hunger = 0, body->thirst = 10, body->brainHealth = 5;
  step(1);
  EXPECT_GE(body->hunger, 60);
  EXPECT_GE(body->thirst, 60);
  EXPECT_GE(body->brainHealth, 20);
}

TEST_F(EndLabTest, AShotAtTheScientistStartsTheEscapeOnce) {
  ShootScientist();
  ASSERT_TRUE(lab->doingEscape);
  EXPECT_FALSE(body->forceWalk);
  EXPECT_TRUE(lab->scientistShot);
  const eng::RoutineHandle first = lab->escapeCoroutine;
  ShootScientist();  // his collider is off now, and a second start does nothing
  lab->BeginEscapeSequence();
  EXPECT_EQ(lab->escapeCoroutine, first);
}

TEST_F(EndLabTest, GunfireCannotBreakTheSurgicalDevice) {
  // Guards shoot past the player during the escape; a broken device would leave the cargo in for good.
  ASSERT_TRUE(lab->surgicalDevice);
  auto* entity = lab->surgicalDevice->GetComponent<BuildingEntity>();
  ASSERT_NE(entity, nullptr);
  entity->SetHealth(0);
  step(2);
  ASSERT_TRUE(lab->surgicalDevice);
  EXPECT_NE(lab->surgicalDevice->GetComponent<SurgicalDeviceBehavior>(), nullptr);
}

TEST_F(EndLabTest, TheCountdownStopsAtZeroAndOpensTheGuardDoorForFive) {
  lab->doTimer = true;
  lab->timeLeft = 0.5f;
  step(40);
  EXPECT_FALSE(lab->doTimer);
  EXPECT_FLOAT_EQ(lab->timeLeft, 0);
  ASSERT_NE(lab->endGuardSpawner, nullptr);
  EXPECT_EQ(lab->endGuardSpawner->guardsToSpawn, 5);
}

TEST_F(EndLabTest, AGuardComesOutOfItsDoorStandingOnTheSurgeryRoomsFloor) {
  const eng::Vector3 floorTop = lab->transform().TransformPoint({100, 0, 0});
  Wall({floorTop.x, floorTop.y - 0.5f}, {40, 1});
  ASSERT_NE(lab->endGuardSpawner, nullptr);
  lab->endGuardSpawner->CreateGuard();
  step(1);
  GuardScript* guard = nullptr;
  for (auto* go : eng::GameObject::FindAll("Guard"))
    if (!go->pendingDestroy()) guard = go->GetComponent<GuardScript>();
  ASSERT_NE(guard, nullptr);
  const eng::Vector3 feet = guard->transform().position();
  EXPECT_NEAR(feet.y, floorTop.y, 0.05f);  // not sunk into the floor
  // It found the floor it stands on, so it walks it.
  EXPECT_LT(guard->moveBounds.x, feet.x - 10);
  EXPECT_GT(guard->moveBounds.y, feet.x + 10);
}

TEST_F(EndLabTest, ABodyPressedOnTheLockedSurgeryDoorGoesThroughWhenItUnlocks) {
  CosmeticDoor* door = lab->surgeryDoor.get();
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(door->forceDisable);
  const eng::Vector3 d = door->transform().position();
  auto press = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      body->rb->SetVelocity({4, body->rb->velocity().y});
      step(1);
    }
  };
  body->transform().SetPosition({d.x - 1.2f, d.y - 0.5f, 0});
  body->rb->MovePosition({d.x - 1.2f, d.y - 0.5f});
  press(30);
  EXPECT_FALSE(door->open);  // held shut while the cargo is in
  EXPECT_LT(body->transform().position().x, d.x);
  // Unlocked while the body leans on it: the contact goes on, and the door opens all the same.
  door->forceDisable = false;
  press(30);
  EXPECT_TRUE(door->open);
  EXPECT_GT(body->transform().position().x, d.x);
}

// A spent casing caught between the body and the unlocked door touches the door instead of the
// body: the body pressing it there opens the door all the same; with the body away, the casing
// alone opens nothing.
TEST_F(EndLabTest, ACasingBetweenTheBodyAndTheDoorDoesNotKeepItShut) {
  struct Case {
    float gap;  // from the body's front to the door's side
    bool opens;
  };
  for (const Case c : {Case{0.15f, true}, Case{3.0f, false}}) {
    SCOPED_TRACE(c.gap);
    CosmeticDoor* door = lab->surgeryDoor.get();
    ASSERT_NE(door, nullptr);
    door->open = false;
    door->forceDisable = false;
    auto* doorCol = door->GetComponent<eng::Collider2D>();
    ASSERT_NE(doorCol, nullptr);
    doorCol->SetEnabled(true);
    const eng::Rect dr = doorCol->bounds();
    eng::Collider2D* front = nullptr;  // the body's collider nearest the door
    for (auto* col : body->gameObject()->GetComponentsInChildren<eng::Collider2D>())
      if (col->enabled() && (!front || col->bounds().xMax() > front->bounds().xMax())) front = col;
    ASSERT_NE(front, nullptr);
    const float shift = dr.x - c.gap - front->bounds().xMax();
    const eng::Vector3 p = body->transform().position();
    body->transform().SetPosition({p.x + shift, dr.center().y - 0.5f, 0});
    eng::Physics2D::SyncTransforms();
    eng::GameObject* casing = eng::Templates::Instantiate("casing", {dr.x - 0.05f, dr.center().y, 0}, 0);
    ASSERT_NE(casing, nullptr);
    auto* casingCol = casing->GetComponent<eng::Collider2D>();
    ASSERT_NE(casingCol, nullptr);
    door->Touch(casingCol);
    EXPECT_EQ(door->open, c.opens);
    eng::Engine::Destroy(casing);
    step(1);
  }
}

TEST_F(EndLabTest, TheFallenExitDoorLandsOnTheBlocksAndNeverWallsTheBodyIn) {
  eng::GameObject* door = lab->exitDoor.get();
  ASSERT_NE(door, nullptr);
  const int ground = eng::LayerMask::NameToLayer("Ground");
  EXPECT_EQ(door->layer(), ground);  // in its frame it blocks the way like a wall
  lab->KnockOutExitDoor();
  auto* rb = door->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Dynamic);
  const int layer = door->layer();
  EXPECT_NE(layer, ground);
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(layer, ground));
  for (const char* other : {"Body", "Limb"})
    EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(layer, eng::LayerMask::NameToLayer(other))) << other;
  // Stood on end in the doorway, it lets the walking body through.
  rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  const eng::Vector3 d = door->transform().position();
  body->transform().SetPosition({d.x - 1.5f, d.y - 0.5f, 0});
  body->rb->MovePosition({d.x - 1.5f, d.y - 0.5f});
  for (int i = 0; i < 60; ++i) {
    body->rb->SetVelocity({4, body->rb->velocity().y});
    step(1);
  }
  EXPECT_GT(body->transform().position().x, d.x + 1);
  lab->KnockOutExitDoor();  // once only
  EXPECT_EQ(rb->bodyType(), eng::RigidbodyType2D::Kinematic);
}

TEST_F(EndLabTest, TheLampsGoBlackThenPulseRedFourAtATime) {
  for (auto& l : lab->lights) l->color = {1, 1, 1, 1};
  lab->SetLightsColor({0, 0, 0, 1});
  int black = 0;
  for (auto& l : lab->lights) black += l->color.r == 0 ? 1 : 0;
  EXPECT_EQ(black, 4);
  EXPECT_EQ(lab->lightIndex, 4);
  lab->SetLightsColor({0, 0, 0, 1});
  lab->SetLightsColor({0, 0, 0, 1});  // 8 .. 11: past the end, back to the start
  EXPECT_EQ(lab->lightIndex, 0);
  ShootScientist();
  step(60 * 7);
  for (auto& l : lab->lights) {
    EXPECT_GT(l->color.r, 0.15f);
    EXPECT_FLOAT_EQ(l->color.g, 0);
  }
}

TEST_F(EndLabTest, ABrainThatStartsToDieEndsInABiopodVariantOnceAndHealsTheBody) {
  body->bloodPressure = 5;
  body->consciousness = 0;
  ASSERT_TRUE(body->brainDying());
  step(1);
  ASSERT_TRUE(world->cutsceneActive);
  EXPECT_FLOAT_EQ(body->brainHealth, 100);  // the variant heals before its story
  PlayThrough(10);
  EXPECT_EQ(ZQPrefs::GetInt("didbiopod"), 1);
  EXPECT_EQ(ZQPrefs::GetInt("wonchar0"), 1);
  EXPECT_TRUE(ZQAchievements::Has("BIOPOD"));
}

struct EscapeCase {
  const char* name;
  bool killedByPlayer;
  bool pacifist;
};

TEST_F(EndLabTest, TheEscapeEndingIsPeacefulOnlyWhenNoGuardDiedByThePlayersHand) {
  for (const EscapeCase c : {EscapeCase{"killed", true, false}, EscapeCase{"spared", false, true}}) {
    ZQPrefs::SetInt(std::string(ZQAchievements::kPrefix) + "PACIFIST", 0);
    world->cutsceneActive = false;
    GuardScript::anyGuardKilled = c.killedByPlayer;
    world->StartRoutine(world->EscapeEnding());
    PlayThrough(240);  // the escape picture waits 3 s, then for the attack key
    ZQInput::SetVirtualKey(KeyBinds::GetBind("attack"), true);
    step(2);
    ZQInput::SetVirtualKey(KeyBinds::GetBind("attack"), false);
    PlayThrough(400);
    EXPECT_EQ(ZQPrefs::GetInt("didescape"), 1) << c.name;
    EXPECT_TRUE(ZQAchievements::Has("COMPANYSWORST")) << c.name;
    EXPECT_EQ(ZQAchievements::Has("PACIFIST"), c.pacifist) << c.name;
  }
}

// A player who ran past the escape door stops 2.6 units beyond it: the door still takes them
// to the surgery room; one who stays as far back in the lab is not taken.
TEST_F(EndLabTest, TheEscapeDoorTakesAPlayerWhoRanPastIt) {
  lab->BeginEscapeSequence();
  ASSERT_TRUE(lab->doingEscape);
  const auto standFor = [&](float dx, int frames) {
    const eng::Vector2 at = lab->At(EndLabScript::kEscapeDoor) + eng::Vector2{dx, 0};
    for (int i = 0; i < frames && !lab->doTimer; ++i) {
      body->transform().SetPosition({at.x, at.y, 0});
      if (ScrollableText::textExists()) ScrollableText::ForceClose();
      step(1);
    }
  };
  standFor(-2.6f, 8 * 60);
  EXPECT_FALSE(lab->doTimer);
  standFor(2.6f, 3 * 60);
  EXPECT_TRUE(lab->doTimer);
}

}  // namespace
