// The full sequence of contact and trigger callbacks of a busy scene, hashed
// and compared with a recording: the contact bookkeeping may change inside,
// never what listeners hear or in which order.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "support/EngineFixture.h"
#include "support/HashTrace.h"

using namespace eng;

namespace {

using testsupport::Trace;
Trace* g_trace = nullptr;

struct Listener : Component {
  std::string tag;
  bool destroyOtherOnEnter = false;
  void Note(int kind, const Collision2D& c) {
    if (!g_trace) return;
    Trace& t = *g_trace;
    ++t.calls;
    t.Int(static_cast<uint32_t>(kind));
    t.Text(tag);
    t.Text(c.collider ? c.collider->gameObject()->name() : "-");
    t.Float(c.relativeVelocity.x);
    t.Float(c.relativeVelocity.y);
    t.Int(static_cast<uint32_t>(c.contactCount()));
    for (const ContactPoint2D& p : c.contacts) {
      t.Float(p.point.x);
      t.Float(p.point.y);
      t.Float(p.normal.x);
      t.Float(p.normal.y);
      t.Float(p.separation);
    }
  }
  void NoteTrigger(int kind, Collider2D* other) {
    if (!g_trace) return;
    Trace& t = *g_trace;
    ++t.calls;
    t.Int(static_cast<uint32_t>(kind));
    t.Text(tag);
    t.Text(other ? other->gameObject()->name() : "-");
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note(1, c);
    if (destroyOtherOnEnter && c.collider && c.collider->gameObject()->name().rfind("Circle", 0) == 0)
      Engine::Destroy(c.collider->gameObject());
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note(2, c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note(3, c); }
  void OnTriggerEnter2D(Collider2D* o) override { NoteTrigger(4, o); }
  void OnTriggerStay2D(Collider2D* o) override { NoteTrigger(5, o); }
  void OnTriggerExit2D(Collider2D* o) override { NoteTrigger(6, o); }
};

class PhysicsContactOrderTest : public test::EngineTest {};

TEST_F(PhysicsContactOrderTest, CallbackSequenceMatchesRecording) {
  Trace trace;
  g_trace = &trace;
  auto rock = std::make_shared<Tile>();
  GameObject* floorGo = GameObject::Create("Floor");
  auto* map = floorGo->AddComponent<Tilemap>();
  for (int x = -20; x < 20; ++x) map->SetTile({x, -1}, rock);
  for (int y = 0; y < 6; ++y) {
    map->SetTile({-20, y}, rock);
    map->SetTile({19, y}, rock);
  }
  floorGo->AddComponent<TilemapCollider2D>();
  floorGo->AddComponent<Listener>()->tag = "floor";

  // A sensor across the middle of the fall.
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 3, 0});
  auto* zc = zone->AddComponent<BoxCollider2D>();
  zc->SetSize({10, 1});
  zc->SetTrigger(true);
  zone->AddComponent<Listener>()->tag = "zone";

  for (int i = 0; i < 24; ++i) {
    bool circle = i % 3 == 0;
    GameObject* go = GameObject::Create((circle ? "Circle" : "Box") + std::to_string(i));
    go->transform().SetPosition({-9.0f + static_cast<float>(i % 8) * 2.3f, 2.0f + static_cast<float>(i / 8) * 1.7f, 0});
    go->transform().SetRotation(static_cast<float>(i * 11 % 40));
    go->AddComponent<Rigidbody2D>();
    // Some colliders sit on a child: the body's object hears them too.
    GameObject* holder = i % 4 == 1 ? GameObject::Create("Part" + std::to_string(i), go) : go;
    if (circle) holder->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    else holder->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.8f});
    auto* l = go->AddComponent<Listener>();
    l->tag = "body" + std::to_string(i);
    l->destroyOtherOnEnter = i == 7;
  }
  for (int f = 0; f < 90; ++f) {
    step(1, 0.02f);
    trace.Int(0xF0F0F0F0u);  // frame boundary
    if (f == 40) Engine::Destroy(GameObject::Find("Box10"));
    if (f == 55) zone->SetActive(false);
  }
  g_trace = nullptr;
  EXPECT_EQ(trace.calls, 2911);
  EXPECT_EQ(trace.h, 0x4c8e577637f8c7f0ull) << "0x" << std::hex << trace.h;
}

}  // namespace

