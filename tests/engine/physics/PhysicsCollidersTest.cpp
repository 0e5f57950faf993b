#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

struct ExitCounter : Component {
  int exits = 0, enters = 0;
  void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

class PhysicsCollidersTest : public test::EngineTest {
 protected:
  void fixed(int n) { step(n, 0.02f); }
};

TEST_F(PhysicsCollidersTest, ShapesAnswerPointQueries) {
  GameObject* a = GameObject::Create("Capsule");
  auto* cap = a->AddComponent<CapsuleCollider2D>();
  cap->SetSize({1, 3});
  GameObject* b = GameObject::Create("L");
  b->transform().SetPosition({10, 0, 0});
  // A concave L: the notch at the top right is empty.
  b->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  GameObject* c = GameObject::Create("Edge");
  c->transform().SetPosition({20, 0, 0});
  auto* edge = c->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{0, 0}, {4, 0}});
  edge->SetEdgeRadius(0.25f);
  GameObject* d = GameObject::Create("Mirrored circle");
  d->transform().SetPosition({30, 0, 0});
  d->transform().SetLocalScale({-2, 2, 1});
  auto* circle = d->AddComponent<CircleCollider2D>();
  circle->SetOffset({1, 0});  // mirrored: the centre lands at x = 28

  struct Case { Vector2 p; const GameObject* hit; };
  const Case cases[] = {
      {{0, 1.4f}, a},      {{0, -1.4f}, a},  {{0.45f, 1.4f}, nullptr},  // the rounded ends
      {{10.5f, 1.5f}, b},  {{11.5f, 0.5f}, b}, {{11.5f, 1.5f}, nullptr},  // the notch
      {{22, 0.2f}, c},     {{22, 0.4f}, nullptr},
      {{28, 0}, d},        {{32, 0}, nullptr},
  };
  for (const Case& k : cases) {
    Collider2D* got = Physics2D::OverlapPoint(k.p);
    EXPECT_EQ(got ? got->gameObject() : nullptr, k.hit) << k.p.x << "," << k.p.y;
  }
  Rect bounds = cap->bounds();
  EXPECT_NEAR(bounds.height, 3.0f, 0.02f);
  EXPECT_NEAR(bounds.width, 1.0f, 0.02f);
  // A disabled collider is out of the world.
  cap->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1.4f}), nullptr);
  cap->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1.4f}), cap);
  auto overlapping = Physics2D::OverlapCollider(cap);
  EXPECT_TRUE(overlapping.empty());

  // Non-finite input finds nothing and harms nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Physics2D::Raycast({nan, 0}, {1, 0}));
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {nan, 0}));
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, nan));
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan).empty());
  EXPECT_TRUE(Physics2D::OverlapBoxAll({inf, 0}, {1, 1}, 0).empty());
  EXPECT_FALSE(Physics2D::BoxCast({0, nan}, {1, 1}, 0, {1, 0}));
  a->transform().SetPosition({nan, 0, 0});
  fixed(1);
  a->transform().SetPosition({0, 0, 0});
  fixed(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1.4f}), cap);
}

TEST_F(PhysicsCollidersTest, ChildCollidersMoveWithTheirBodyAndWeldsHold) {
  GameObject* root = GameObject::Create("Body");
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  GameObject* arm = GameObject::Create("Arm", root);
  arm->transform().SetLocalPosition({2, 0, 0});
  auto* armCol = arm->AddComponent<BoxCollider2D>();
  EXPECT_EQ(armCol->attachedRigidbody(), rb);
  rb->SetVelocity({5, 0});
  fixed(10);  // 0.2 s: one unit to the right
  EXPECT_NEAR(arm->transform().position().x, 3.0f, 0.01f);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), armCol);
  // Moved under another body, the collider follows that one.
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().SetPosition({-10, 0, 0});
  auto* rbHolder = holder->AddComponent<Rigidbody2D>();
  rbHolder->SetBodyType(RigidbodyType2D::Kinematic);
  arm->SetParent(holder, false);
  fixed(1);
  EXPECT_EQ(armCol->attachedRigidbody(), rbHolder);
  EXPECT_EQ(Physics2D::OverlapPoint({-8, 0}), armCol);
  arm->SetParent(root, false);
  fixed(1);
  EXPECT_EQ(armCol->attachedRigidbody(), rb);

  // A weld keeps the second body where it was relative to the first.
  GameObject* other = GameObject::Create("Welded");
  other->transform().SetPosition({1, 1, 0});
  auto* rb2 = other->AddComponent<Rigidbody2D>();
  rb2->SetGravityScale(0);
  other->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  auto* weld = other->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(rb);
  float dist = (rb2->position() - rb->position()).magnitude();
  fixed(25);
  EXPECT_GT(rb2->velocity().x, 1.0f);  // dragged along
  EXPECT_NEAR((rb2->position() - rb->position()).magnitude(), dist, 0.02f);
  EXPECT_NEAR(mathf::DeltaAngle(rb->rotation(), rb2->rotation()), 0.0f, 1.0f);
  // Destroying the connected body leaves the joint without a partner, not tied to the world.
  Engine::Destroy(root);
  fixed(1);
  Vector2 v = rb2->velocity();
  fixed(10);
  EXPECT_NEAR(rb2->velocity().x, v.x, 1e-3f);
  EXPECT_NEAR(rb2->velocity().y, v.y, 1e-3f);
}

