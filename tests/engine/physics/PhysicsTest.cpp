#include <cmath>
#include <memory>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

struct Recorder : Component {
  int enters = 0, stays = 0, exits = 0;
  int tEnters = 0, tStays = 0, tExits = 0;
  Collision2D firstEnter;
  Collider2D* lastTrigger = nullptr;
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (enters++ == 0) firstEnter = c;
  }
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D* c) override { ++tEnters; lastTrigger = c; }
  void OnTriggerStay2D(Collider2D*) override { ++tStays; }
  void OnTriggerExit2D(Collider2D*) override { ++tExits; }
};

class PhysicsTest : public test::EngineTest {
 protected:
  TilePtr rock = std::make_shared<Tile>();
  TilePtr decor = [] { auto t = std::make_shared<Tile>(); t->colliderType = TileColliderType::None; return t; }();

  // A tilemap with a floor of 20 cells at y = -1 (cells x -10..9).
  Tilemap* MakeFloor(const char* name = "Floor", int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    auto* map = go->AddComponent<Tilemap>();
    for (int x = -10; x < 10; ++x) map->SetTile({x, -1}, rock);
    go->AddComponent<TilemapCollider2D>();
    return map;
  }
  Rigidbody2D* MakeBox(Vector2 at, Vector2 size = {1, 1}, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->SetLayer(layer);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
  }
  void fixed(int n) { step(n, 0.02f); }
};

TEST_F(PhysicsTest, RaycastAndOverlapAgainstTilemapWithMasks) {
  Tilemap* floor = MakeFloor("Floor", 6);
  // A wall block on the default layer, in front of the floor for a ray going down.
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({0.5f, 2.5f, 0});
  wall->AddComponent<BoxCollider2D>();

  RaycastHit2D hit = Physics2D::Raycast({0.5f, 10}, {0, -1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.point.y, 3.0f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 7.0f / 20.0f, 0.002f);
  EXPECT_NEAR(hit.distance, 7.0f, 0.02f);

  auto all = Physics2D::RaycastAll({0.5f, 10}, {0, -1}, 20);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject(), wall);
  EXPECT_EQ(all[1].collider->gameObject(), floor->gameObject());
  EXPECT_NEAR(all[1].point.y, 0.0f, 0.02f);

  // Masks: only the floor's layer 6; then nothing on layer 3.
  RaycastHit2D only6 = Physics2D::Raycast({0.5f, 10}, {0, -1}, 20, 1u << 6);
  ASSERT_TRUE(only6);
  EXPECT_EQ(only6.collider->gameObject(), floor->gameObject());
  EXPECT_FALSE(Physics2D::Raycast({0.5f, 10}, {0, -1}, 20, 1u << 3));
  // Too short to reach anything.
  EXPECT_FALSE(Physics2D::Raycast({0.5f, 10}, {0, -1}, 5));

  EXPECT_EQ(Physics2D::OverlapPoint({-9.5f, -0.5f}), floor->gameObject()->GetComponent<TilemapCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({-9.5f, 0.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 1.5f}, 2.0f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 1.5f}, 2.0f, 1u << 6).size(), 1u);
  // A box rotated by 45 degrees reaches further down than the upright one.
  EXPECT_EQ(Physics2D::OverlapBox({5, 0.6f}, {1, 1}, 0), nullptr);
  EXPECT_NE(Physics2D::OverlapBox({5, 0.6f}, {1, 1}, 45), nullptr);

  // A box cast down from above the wall's side hits the floor at its top.
  RaycastHit2D cast = Physics2D::BoxCast({5, 5}, {1, 1}, 0, {0, -1}, 10);
  ASSERT_TRUE(cast);
  EXPECT_NEAR(cast.centroid.y, 0.5f, 0.03f);
  EXPECT_NEAR(cast.normal.y, 1.0f, 1e-3f);
  auto casts = Physics2D::BoxCastAll({0.5f, 10}, {0.5f, 0.5f}, 0, {0, -1}, 20);
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_LT(casts[0].distance, casts[1].distance);

  // A ray starting inside a collider reports it at fraction 0.
  RaycastHit2D inside = Physics2D::Raycast({0.5f, 2.5f}, {1, 0}, 5);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider->gameObject(), wall);
  EXPECT_EQ(inside.fraction, 0.0f);
}

TEST_F(PhysicsTest, CellWriteIsSeenByARayInTheSameFrame) {
  Tilemap* floor = MakeFloor();
  fixed(1);
  ASSERT_TRUE(Physics2D::Raycast({2.5f, 5}, {0, -1}, 10));
  floor->SetTile({2, -1}, nullptr);  // dig a hole
  EXPECT_FALSE(Physics2D::Raycast({2.5f, 5}, {0, -1}, 10));
  floor->SetTile({2, -1}, decor);  // a tile without collision keeps it open
  EXPECT_FALSE(Physics2D::Raycast({2.5f, 5}, {0, -1}, 10));
  floor->SetTile({2, 3}, rock);  // and a new solid cell blocks at once
  RaycastHit2D h = Physics2D::Linecast({2.5f, 10}, {2.5f, -5});
  ASSERT_TRUE(h);
  EXPECT_NEAR(h.point.y, 4.0f, 0.02f);
}