namespace {
struct StayCounter : Component {
  int stays = 0, triggerStays = 0, triggerEnters = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  void OnTriggerEnter2D(Collider2D*) override { ++triggerEnters; }
  void OnTriggerStay2D(Collider2D*) override { ++triggerStays; }
};
struct Quiet : Component {};

// Pairs nobody listens to get no Stay; a listener that arrives later (or
// takes the place of another component) hears them from its next step.
TEST_F(PhysicsContactOrderTest, StayReachesListenersAddedWhileTouching) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  GameObject* box = GameObject::Create("Box");
  box->transform().SetPosition({0, 0.5f, 0});
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  auto* quiet = box->AddComponent<Quiet>();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 0.5f, 0});
  auto* zc = zone->AddComponent<BoxCollider2D>();
  zc->SetSize({3, 3});
  zc->SetTrigger(true);
  step(20, 0.02f);
  ASSERT_TRUE(box->GetComponent<BoxCollider2D>()->IsTouching(floor->GetComponent<BoxCollider2D>()))
      << box->transform().position().y;

  auto* late = floor->AddComponent<StayCounter>();
  step(5, 0.02f);
  EXPECT_GE(late->stays, 5);
  // Same number of components, one of them new: still heard.
  Engine::DestroyImmediate(quiet);
  auto* swapped = box->AddComponent<StayCounter>();
  step(5, 0.02f);
  EXPECT_GE(swapped->stays, 5);
  EXPECT_GE(swapped->triggerStays, 5);
  // On a child of the body, the body's object hears it too.
  GameObject* part = GameObject::Create("Part", box);
  part->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  box->GetComponent<Rigidbody2D>()->WakeUp();  // a resting body makes no new contacts
  int before = swapped->triggerStays;
  step(3, 0.02f);
  // The part's pair with the zone begins, then stays, beside the box's own.
  EXPECT_EQ(swapped->triggerEnters, 1);
  EXPECT_EQ(swapped->triggerStays - before, 5);
}
}  // namespace

namespace {
// Objects made between steps the way a layer's population makes them (built
// where they were made, moved by their transform, point queries in between),
// on bodies of several fixtures, over a tiled floor, with a layer row changed
// and restored mid-run: every pose and callback, hashed against a recording.
// Pairs that cannot collide (one body, two static ones, a refused layer) and a
// row set in one call must leave the native world exactly where it was.
TEST_F(PhysicsContactOrderTest, PopulationStyleRunMatchesRecording) {
  Trace trace;
  g_trace = &trace;
  auto rock = std::make_shared<Tile>();
  GameObject* floorGo = GameObject::Create("Floor");
  auto* map = floorGo->AddComponent<Tilemap>();
  for (int x = -30; x < 30; ++x)
    for (int y = -3; y < 0; ++y)
      if ((x * 7 + y * 3) % 5 != 0) map->SetTile({x, y}, rock);
  floorGo->AddComponent<TilemapCollider2D>();
  floorGo->AddComponent<Listener>()->tag = "floor";
  std::vector<GameObject*> made;
  auto make = [&](int i) {
    GameObject* go = GameObject::Create("Thing" + std::to_string(i));
    go->SetLayer(i % 3 == 0 ? 9 : 0);
    // Most are placed first and so built in place; neighbours overlap.
    const Vector3 at{-25.0f + static_cast<float>(i % 25) * 1.0f + (i % 2 ? 0.5f : 0.0f),
                     0.3f + static_cast<float>(i / 25) * 1.5f, 0};
    if (i % 4 != 3) go->transform().SetPosition(at);
    bool dynamic = i % 4 != 3;
    if (dynamic) go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
    // A second fixture on the same body.
    GameObject* part = GameObject::Create("Part" + std::to_string(i), go);
    part->transform().SetLocalPosition({0.3f, 0.4f, 0});
    part->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    go->AddComponent<Listener>()->tag = "thing" + std::to_string(i);
    Physics2D::OverlapPoint({0.1f * static_cast<float>(i), 0.5f});  // builds it where it was made
    go->transform().SetPosition(at);
    made.push_back(go);
  };
  for (int i = 0; i < 75; ++i) make(i);
  for (int f = 0; f < 90; ++f) {
    step(1, 0.02f);
    trace.Int(0xF0F0F0F0u);
    for (GameObject* go : made) {
      Vector3 p = go->transform().position();
      trace.Float(p.x);
      trace.Float(p.y);
      trace.Float(go->transform().rotation());
    }
    if (f == 20) Physics2D::SetLayerCollisionMask(9, ~(1u << 9) & ~1u);
    if (f == 35)
      for (int i = 75; i < 100; ++i) make(i);
    if (f == 50) Physics2D::SetLayerCollisionMask(9, ~0u);
    if (f == 60) Physics2D::IgnoreLayerCollision(0, 9, true);
    if (f == 70) Physics2D::IgnoreLayerCollision(0, 9, false);
  }
  g_trace = nullptr;
  EXPECT_EQ(trace.calls, 18432);
  EXPECT_EQ(trace.h, 0x924d7e18f89ee822ull) << "0x" << std::hex << trace.h;
}
}  // namespace

