/*
 * Plays the capture as one coroutine that steers the tutorial handler's claw and writes straight
 * into the body's values, each wait holding back the next step. It does nothing unless both a
 * handler and a body exist. The forced survival is switched off before any harm is done.
 */
#include "tutorial/EscapeCourse.h"

#include <algorithm>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/TurretScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "run/PreGenScene.h"
#include "tutorial/TutorialDoor.h"
#include "tutorial/TutorialHandler.h"

eng::Routine EscapeCourse::Sequence() {
  TutorialHandler* t = tutorial();
  Body* b = body();
  if (!t || !b) co_return;
  LogStep(1);
  t->forcePlayerAlive = false;
  t->Ungrab();
  t->ClearAllPlacedBlocks();
  t->Speak(Locale::GetOther("escapecourse1"));
  co_await eng::WaitSeconds(7.5f);
  LogStep(2);
  co_await eng::WaitUntil([t] { return t->blockQueueEmpty(); });
  LogStep(3);
  t->Speak(Locale::GetOther("escapecourse2"));
  LogStep(4);
  // The target is copied afresh every frame because the body may still be moving; the chase ends
  // once the claw is within 0.5 of it.
  while (t->ClawDistance(BodyPosition()) > 0.5f) {
    t->handPos = BodyPosition();
    co_await eng::NextFrame();
  }
  for (const auto& h : t->turrets)
    if (TurretScript* turret = h.get()) turret->SetEnabled(false);
  t->Grab(&b->transform());
  t->handPos = {0, 16};
  co_await eng::WaitSeconds(5);
  LogStep(5);
  if (t->doorAnimator) {
    t->doorAnimator->Play(TutorialDoor::kSwingState);
    const eng::Vector3 d = t->doorAnimator->transform().position();
    Sound::Play("tutorialdoorsequence", {d.x, d.y}, false, true, nullptr, 1, 1);
  }
  co_await eng::WaitSeconds(2.06f);
  LogStep(6);
  if (Limb* limb = b->limbs[size_t(eng::Random::Range(0, int(b->limbs.size())))]) {
    b->DoGoreSound();
    limb->skinHealth -= 16;
    limb->pain += 18;
    limb->bleedAmount += 4;
  }
  LogStep(7);
  while (b->consciousness > 5) {
    // Adding consciousnessRiseRate offsets a recovery at that rate, so the net fall stays near 12
    // per second: from 65 down to 5 takes about 5 seconds.
    b->consciousness -= eng::Time::deltaTime() * (b->consciousnessRiseRate + 12);
    co_await eng::NextFrame();
  }
  co_await eng::WaitUntil([b] { return !b->conscious(); });
  LogStep(8);
  SteamManager::TryUnlockAchievement("LEVELONEBREACH", true);
  co_await FadeToBlack();
  LogStep(9);
  eng::Engine::current().LoadScene(pregen::kSceneName);
  co_await eng::NextFrame();
}