TEST_F(PhysicsTest, ThousandsOfWritesCostOneRebuild) {
  Tilemap* floor = MakeFloor();
  auto* col = floor->GetComponent<TilemapCollider2D>();
  Physics2D::SyncTransforms();
  int before = col->rebuildCount();
  std::vector<Vector2Int> cells;
  for (int i = 0; i < 3000; ++i) cells.push_back({i % 60, (i / 60) % 50 + 2});
  floor->SetTiles(cells, {rock});
  EXPECT_TRUE(Physics2D::Raycast({30.5f, 100}, {0, -1}));
  EXPECT_EQ(col->rebuildCount() - before, 1);  // one chunk touched, one rebuild
  fixed(3);
  EXPECT_EQ(col->rebuildCount() - before, 1);
}

TEST_F(PhysicsTest, ContactCallbacksWithRelativeVelocity) {
  Physics2D::SetGravity({0, -55});
  MakeFloor();
  Rigidbody2D* box = MakeBox({0.5f, 3.0f});
  auto* rec = box->gameObject()->AddComponent<Recorder>();
  auto* floorRec = GameObject::Find("Floor")->AddComponent<Recorder>();
  fixed(60);
  ASSERT_EQ(rec->enters, 1);
  ASSERT_EQ(floorRec->enters, 1);
  EXPECT_GT(rec->stays, 10);
  EXPECT_EQ(rec->exits, 0);
  // The box meets the floor at speed: the relative velocity is the one before the impact.
  const Collision2D& c = rec->firstEnter;
  EXPECT_GT(c.relativeVelocity.y, 10.0f);  // the floor "rises" relative to the falling box
  EXPECT_LT(floorRec->firstEnter.relativeVelocity.y, -10.0f);
  EXPECT_EQ(c.otherCollider->gameObject(), box->gameObject());
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor towards the box
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);  // resting on the floor
  box->transform().SetPosition({0.5f, 6, 0});
  fixed(1);
  EXPECT_EQ(rec->exits, 1);
}

TEST_F(PhysicsTest, TriggerEnterStayExit) {
  GameObject* zone = GameObject::Create("Zone");
  auto* sensor = zone->AddComponent<BoxCollider2D>();
  sensor->SetSize({4, 4});
  sensor->SetTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody2D* ball = MakeBox({-5, 0}, {0.5f, 0.5f});
  ball->SetGravityScale(0);
  ball->SetVelocity({10, 0});
  auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
  fixed(25);  // 0.5 s: crosses x = -2..2
  EXPECT_EQ(zoneRec->tEnters, 1);
  EXPECT_EQ(ballRec->tEnters, 1);
  EXPECT_EQ(ballRec->lastTrigger, sensor);
  EXPECT_GT(zoneRec->tStays, 3);
  fixed(25);
  EXPECT_EQ(zoneRec->tExits, 1);
  EXPECT_EQ(zoneRec->enters, 0);  // no solid contact through a sensor
  EXPECT_NEAR(ball->velocity().x, 10.0f, 1e-3f);
}

TEST_F(PhysicsTest, LayerMatrixAndGroupsFilterContacts) {
  MakeFloor("Floor", 6);
  Rigidbody2D* ghost = MakeBox({0.5f, 2}, {1, 1}, 9);
  Rigidbody2D* solid = MakeBox({4.5f, 2}, {1, 1}, 0);
  LayerMask::SetLayerName(9, "Ghosts");
  LayerMask::SetLayerName(6, "Ground");
  Physics2D::IgnoreLayerCollision("Ghosts", "Ground");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(6, 9));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(6) & (1u << 9), 0u);
  // Two overlapping bodies of one group pass through each other.
  Rigidbody2D* a = MakeBox({-5, 0.6f});
  Rigidbody2D* b = MakeBox({-5, 0.9f});
  a->SetGroup(7);
  b->SetGroup(7);
  a->SetBodyType(RigidbodyType2D::Kinematic);
  fixed(50);
  EXPECT_LT(ghost->position().y, -2.0f);        // fell through the floor
  EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);  // rests on it
  // b fell through a (same group) and rests on the floor, not on top of a.
  EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b->position().x, -5.0f, 0.01f);  // not pushed sideways either
}

