/*
 * Runs an obstacle course as one routine that polls the body's position and moves on when it
 * passes set coordinates. The routine fades out, stamps the area, moves the body in and then
 * alternates spoken lines with waits. A second routine restores the body's values each frame
 * alongside it. `progress` links the script to the resets: the script raises it before each risky
 * stretch, and a failed stretch puts the body back at the matching checkpoint. The barrel is held
 * through a handle in the shared state, so both the script and the reset helper can reach it.
 */
#include "tutorial/MovementCourse.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/PreGenScene.h"
#include "tutorial/TutorialHandler.h"
#include "world/StructureTemplate.h"
#include "world/WorldGeneration.h"

namespace {
float X() { return TutorialCourse::BodyPosition().x; }
float Y() { return TutorialCourse::BodyPosition().y; }
}  // namespace

void MovementCourse::Say(const char* key) {
  if (TutorialHandler* t = tutorial()) t->Speak(Locale::GetOther(key));
}

eng::Vector2 MovementCourse::Checkpoint() const {
  switch (progress) {
    case 1: return {-46, -53};
    case 2: return {0, -51};
    case 3: return {5, -51};
    default: return kStart;
  }
}

// Velocity is cleared along with the position, otherwise the body would carry its fall speed on
// from the checkpoint.
void MovementCourse::ResetPlayer() {
  Body* b = body();
  if (!b) return;
  const eng::Vector2 at = Checkpoint();
  b->shock = 0;
  b->transform().SetPosition({at.x, at.y, 0});
  b->Stand(true);
  b->SetVelocity({0, 0});
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Deny, 0.6f);
  b->Heal(false);
}

// Call this after ResetPlayer: it reads the body's position at that moment, so the barrel lands at
// the checkpoint. Its own z is kept.
void MovementCourse::ReturnBarrel() {
  Body* b = body();
  Item* it = state_->it.get();
  if (!b || !it || b->HoldingItem(it)) return;
  const eng::Vector2 p = BodyPosition();
  it->transform().SetPosition({p.x, p.y, it->transform().position().z});
}

// The limit scales with the body's jump speed and counts sideways motion too: with a jumpSpeed of
// 10, a total speed of 19 passes and 20 does not.
bool MovementCourse::SoftLanding() const {
  Body* b = body();
  return b && b->lastTimeStepVelocity.magnitude() < 2 * b->jumpSpeed;
}

void MovementCourse::BuildArea() {
  WorldGeneration* w = WorldGeneration::world;
  const StructureTemplate* area = StructureTemplates::Get(kAreaTemplate);
  if (!w || !area) return;
  w->GenerateObjectAtPos({static_cast<int>(w->halfWidth()), static_cast<int>(w->halfHeight())}, *area, 1, false);
  w->FlushChunkRedraws();  // the floors must hold the body and the barrel the moment they arrive
  w->GenerateEntityAtPos({0.5f, 0.5f}, *area);
}

eng::Routine MovementCourse::ForceMaxStamina() {
  for (;;) {
    if (Body* b = body()) {
      b->stamina = b->energy = b->hunger = b->thirst = 100;
      b->happiness = 0;
      b->bloodOxygen = 100;
      b->bloodVolume = 100;
      b->bloodPressure = 120;
      b->consciousness = 100;
      b->brainHealth = 100;
      b->temperature = 37;
      b->weightOffset = 0;
      b->adrenaline = 0;
      for (Limb* l : b->limbs) {
        if (!l) continue;
        // The flag is read before the health values are raised, so mending depends on the state
        // the limb came into this frame with.
        const bool broken = l->broken;
        l->skinHealth = l->muscleHealth = 100;
        l->infectionAmount = l->pain = 0;
        if (broken) l->MendBone();
        if (l->dislocated) l->UnDislocate();
      }
    }
    // The loop has no exit of its own, so this wait is what gives control back each frame.
    co_await eng::NextFrame();
  }
}

