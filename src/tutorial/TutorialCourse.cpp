/*
 * Supplies what the courses share: access to the handler and body, the fade, claw deliveries and
 * liquid pouring. The claw routines only set orders and targets on the handler, then wait until it
 * reports a grab or an arrival. They share that one claw, so a course should await one before
 * starting the next. Every wait also ends when the handler is gone, which is why it is read again
 * afterwards.
 */
#include "tutorial/TutorialCourse.h"

#include "body/Body.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "tutorial/TutorialHandler.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

TutorialHandler* TutorialCourse::tutorial() { return TutorialHandler::main; }
Body* TutorialCourse::body() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

eng::Vector2 TutorialCourse::BodyPosition() {
  Body* b = body();
  if (!b) return {};
  const eng::Vector3 p = b->transform().position();
  return {p.x, p.y};
}

eng::Routine TutorialCourse::FadeToBlack() {
  GlobalDark::CheckForDark();
  if (GlobalDark::main) GlobalDark::main->Darken();
  co_await eng::WaitUntil([] { return !GlobalDark::main || !GlobalDark::main->IsDarkening(); });
}

namespace {
eng::Vector2 BodyPos() { return TutorialCourse::BodyPosition(); }

eng::Routine Deliver(std::string id, bool toBody, eng::Vector2 pos) {
  TutorialHandler* t = TutorialHandler::main;
  if (!t) co_return;
  t->objectToCreate = id;
  // An object the dispenser cannot make is dropped from the order, not waited for.
  co_await eng::WaitUntil([] {
    TutorialHandler* h = TutorialHandler::main;
    return !h || h->grabInfo.transform || h->objectToCreate.empty();
  });
  // No grabbed object here means the order was dropped, so the claw's target stays untouched.
  if (!(t = TutorialHandler::main) || !t->grabInfo.transform) co_return;
  // The claw first travels 15 units down from its current target, and must arrive before it heads
  // for the destination.
  t->handPos.y -= 15;
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->ClawAtTarget(); });
  if (!(t = TutorialHandler::main)) co_return;
  // The body's position is read now, not when the order was placed, so a player who has walked on
  // still gets the item: a body at (10, 2) gives a target of (10, 6). Later movement is not
  // followed.
  t->handPos = toBody ? BodyPos() + eng::Vector2{0, 4} : pos;
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->ClawAtTarget(); });
  if ((t = TutorialHandler::main)) t->Ungrab();
}
}  // namespace

eng::Routine TutorialCourse::GiveItemToBody(std::string item) { return Deliver(std::move(item), true, {}); }

eng::Routine TutorialCourse::PlaceObjectAt(std::string obj, eng::Vector2 pos) { return Deliver(std::move(obj), false, pos); }

eng::Routine TutorialCourse::PourLiquidAt(uint8_t id, eng::Vector2 pos) {
  TutorialHandler* t = TutorialHandler::main;
  if (!t) co_return;
  t->handPos = pos;
  co_await eng::WaitUntil([] { return !TutorialHandler::main || TutorialHandler::main->ClawAtTarget(); });
  FluidManager* fm = FluidManager::main;
  WorldGeneration* w = WorldGeneration::world;
  if (!fm || !w || !fm->gridExists()) co_return;
  // Liquid poured where liquid already stands lands on its surface: written over it,
  // the pour would be lost and a pool poured cell by cell would end short.
  eng::Vector2Int c = w->WorldToBlockPos(pos);
  while (id != 0 && c.y < fm->height() - 1 && fm->GetLiquid(c.x, c.y) != 0) ++c.y;
  // With liquid at heights 5 and 6, a pour aimed at 5 lands at 7. The climb stops at the top row,
  // and id 0 skips it, so that value is written to the aimed cell itself.
  fm->SetLiquid(c.x, c.y, id);
}

void TutorialCourse::LogStep(int n) const {
  eng::Log::Info("[Tutorial] " + LocaleName() + " step " + std::to_string(n));
}

void TutorialCraftButtonBehaviour::OnUse() {
  for (auto& f : onReset)
    if (f) f();
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Click, 1);
}