TEST_F(PhysicsTest, HingeChainSettlesUnderGravity) {
  Physics2D::SetGravity({0, -55});
  const int n = 6;
  Rigidbody2D* prev = nullptr;
  std::vector<Rigidbody2D*> links;
  for (int i = 0; i < n; ++i) {
    // Links lie horizontally to the right of the world pivot at the origin.
    Rigidbody2D* rb = MakeBox({0.5f + i, 0}, {1, 0.2f});
    rb->SetAngularDrag(2);
    rb->SetDrag(1);
    rb->SetGroup(1);
    auto* hinge = rb->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-0.5f, 0});
    if (prev) hinge->SetConnectedBody(prev);
    if (i > 0) {
      hinge->SetUseLimits(true);
      hinge->SetLimits({-90, 90});
    }
    prev = rb;
    links.push_back(rb);
  }
  fixed(1500);
  for (int i = 0; i < n; ++i) {
    EXPECT_LT(links[i]->velocity().magnitude(), 0.3f) << i;
    EXPECT_NEAR(links[i]->position().x, 0.0f, 0.15f) << i;  // hanging straight down
    EXPECT_NEAR(links[i]->position().y, -0.5f - i, 0.15f) << i;
  }
  HingeJoint2D* h = links[1]->GetComponent<HingeJoint2D>();
  EXPECT_NEAR(h->jointAngle(), 0.0f, 5.0f);
}

TEST_F(PhysicsTest, BodyControlsAndSpringToWorldPoint) {
  Rigidbody2D* rb = MakeBox({0, 0});
  rb->SetGravityScale(0);
  rb->SetMass(2);
  EXPECT_NEAR(rb->mass(), 2.0f, 1e-5f);
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f);
  // Forces accumulate until the step: 2 x 20 N over 0.02 s on 2 kg = +0.4 m/s.
  rb->AddForce({20, 0});
  rb->AddForce({20, 0});
  fixed(1);
  EXPECT_NEAR(rb->velocity().x, 5.4f, 0.01f);
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  float x = rb->position().x;
  fixed(5);
  EXPECT_FLOAT_EQ(rb->position().x, x);
  rb->SetConstraints(RigidbodyConstraints2D::None);
  rb->SetVelocity({});
  rb->transform().SetPosition({3, 3, 0});  // a moved transform moves the body
  fixed(1);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);

  auto* spring = rb->gameObject()->AddComponent<SpringJoint2D>();
  spring->SetFrequency(3);
  spring->SetDampingRatio(1);
  spring->SetTarget({-2, 1});
  fixed(200);
  EXPECT_NEAR(rb->position().x, -2.0f, 0.05f);
  EXPECT_NEAR(rb->position().y, 1.0f, 0.05f);
  rb->SetBodyType(RigidbodyType2D::Static);
  rb->SetVelocity({5, 5});
  EXPECT_EQ(rb->velocity(), Vector2{});

  // A hinge motor to the world drives the body at its speed.
  Rigidbody2D* wheel = MakeBox({10, 10});
  wheel->SetGravityScale(0);
  auto* axle = wheel->gameObject()->AddComponent<HingeJoint2D>();
  axle->SetUseMotor(true);
  axle->SetMotor({90, 1000});
  fixed(20);
  EXPECT_NEAR(wheel->angularVelocity(), 90.0f, 1.0f);
  EXPECT_NEAR(wheel->position().x, 10.0f, 0.01f);  // turning about its anchor, the centre
  EXPECT_GT(axle->jointAngle(), 20.0f);  // the body turned relative to the world
}

TEST_F(PhysicsTest, JointsOfARemovedBodyReturnWithIt) {
  // A pinned to the world at its left end, B hanging from A's right end.
  Rigidbody2D* a = MakeBox({0.5f, 0}, {1, 0.2f});
  a->SetGroup(1);
  auto* pin = a->gameObject()->AddComponent<HingeJoint2D>();
  pin->SetAnchor({-0.5f, 0});
  Rigidbody2D* b = MakeBox({1.5f, 0}, {1, 0.2f});
  b->SetGroup(1);
  auto* link = b->gameObject()->AddComponent<HingeJoint2D>();
  link->SetAnchor({-0.5f, 0});
  link->SetConnectedBody(a);
  // Many other jointed bodies, so a slip in the bookkeeping shows.
  for (int i = 0; i < 20; ++i) MakeBox({20.0f + 2 * i, 0})->gameObject()->AddComponent<HingeJoint2D>();
  fixed(5);
  auto gap = [&] {
    Vector2 end = a->transform().TransformPoint({0.5f, 0, 0});
    Vector2 start = b->transform().TransformPoint({-0.5f, 0, 0});
    return (end - start).magnitude();
  };
  EXPECT_LT(gap(), 0.05f);
  a->gameObject()->SetActive(false);  // A's body goes, and B's joint to it with it
  fixed(30);
  EXPECT_LT(b->position().y, -1.0f);  // B fell free
  b->transform().SetPosition({1.5f, 0, 0});
  b->transform().SetRotation(0);
  b->SetVelocity({});
  b->SetAngularVelocity(0);
  a->gameObject()->SetActive(true);
  fixed(1);
  float held = gap();
  fixed(100);
  // Rebuilt when A came back: B swings on A (a free fall would take it 20 m down).
  EXPECT_NEAR(gap(), held, 0.05f);
  EXPECT_GT(b->position().y, -3.0f);
  EXPECT_NEAR(a->transform().TransformPoint({-0.5f, 0, 0}).x, 0.0f, 0.05f);
}

}  // namespace