eng::Routine MovementCourse::Sequence() {
  TutorialHandler* t = tutorial();
  Body* b = body();
  if (!t || !b) co_return;
  State* st = state_.get();
  LogStep(1);
  t->checkForEscape = false;
  // The area is built and the body moved only after this wait, so the jump happens behind the
  // black screen.
  co_await FadeToBlack();

  LogStep(2);
  BuildArea();
  StartRoutine(ForceMaxStamina());
  b->forceWalk = false;
  b->transform().SetPosition({kStart.x, kStart.y, 0});
  Say("tutmove1");
  if (PlayerCamera* pc = PlayerCamera::main) {
    const eng::Vector3 cam = pc->transform().position();
    pc->transform().SetPosition({kStart.x, kStart.y, cam.z});
  }
  co_await eng::WaitSeconds(2);
  LogStep(3);
  co_await eng::WaitUntil([] { return Y() > -73; });
  LogStep(4);
  Say("tutmove2");
  co_await eng::WaitUntil([] { return Y() > -54; });
  LogStep(5);
  Say("tutmove3");
  // This must be set before the descent. The default checkpoint lies at y = -106, already under
  // the -105 line tested below, while checkpoint 1 at y = -53 leaves the whole descent to be tried
  // again.
  progress = 1;

  // Down to the bottom without a hard fall.
  LogStep(6);
  for (;;) {
    if (Y() < -105) {
      if (SoftLanding()) {
        Say("tutmove4");
        break;
      }
      ResetPlayer();
    }
    co_await eng::NextFrame();
  }
  co_await eng::WaitUntil([] { return Y() > -94 && X() > -14; });
  LogStep(7);
  Say("tutmove5");
  co_await eng::WaitUntil([] { return Y() > -82; });
  LogStep(8);
  Say("tutmove6");
  co_await eng::WaitUntil([] { return X() > -8 && Y() > -77; });
  LogStep(9);
  Say("tutmove7");
  co_await eng::WaitUntil([] { return X() < -10 && Y() > -72; });
  LogStep(10);
  Say("tutmove8");
  // Picking up the barrel is optional here: reaching the next ledge without it also ends the wait,
  // and the lookup below then chooses the line to speak.
  co_await eng::WaitUntil([b] { return b->HoldingItem(std::string(kBarrel)) || (X() > -10 && Y() > -52); });
  LogStep(11);
  {
    Item* found = nullptr;
    b->FindByIdSurface(kBarrel, found);
    st->it = found;
    Say(found ? "tutmove10" : "tutmove9");
  }
  co_await eng::WaitUntil([] { return X() > -10 && Y() > -52; });
  LogStep(12);
  if (st->it) Say("tutmove11");
  progress = 2;

  LogStep(13);
  for (;;) {
    // Checkpoint 2 is at y = -51, above this limit, so one reset is enough and does not trigger
    // again on the next frame.
    if (Y() < -54) ResetPlayer();
    // A barrel already carried from the previous step ends this loop on its first pass. The handle
    // is looked up again because the player may have picked the barrel up only now.
    if (b->HoldingItem(std::string(kBarrel))) {
      Item* found = nullptr;
      b->FindByIdSurface(kBarrel, found);
      st->it = found;
      Say("tutmove12");
      // Checkpoint 3 starts at x = 5, inside the 1 to 18 corridor enforced below; checkpoint 2 at
      // x = 0 would start outside it.
      progress = 3;
      break;
    }
    co_await eng::NextFrame();
  }

  // The barrel carried down between x = 1 and 18.
  LogStep(14);
  for (;;) {
    if (Y() < -105) {
      if (SoftLanding()) {
        if (Item* it = st->it.get()) eng::Engine::Destroy(it->gameObject());
        Say("tutmove13");
        break;
      }
      ResetPlayer();
      ReturnBarrel();
    }
    // The corridor counts only below y = -54: (19, -60) sends the body back, (19, -52) does not.
    // After a hard landing the position read here is already the checkpoint (5, -51), so no second
    // reset follows.
    if ((X() < 1 || X() > 18) && Y() < -54) {
      ResetPlayer();
      ReturnBarrel();
    }
    co_await eng::NextFrame();
  }
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->finishedTalking(); });

  LogStep(15);
  Say("tutmove14");
  co_await eng::WaitUntil([] { return X() > 41 && Y() > -95; });
  LogStep(16);
  Say("tutmove15");
  co_await eng::WaitUntil([] { return X() > 47 && Y() > -80; });
  LogStep(17);
  Say("tutmove16");
  co_await eng::WaitUntil([] { return X() > 25 && Y() > -68; });
  LogStep(18);
  Say("tutmove17");
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->finishedTalking(); });
  LogStep(19);
  // Completion is recorded before the fade and the scene load, so it does not depend on this
  // routine outliving them.
  TutorialHandler::CompleteTut(kCourseIndex);
  co_await FadeToBlack();
  LogStep(20);
  eng::Engine::current().LoadScene(pregen::kSceneName);
  co_await eng::NextFrame();
}
