// A new layer's objects are made at the origin and placed afterwards; until the
// next step they meet each other there, so every body's contact list is long
// when the next pair is made. The pairing answers "made already?" from its own
// index there: the native world must end up exactly as the native walk leaves
// it (the same contacts in the same order, in the world's list and every
// body's), and what listeners hear afterwards must not change.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNative.h"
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
  void Note(int kind, const Collision2D& c) {
    Trace& t = *g_trace;
    ++t.calls;
    t.Int(static_cast<uint32_t>(kind));
    t.Text(gameObject()->name());
    t.Text(c.collider ? c.collider->gameObject()->name() : "-");
    t.Int(static_cast<uint32_t>(c.contactCount()));
    for (const ContactPoint2D& p : c.contacts) {
      t.Float(p.point.x);
      t.Float(p.point.y);
      t.Float(p.separation);
    }
  }
  void OnCollisionEnter2D(const Collision2D& c) override { Note(1, c); }
  void OnCollisionStay2D(const Collision2D& c) override { Note(2, c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note(3, c); }
};

// A fixture by its collider's object name and child index.
void NoteFixture(Trace& t, const b2Fixture* f, int32 child) {
  const ColliderRec* rec = RecOf(f);
  t.Text(rec ? rec->c->gameObject()->name() : "ground");
  t.Int(static_cast<uint32_t>(child));
}

// The native contact list in order, and every body's contact edges in order.
void NoteNativeContacts(Trace& t, b2World& world) {
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    NoteFixture(t, c->GetFixtureA(), c->GetChildIndexA());
    NoteFixture(t, c->GetFixtureB(), c->GetChildIndexB());
  }
  t.Int(0xEEEEEEEEu);
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
      NoteFixture(t, e->contact->GetFixtureA(), e->contact->GetChildIndexA());
      NoteFixture(t, e->contact->GetFixtureB(), e->contact->GetChildIndexB());
    }
    t.Int(0xDDDDDDDDu);
  }
}

class PhysicsOriginCrowdTest : public test::EngineTest {};

// 140 objects made the way the population makes them: at the origin, given
// their colliders, queried (which builds them there), then placed, most alone,
// some in touching pairs (their contact from the origin lives on), a few
// destroyed between queries, with a layer row changed and the poses synced
// midway. The native lists, hashed after the crowd is
// built, after its first step and at the end, and every callback and pose of
// 60 steps, against the recording made with the native walk.
TEST_F(PhysicsOriginCrowdTest, ContactsMadeAtTheOriginMatchTheNativeWalk) {
  Trace native, heard;
  g_trace = &heard;
  auto rock = std::make_shared<Tile>();
  GameObject* floorGo = GameObject::Create("Floor");
  auto* map = floorGo->AddComponent<Tilemap>();
  for (int x = -40; x < 90; ++x) map->SetTile({x, -1}, rock);
  floorGo->AddComponent<TilemapCollider2D>();
  step(1, 0.02f);

  b2World& world = PhysicsWorld::Get().impl().world;
  std::vector<GameObject*> made;
  for (int i = 0; i < 140; ++i) {
    GameObject* go = GameObject::Create("Thing" + std::to_string(i));
    go->SetLayer(i % 3 == 2 ? 9 : 0);
    const bool dynamic = i % 5 != 4;
    if (dynamic) go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
    if (i % 3 == 0) {  // a second fixture on the same body
      GameObject* part = GameObject::Create("Part" + std::to_string(i), go);
      part->transform().SetLocalPosition({0.2f, 0.3f, 0});
      part->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    }
    go->AddComponent<Listener>();
    Physics2D::OverlapPoint({0.01f * static_cast<float>(i), 0.2f});  // built where it was made
    // Pairs of neighbours overlap where they are put; the rest stand apart.
    const float x = i % 7 == 1 ? made.back()->transform().position().x + 0.5f : -35.0f + 0.9f * static_cast<float>(i);
    go->transform().SetPosition({x, 0.4f + 0.1f * static_cast<float>(i % 4), 0});
    made.push_back(go);
    // Proxies queued again while their contacts exist: the pairing meets
    // pairs it made before (a layer row refilters every fixture; a sync
    // moves the placed bodies off the origin).
    if (i == 90) Physics2D::SetLayerCollisionMask(9, ~(1u << 9));
    if (i == 110) Physics2D::SyncTransforms();
    if (i % 37 == 36) {  // a removal between two pairings
      Engine::DestroyImmediate(made[static_cast<size_t>(i - 20)]);
      made[static_cast<size_t>(i - 20)] = nullptr;
    }
  }
  ASSERT_GT(world.GetContactCount(), 5000);  // the crowd met at the origin
  NoteNativeContacts(native, world);
  step(1, 0.02f);
  NoteNativeContacts(native, world);
  for (int f = 0; f < 60; ++f) {
    step(1, 0.02f);
    heard.Int(0xF0F0F0F0u);
    for (GameObject* go : made) {
      if (!go) continue;
      heard.Float(go->transform().position().x);
      heard.Float(go->transform().position().y);
      heard.Float(go->transform().rotation());
    }
  }
  NoteNativeContacts(native, world);
  g_trace = nullptr;
  EXPECT_EQ(native.h, 0x953383ec7c9d709cull) << "0x" << std::hex << native.h;
  EXPECT_EQ(heard.calls, 9491);
  EXPECT_EQ(heard.h, 0x1c3bae40ddf598a7ull) << "0x" << std::hex << heard.h;
}

}  // namespace
