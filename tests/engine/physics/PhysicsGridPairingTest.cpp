// A new layer's grid boxes are paired against the dynamic proxies only
// (ProxyPairing); the native world must end up exactly as the native pairing
// leaves it, and play on alike.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/ProxyPairing.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "support/EngineFixture.h"
#include "support/HashTrace.h"

using namespace eng;

namespace {

using testsupport::Trace;

void NoteFixture(Trace& t, const b2Fixture* f, int32 child) {
  const ColliderRec* rec = RecOf(f);
  t.Text(rec ? rec->c->gameObject()->name() : "ground");
  t.Int(static_cast<uint32_t>(child));
  const b2AABB& box = f->GetAABB(child);
  t.Float(box.lowerBound.x);
  t.Float(box.lowerBound.y);
}

void NoteNativeContacts(Trace& t, b2World& world) {
  t.Int(static_cast<uint32_t>(world.GetContactCount()));
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    NoteFixture(t, c->GetFixtureA(), c->GetChildIndexA());
    NoteFixture(t, c->GetFixtureB(), c->GetChildIndexB());
    t.Int(c->IsTouching() ? 1 : 0);
  }
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
      NoteFixture(t, e->contact->GetFixtureA(), e->contact->GetChildIndexA());
      NoteFixture(t, e->contact->GetFixtureB(), e->contact->GetChildIndexB());
    }
    t.Int(0xDDDDDDDDu);
  }
}

class PhysicsGridPairingTest : public test::EngineTest {
 protected:
  // Loose bodies (some at the origin, some resting in the cave, a kinematic
  // one, a trigger, a fixed box without a body, a layer that ignores the grid)
  // made in the same frame as a cave of a few thousand grid boxes, so fixed and
  // dynamic proxies wait to be paired together; then a second cave built under
  // bodies already paired, then steps. Every native list and pose, hashed.
  uint64_t Play(int* gridFixtures) {
    Trace t;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    Physics2D::IgnoreLayerCollision(4, 8, true);
    std::vector<GameObject*> loose;
    for (int i = 0; i < 90; ++i) {
      GameObject* go = GameObject::Create("Loose" + std::to_string(i));
      go->SetLayer(i % 6 == 0 ? 8 : 0);
      if (i % 9 != 4) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        if (i % 9 == 7) rb->SetBodyType(RigidbodyType2D::Kinematic);
      }
      if (i % 3 == 0) go->AddComponent<CircleCollider2D>()->SetRadius(0.3f + 0.4f * u(rng));
      else go->AddComponent<BoxCollider2D>()->SetSize({0.4f + u(rng), 0.4f + u(rng)});
      if (i % 11 == 0) go->GetComponent<Collider2D>()->SetTrigger(true);
      if (i % 4 == 0) Physics2D::OverlapPoint({0, 0});  // built at the origin, among the others
      if (i % 2 == 0) go->transform().SetPosition({u(rng) * 60 - 30, u(rng) * 30 - 15, 0});
      loose.push_back(go);
    }
    auto rock = std::make_shared<Tile>();
    auto cave = [&](const char* name, int x0, int layer) {
      GameObject* go = GameObject::Create(name);
      go->SetLayer(layer);
      auto* map = go->AddComponent<Tilemap>();
      // Mostly a checkerboard: cells that merge into few rectangles would
      // give too few boxes.
      for (int x = x0; x < x0 + 100; ++x)
        for (int y = -20; y < 20; ++y)
          if (((x + y) & 1) == 0 ? u(rng) < 0.85f : u(rng) < 0.1f) map->SetTile({x, y}, rock);
      go->AddComponent<TilemapCollider2D>();
    };
    cave("CaveA", -50, 4);
    Physics2D::OverlapPoint({3, 3});  // the pairing of the cave with the loose bodies
    b2World& world = PhysicsWorld::Get().impl().world;
    *gridFixtures = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_staticBody)
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++*gridFixtures;
    NoteNativeContacts(t, world);
    step(1, 0.02f);
    NoteNativeContacts(t, world);
    cave("CaveB", 65, 0);
    step(1, 0.02f);
    NoteNativeContacts(t, world);
    for (int f = 0; f < 40; ++f) {
      step(1, 0.02f);
      for (GameObject* go : loose) {
        t.Float(go->transform().position().x);
        t.Float(go->transform().position().y);
        t.Float(go->transform().rotation());
      }
    }
    NoteNativeContacts(t, world);
    return t.h;
  }
};

TEST_F(PhysicsGridPairingTest, GridBoxesPairAsTheNativePairingPairsThem) {
  int nativeGrid = 0, ownGrid = 0;
  ProxyPairing::enabled = false;
  const uint64_t native = Play(&nativeGrid);
  restartEngine();
  ProxyPairing::enabled = true;
  const uint64_t own = Play(&ownGrid);
  EXPECT_GT(ownGrid, static_cast<int>(ProxyPairing::kMinFixed));  // the own pairing was taken
  EXPECT_EQ(ownGrid, nativeGrid);
  EXPECT_EQ(own, native) << std::hex << own << " vs " << native;
}

}  // namespace