namespace {
// A pile that has come to rest is stepped with most of the contact work left
// out while nothing moves; what listeners hear must stay what a full gather
// gives, also across what breaks the rest without waking the pile: the static
// floor moved under it, a listener added to a quiet box, a box's layer made to
// ignore the floor, a box removed, a box's pose set by its transform.
TEST_F(PhysicsContactOrderTest, APileAtRestHearsWhatAFullGatherGives) {
  Trace trace;
  g_trace = &trace;
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({30, 1});
  floor->AddComponent<Listener>()->tag = "floor";
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = GameObject::Create("Box" + std::to_string(i));
    go->transform().SetPosition({-6.0f + static_cast<float>(i % 6) * 2.1f, 0.5f + static_cast<float>(i / 6) * 1.05f, 0});
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    if (i % 3 != 2) go->AddComponent<Listener>()->tag = "box" + std::to_string(i);
    boxes.push_back(go);
  }
  step(400, 0.02f);
  for (GameObject* b : boxes) ASSERT_FALSE(b->GetComponent<Rigidbody2D>()->IsAwake()) << b->name();
  Physics2D::IgnoreLayerCollision(0, 12, true);
  for (int f = 0; f < 60; ++f) {
    if (f == 10) floor->transform().SetPosition({0.25f, -0.55f, 0});
    if (f == 20) boxes[2]->AddComponent<Listener>()->tag = "late2";
    if (f == 30) boxes[4]->SetLayer(12);
    if (f == 40) Engine::Destroy(boxes[7]);
    if (f == 50) boxes[9]->transform().SetPosition({7.0f, 0.5f, 0});
    step(1, 0.02f);
    trace.Int(0xF0F0F0F0u);
  }
  g_trace = nullptr;
  // A box of a pile at rest driven again moves its transform on the next step.
  Engine::Destroy(boxes[4]);  // it falls through the floor for ever
  boxes[4] = boxes[7] = nullptr;
  auto settle = [&] {
    step(400, 0.02f);
    for (GameObject* b : boxes)
      if (b) ASSERT_FALSE(b->GetComponent<Rigidbody2D>()->IsAwake()) << b->name();
  };
  settle();
  const float y0 = boxes[3]->transform().position().y;
  boxes[3]->GetComponent<Rigidbody2D>()->SetVelocity({0, 4});
  step(1, 0.02f);
  EXPECT_GT(boxes[3]->transform().position().y, y0 + 0.05f);
  settle();
  const float y10 = boxes[10]->transform().position().y;
  boxes[10]->GetComponent<Rigidbody2D>()->MovePosition({boxes[10]->transform().position().x, 3});
  step(1, 0.02f);
  EXPECT_GT(boxes[10]->transform().position().y, y10 + 0.5f);
  EXPECT_EQ(trace.calls, 8178);
  EXPECT_EQ(trace.h, 0x27e836dbc0094d5cull) << "0x" << std::hex << trace.h;
}
}  // namespace
