/*
 * Moves the body into a separately stamped area behind a black screen, then has the claw deliver
 * one object there. The delivery is a fixed chain: place the order, wait for the grab, set the
 * target, wait for arrival, let go. Each of those waits also ends when the handler disappears, so
 * the handler is fetched again before it is next used.
 */
#include "tutorial/SandboxCourse.h"

#include "body/Body.h"
#include "engine/core/Transform.h"
#include "player/PlayerCamera.h"
#include "tutorial/TutorialHandler.h"
#include "world/StructureTemplate.h"
#include "world/WorldGeneration.h"

eng::Routine SandboxCourse::Sequence() {
  TutorialHandler* t = tutorial();
  Body* b = body();
  if (!t || !b) co_return;
  LogStep(1);
  t->checkForEscape = false;
  t->forcePlayerAlive = false;
  co_await FadeToBlack();  // the body moves only once the screen is fully black
  LogStep(2);
  BuildArea();
  b->forceWalk = false;
  b->transform().SetPosition({kArrival.x, kArrival.y, 0});
  // The camera jumps with the body but keeps its own z.
  if (PlayerCamera* pc = PlayerCamera::main) {
    const eng::Vector3 cam = pc->transform().position();
    pc->transform().SetPosition({kArrival.x, kArrival.y, cam.z});
  }
  t->armSpeedMultiplier = 3;
  t->objectToCreate = kTerminal;
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->grabInfo.transform; });
  if (!(t = tutorial())) co_return;
  LogStep(3);
  // The target is set only after the grab, so the claw does not leave before it holds the
  // terminal.
  t->handPos = kTerminalDrop;
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->ClawAtTarget(); });
  LogStep(4);
  co_await eng::WaitSeconds(1);
  if (!(t = tutorial())) co_return;
  LogStep(5);
  // Undoes the tripled speed set for the delivery.
  t->armSpeedMultiplier = 1;
  t->Ungrab();
  t->handPos = {0, 0};
  co_await eng::NextFrame();
}

void SandboxCourse::BuildArea() {
  WorldGeneration* w = WorldGeneration::world;
  const StructureTemplate* area = StructureTemplates::Get(kAreaTemplate);
  if (!w || !area) return;
  w->GenerateObjectAtPos({static_cast<int>(w->halfWidth()), static_cast<int>(w->halfHeight())}, *area, 1, false);
  w->FlushChunkRedraws();  // the floor must hold the body the moment it arrives
}
