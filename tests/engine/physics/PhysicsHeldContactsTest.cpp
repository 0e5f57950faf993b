// Objects made at the origin and placed afterwards meet each other there when a
// query builds them; with contacts held until the step, only the contacts that
// outlive the step's first update are made, at the step. The native world after
// that step, and everything after it, must be what it is without holding.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Joint2D.h"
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
Trace* g_heard = nullptr;

struct Listener : Component {
  void Note(int kind, const std::string& other, const std::vector<ContactPoint2D>& points) {
    Trace& t = *g_heard;
    ++t.calls;
    t.Int(static_cast<uint32_t>(kind));
    t.Text(gameObject()->name());
    t.Text(other);
    for (const ContactPoint2D& p : points) {
      t.Float(p.point.x);
      t.Float(p.point.y);
      t.Float(p.separation);
    }
  }
  static std::string Name(const Collider2D* c) { return c ? c->gameObject()->name() : "-"; }
  void OnCollisionEnter2D(const Collision2D& c) override { Note(1, Name(c.collider), c.contacts); }
  void OnCollisionStay2D(const Collision2D& c) override { Note(2, Name(c.collider), c.contacts); }
  void OnCollisionExit2D(const Collision2D& c) override { Note(3, Name(c.collider), c.contacts); }
  void OnTriggerEnter2D(Collider2D* c) override { Note(4, Name(c), {}); }
  void OnTriggerExit2D(Collider2D* c) override { Note(5, Name(c), {}); }
};

void NoteFixture(Trace& t, const b2Fixture* f, int32 child) {
  const ColliderRec* rec = RecOf(f);
  t.Text(rec ? rec->c->gameObject()->name() : "ground");
  t.Int(static_cast<uint32_t>(child));
}

// The native contact list in order (with each contact's touching state), and
// every body's contact edges in order.
void NoteNativeContacts(Trace& t, b2World& world) {
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    NoteFixture(t, c->GetFixtureA(), c->GetChildIndexA());
    NoteFixture(t, c->GetFixtureB(), c->GetChildIndexB());
    t.Int(c->IsTouching() ? 1u : 0u);
  }
  t.Int(0xEEEEEEEEu);
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
      NoteFixture(t, e->contact->GetFixtureA(), e->contact->GetChildIndexA());
      NoteFixture(t, e->contact->GetFixtureB(), e->contact->GetChildIndexB());
    }
    t.Int(b->IsAwake() ? 0xDDDDDDDDu : 0xDDDDDDD0u);
  }
}

struct CrowdRun {
  Trace native, heard;
  int contactsBeforeStep = 0;
};

