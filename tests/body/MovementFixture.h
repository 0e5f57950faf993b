#pragma once
// A small authored terrain for the body's movement: a 2 x 2 chunk layer with
// the game's gravity and a rock floor whose top is at y = -30, and a player
// body standing on it built from the body template.
#include <functional>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/RunSettings.h"
#include "world/WorldFixture.h"
#include "world/WorldObjectTemplates.h"

namespace movetest {

class MovementTest : public test::WorldTest {
 protected:
  static constexpr float kFloor = -30;  // top of the floor
  static constexpr int kRock = 1, kIce = 27;

  void SetUp() override {
    test::WorldTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    MakeWorld(2, 2);
    eng::Physics2D::SetGravity({0, -55});  // what the layer sets before its first frame
    Solid(-63, -63, 62, -31, kRock);
    WorldObjectTemplates::RegisterAll();  // the dust clouds
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    test::WorldTest::TearDown();
  }
  // Fills the cells whose lower-left corners run from (x0, y0) to (x1, y1) in
  // world units, and redraws the chunks (tiles and colliders).
  void Solid(int x0, int y0, int x1, int y1, uint16_t id) {
    const int half = static_cast<int>(world->halfWidth());
    Fill(x0 + half, y0 + half, x1 + half, y1 + half, id);
    world->UpdateWorld();
  }
  // A body whose feet rest at (x, feetY), settled for a second and a half so
  // the crouch after standing up has passed; recorded sounds are cleared.
  Body* Spawn(float x, float feetY = kFloor) {
    Body* b = BodyTemplate::CreateBody(0, {x, feetY + 1.5f});
    step(1);
    b->hunger = 100, b->thirst = 100, b->weightOffset = 0, b->happiness = 0, b->energy = 100;
    Place(b, x, feetY);
    frames(90);
    body_services::ClearRecent();
    return b;
  }
  void Place(Body* b, float x, float feetY) {
    b->transform().SetPosition({x, feetY + Half(b), 0});
    b->rb->SetVelocity({});
    b->lastTimeStepVelocity = {};
  }
  // Centre to sole of the standing collider (with its rounded edge).
  static float Half(const Body* b) { return 0.5f * b->origColSize.y + 0.05f; }
  static float Feet(const Body* b) { return b->transform().position().y - Half(b); }
  static eng::Vector2 Pos(const eng::Component* c) { return eng::Vector2(c->transform().position()); }
  // Frames of 1/60 s; `each` runs before every frame (the controller's intents).
  void frames(int n, const std::function<void()>& each = {}) {
    for (int i = 0; i < n; ++i) {
      if (each) each();
      step(1);
    }
  }
  void seconds(float s, const std::function<void()>& each = {}) { frames(static_cast<int>(s * 60 + 0.5f), each); }
};

}  // namespace movetest