TEST_F(PhysicsCollidersTest, NestedBodiesKeepTheirOwnMotion) {
  // A child body created before its parent's: both move freely, and the
  // child's transform is not dragged along twice by the parent.
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  child->transform().SetLocalPosition({0, 3, 0});
  auto* rbChild = child->AddComponent<Rigidbody2D>();
  child->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  auto* rbParent = parent->AddComponent<Rigidbody2D>();
  parent->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  rbChild->SetGravityScale(0);
  rbParent->SetGravityScale(0);
  rbParent->SetVelocity({10, 0});
  rbChild->SetVelocity({0, -5});
  fixed(10);  // 0.2 s
  EXPECT_NEAR(rbParent->position().x, 2.0f, 0.01f);
  EXPECT_NEAR(rbChild->position().x, 0.0f, 0.01f);
  EXPECT_NEAR(rbChild->position().y, 2.0f, 0.01f);
  EXPECT_NEAR(child->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(child->transform().position().y, 2.0f, 0.01f);
}

TEST_F(PhysicsCollidersTest, RemovingAColliderEndsItsContacts) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  GameObject* box = GameObject::Create("Box");
  box->transform().SetPosition({0, 1, 0});
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  auto* counter = box->AddComponent<ExitCounter>();
  fixed(20);
  ASSERT_EQ(counter->exits, 0);
  Engine::Destroy(ground);
  step(1, 0.001f);  // the destroy point of this frame, without a physics step
  EXPECT_EQ(counter->exits, 1);
  fixed(2);
  EXPECT_EQ(counter->exits, 1);  // and only once
  // A body that is not simulated takes no part in queries.
  auto* rb = box->GetComponent<Rigidbody2D>();
  Vector2 p = rb->position();
  rb->SetSimulated(false);
  EXPECT_EQ(Physics2D::OverlapPoint(p), nullptr);
}

// Removals between steps: each pair ends once, only the removed collider's
// pairs end, and a collider back before the next step begins its pairs anew.
TEST_F(PhysicsCollidersTest, PairsEndedBetweenStepsStayEndedUntilMadeAgain) {
  GameObject* ground = GameObject::Create("Ground");
  auto* groundCol = ground->AddComponent<BoxCollider2D>();
  groundCol->SetSize({20, 1});
  auto* groundCount = ground->AddComponent<ExitCounter>();
  std::vector<BoxCollider2D*> boxes;
  std::vector<ExitCounter*> counts;
  for (int i = 0; i < 3; ++i) {
    GameObject* box = GameObject::Create("Box" + std::to_string(i));
    box->transform().SetPosition({-4.0f + 4.0f * static_cast<float>(i), 1, 0});
    box->AddComponent<Rigidbody2D>();
    boxes.push_back(box->AddComponent<BoxCollider2D>());
    counts.push_back(box->AddComponent<ExitCounter>());
  }
  fixed(30);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(boxes[i]->IsTouching(groundCol)) << i;
  ASSERT_EQ(groundCount->enters, 3);

  boxes[0]->SetEnabled(false);
  boxes[2]->SetEnabled(false);
  EXPECT_EQ(counts[0]->exits, 1);
  EXPECT_EQ(counts[2]->exits, 1);
  EXPECT_EQ(groundCount->exits, 2);
  EXPECT_FALSE(boxes[0]->IsTouching(groundCol));
  EXPECT_TRUE(boxes[1]->IsTouching(groundCol));
  EXPECT_TRUE(groundCol->IsTouchingLayers(~0u));  // box 1 still rests on it
  boxes[2]->SetEnabled(true);                      // back before any step
  boxes[2]->SetEnabled(false);                     // and gone again: no second exit
  EXPECT_EQ(groundCount->exits, 2);
  boxes[0]->SetEnabled(true);
  boxes[1]->SetEnabled(false);
  EXPECT_EQ(groundCount->exits, 3);
  EXPECT_FALSE(groundCol->IsTouchingLayers(~0u));
  fixed(3);
  // Box 0 meets the ground again; the others stay apart and nothing ends twice.
  EXPECT_EQ(counts[0]->enters, 2);
  EXPECT_TRUE(boxes[0]->IsTouching(groundCol));
  EXPECT_EQ(groundCount->enters, 4);
  EXPECT_EQ(groundCount->exits, 3);
  EXPECT_EQ(counts[0]->exits, 1);
  EXPECT_EQ(counts[1]->exits, 1);
  EXPECT_EQ(counts[2]->exits, 1);
  EXPECT_TRUE(groundCol->IsTouchingLayers(~0u));
}

}  // namespace