class PhysicsHeldContactsTest : public test::EngineTest {
 protected:
  // 150 objects made as a layer's population makes them: at the origin, built
  // there by a query, then placed; most alone, some overlapping a neighbour
  // (their origin contact lives on), some asleep in place (the poses synced
  // first), a few triggers. Among the first hundred, what ends or refilters
  // contacts happens between queries (a removal, a body turned kinematic, a
  // joint, a layer row changed); among the rest only a sleeper beside the
  // origin, a jointed pair whose joint goes before the step, one body
  // turned kinematic while its pairs are held and a floor cell removed.
  CrowdRun Crowd(bool hold) {
    CrowdRun run;
    g_heard = &run.heard;
    auto rock = std::make_shared<Tile>();
    GameObject* floorGo = GameObject::Create("Floor");
    auto* map = floorGo->AddComponent<Tilemap>();
    for (int x = -40; x < 100; ++x) map->SetTile({x, -1}, rock);
    floorGo->AddComponent<TilemapCollider2D>();
    step(1, 0.02f);
    if (hold) PhysicsWorld::Get().HoldContactsUntilStep();

    b2World& world = PhysicsWorld::Get().impl().world;
    std::vector<GameObject*> made;
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 150; ++i) {
      if (i == 120) {  // asleep beside the origin: the fixed objects made there next keep their contacts with it
        Physics2D::SyncTransforms();
        GameObject* sleeper = GameObject::Create("Sleeper");
        Rigidbody2D* rb = sleeper->AddComponent<Rigidbody2D>();
        sleeper->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
        sleeper->AddComponent<Listener>();
        sleeper->transform().SetPosition({0.3f, 0.4f, 0});
        Physics2D::SyncTransforms();
        rb->Sleep();
        made.push_back(sleeper);
        bodies.push_back(rb);
      }
      if (i == 130) {  // jointed where they are made: no contact then, nor once the joint goes, until they move
        GameObject* a = GameObject::Create("JointedA");
        GameObject* b = GameObject::Create("JointedB");
        Rigidbody2D* ra = a->AddComponent<Rigidbody2D>();
        Rigidbody2D* rb = b->AddComponent<Rigidbody2D>();
        a->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
        b->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
        a->AddComponent<Listener>();
        auto* hinge = b->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(ra);
        Physics2D::OverlapPoint({0.5f, 0.5f});
        Engine::DestroyImmediate(hinge);
        a->transform().SetPosition({60, 0.4f, 0});
        b->transform().SetPosition({60.4f, 0.5f, 0});
        made.insert(made.end(), {a, b});
        bodies.insert(bodies.end(), {ra, rb});
      }
      // A body among the held pairs turned kinematic: its contacts are made again after the later ones'.
      if (i == 140 && bodies[bodies.size() - 2]) bodies[bodies.size() - 2]->SetBodyType(RigidbodyType2D::Kinematic);
      // The floor's cell under the origin goes: the floor's box there is rebuilt in two.
      if (i == 145) map->SetTile({0, -1}, nullptr);
      GameObject* go = GameObject::Create("Thing" + std::to_string(i));
      go->SetLayer(i % 3 == 2 ? 9 : 0);
      const bool dynamic = i % 5 != 4;
      Rigidbody2D* rb = dynamic ? go->AddComponent<Rigidbody2D>() : nullptr;
      auto* box = go->AddComponent<BoxCollider2D>();
      box->SetSize({0.8f, 0.6f});
      if (i % 23 == 7) box->SetTrigger(true);
      if (i % 3 == 0) {
        GameObject* part = GameObject::Create("Part" + std::to_string(i), go);
        part->transform().SetLocalPosition({0.2f, 0.3f, 0});
        part->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      }
      go->AddComponent<Listener>();
      Physics2D::OverlapPoint({0.01f * static_cast<float>(i), 0.2f});
      const float x =
          i % 7 == 1 ? made.back()->transform().position().x + 0.5f : -35.0f + 0.9f * static_cast<float>(i);
      go->transform().SetPosition({x, 0.4f + 0.1f * static_cast<float>(i % 4), 0});
      made.push_back(go);
      bodies.push_back(rb);
      if (i < 100) {
        if (rb && i % 11 == 3) {  // asleep where it is put: the step's sync leaves it so
          Physics2D::SyncTransforms();
          rb->Sleep();
        }
        if (i == 40) Physics2D::SetLayerCollisionMask(9, ~(1u << 9));
        if (i % 37 == 36) {
          Engine::DestroyImmediate(made[static_cast<size_t>(i - 20)]);
          made[static_cast<size_t>(i - 20)] = nullptr;
        }
        if (rb && i % 17 == 8) rb->SetBodyType(RigidbodyType2D::Kinematic);
        if (rb && i % 19 == 10 && bodies[static_cast<size_t>(i - 1)] && made[static_cast<size_t>(i - 1)]) {
          auto* hinge = go->AddComponent<HingeJoint2D>();
          hinge->SetConnectedBody(bodies[static_cast<size_t>(i - 1)]);
        }
      }
    }
    run.contactsBeforeStep = world.GetContactCount();
    step(1, 0.02f);
    NoteNativeContacts(run.native, world);
    for (int f = 0; f < 60; ++f) {
      step(1, 0.02f);
      run.heard.Int(0xF0F0F0F0u);
      for (GameObject* go : made) {
        if (!go) continue;
        run.heard.Float(go->transform().position().x);
        run.heard.Float(go->transform().position().y);
        run.heard.Float(go->transform().rotation());
      }
    }
    NoteNativeContacts(run.native, world);
    g_heard = nullptr;
    return run;
  }

  // Pairs refused where they are made, until a body changes while the
  // contacts are held: a fixed body turned dynamic, a body leaving its group.
  // Each is paired again at the next query, and must then be judged as it is
  // now; a fixed body made afterwards pairs with the one turned dynamic. The
  // pairs are placed overlapping, so their contacts outlive the step.
  CrowdRun Changes(bool hold) {
    CrowdRun run;
    g_heard = &run.heard;
    step(1, 0.02f);
    if (hold) PhysicsWorld::Get().HoldContactsUntilStep();
    auto make = [](const std::string& name, RigidbodyType2D type, int group) {
      GameObject* go = GameObject::Create(name);
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetBodyType(type);
      rb->SetGroup(group);
      go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.6f});
      go->AddComponent<Listener>();
      Physics2D::OverlapPoint({0.5f, 0.5f});
      return rb;
    };
    Rigidbody2D* fixedA = make("FixedA", RigidbodyType2D::Static, 0);
    Rigidbody2D* fixedB = make("FixedB", RigidbodyType2D::Static, 0);
    Rigidbody2D* groupA = make("GroupA", RigidbodyType2D::Dynamic, 5);
    Rigidbody2D* groupB = make("GroupB", RigidbodyType2D::Dynamic, 5);
    for (int i = 0; i < 20; ++i) make("Other" + std::to_string(i), RigidbodyType2D::Dynamic, 0);
    fixedA->SetBodyType(RigidbodyType2D::Dynamic);
    groupA->SetGroup(0);
    Rigidbody2D* fixedC = make("FixedC", RigidbodyType2D::Static, 0);
    make("Last", RigidbodyType2D::Dynamic, 0);
    fixedA->transform().SetPosition({10, 0, 0});
    fixedB->transform().SetPosition({10.3f, 0.2f, 0});
    fixedC->transform().SetPosition({9.7f, -0.2f, 0});
    groupA->transform().SetPosition({20, 0, 0});
    groupB->transform().SetPosition({20.3f, 0.2f, 0});
    step(1, 0.02f);
    NoteNativeContacts(run.native, PhysicsWorld::Get().impl().world);
    step(10, 0.02f);
    NoteNativeContacts(run.native, PhysicsWorld::Get().impl().world);
    g_heard = nullptr;
    return run;
  }
};

TEST_F(PhysicsHeldContactsTest, TheStepMakesTheContactsThePairingWouldHaveMade) {
  const CrowdRun plain = Crowd(false);
  restartEngine();
  const CrowdRun held = Crowd(true);
  EXPECT_GT(plain.contactsBeforeStep, 2000);
  EXPECT_LT(held.contactsBeforeStep, plain.contactsBeforeStep - 200);  // the last objects' contacts wait
  EXPECT_EQ(held.native.h, plain.native.h);
  EXPECT_GT(plain.heard.calls, 1000);
  EXPECT_EQ(held.heard.calls, plain.heard.calls);
  EXPECT_EQ(held.heard.h, plain.heard.h);
}

TEST_F(PhysicsHeldContactsTest, APairRefusedWhereItWasMadeIsJudgedAgainOnceItsBodyChanges) {
  const CrowdRun plain = Changes(false);
  restartEngine();
  const CrowdRun held = Changes(true);
  EXPECT_EQ(held.native.h, plain.native.h);
  EXPECT_GT(plain.heard.calls, 1);
  EXPECT_EQ(held.heard.calls, plain.heard.calls);
  EXPECT_EQ(held.heard.h, plain.heard.h);
}

}  // namespace
