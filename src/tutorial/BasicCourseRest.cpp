// The basic course's chapters 6 to 10 (steps 48 to 105): the cut arm and its
// bandage, infection, containers and the pack, crafting, the health panel, a
// workout and rest; then the preference, the completion and the way out.
#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "run/PreGenScene.h"
#include "run/MusicManager.h"
#include "tutorial/BasicCourse.h"
#include "tutorial/TutorialHandler.h"

namespace {
using eng::Vector2;
TutorialHandler* T() { return TutorialHandler::main; }

// False also when the camera or the panel is missing: waits for an open panel then go on waiting,
// while waits for a closed one pass.
bool PanelOpen() {
  return PlayerCamera::main && PlayerCamera::main->woundView && PlayerCamera::main->woundView->activeSelf();
}
bool CraftingOpen() {
  return PlayerCamera::main && PlayerCamera::main->craftingPanel && PlayerCamera::main->craftingPanel->activeSelf();
}
Vector2 Pos2(const eng::Transform& t) {
  const eng::Vector3 p = t.position();
  return {p.x, p.y};
}

// List D: the floor strip on the left.
void QueueListD(TutorialHandler& t) {
  // Seven blocks from x -20 to -14 make the strip, and two stacked at x -13 close its right end
  // one block higher.
  for (int x = -20; x <= -14; ++x) t.AddBlockQuery(x, -2, 8);
  t.AddBlockQuery(-13, -2, 6);
  t.AddBlockQuery(-13, -1, 6);
}
}  // namespace

// Runs beside the main sequence and hands out one item at a time with the claw. Items that were
// crafted away drop out of the list and are replaced. It ends by itself only when the handler is
// gone; otherwise step 89 stops it.
eng::Routine BasicCourse::GiveFoliage() {
  std::vector<eng::Handle<Item>> items;
  for (;;) {
    // A handle tests false once its item is destroyed, so the size below counts living items only.
    items.erase(std::remove_if(items.begin(), items.end(), [](const eng::Handle<Item>& h) { return !h; }), items.end());
    if (items.size() >= 3) {
      co_await eng::NextFrame();
      continue;
    }
    TutorialHandler* t = T();
    if (!t) co_return;
    t->objectToCreate = "dryfoliage";
    co_await WaitGrabbed();
    // The handler is looked up again after each wait, since it may have gone in the meantime.
    if (!(t = T())) co_return;
    items.push_back(HeldItem());
    t->handPos.y -= 12;
    co_await WaitClaw();
    if (!(t = T())) co_return;
    // The body's position is read once, at this moment, so the item falls where the player stood
    // when the claw set off.
    t->handPos = BodyPos() + Vector2{0, 3};
    co_await WaitClaw();
    if (!(t = T())) co_return;
    t->Ungrab();
    co_await eng::NextFrame();
  }
}

eng::Routine BasicCourse::LastChapters() {
  TutorialHandler* t = T();
  Body* b = body();
  if (!t || !b) co_return;
  State* st = state_.get();
  st->body = b;
  Limb* limb = b->limbs[kWoundLimb];
  // The limb may be null. The bleeding waits of this chapter take that as a closed wound, so the
  // lesson goes on.
  st->limb = limb;

  // Chapter 6, wound and bandage.
  LogStep(48);
  Say("basic28");
  t->armKnifeSpriteOverride = true;
  LogStep(49);
  // While the line is spoken the claw hovers 4 to the right of the body and follows it. When the
  // talk ends, it takes the limb's position once and strikes at five times its speed.
  for (;;) {
    if (t->finishedTalking()) {
      t->armSpeedMultiplier = 5;
      if (limb) t->handPos = Pos2(limb->transform());
      break;
    }
    t->handPos = BodyPos() + Vector2{4, 0};
    b->eyeScareTime = 1;
    co_await eng::NextFrame();
  }
  co_await WaitClaw();
  LogStep(50);
  t->handPos.x += 5;
  b->DoGoreSound();
  if (limb) {
    // The wound is added to whatever the limb already has. The 12 of bleeding lifts it well over
    // the 0.1 at which the later waits regard the wound as closed.
    limb->pain += 35;
    limb->bleedAmount += 12;
    limb->skinHealth -= 30;
    limb->muscleHealth -= 10;
  }
  b->lastTimeStepVelocity = b->lastTimeStepVelocity + Vector2{-5, 0};
  b->Ragdoll();
  b->shock += 25;
  b->forceWalk = false;
  if (MusicManager::main && !t->tutorialMusic.empty()) MusicManager::main->PlaySong(t->tutorialMusic[0]);
  co_await WaitClaw();
  LogStep(51);
  // The normal speed returns only after the wait above, so the claw pulls back as fast as it
  // struck.
  t->armSpeedMultiplier = 1;
  t->armKnifeSpriteOverride = false;
  t->showHealthPanelHighlight = true;
  Say("basic29");
  co_await eng::WaitUntil([] { return PanelOpen(); });
  LogStep(52);
  t->SetHighlightAnchor(0.5f, 0.5f, 0.5f, 0.5f);
  Highlight(true, {-192, 130}, {125, 48});
  Say("basic30");
  co_await eng::WaitUntil([] { return WoundView::view && WoundView::view->limbLookingAt == kWoundLimb; });
  LogStep(53);
  Highlight(false);
  Say("basic31");
  t->objectToCreate = "bandage";
  co_await WaitGrabbed();
  LogStep(54);
  Unpin();
  st->item = HeldItem();
  // Held at full condition, the bandage cannot be used up before the wound is closed. The pin
  // lasts until step 63.
  Pin(st->item.get());
  t->handPos.y -= 25;
  t->showHealthPanelHighlight = false;
  // Passes on whichever comes first, the end of the talk or the end of the bleeding, so a quick
  // player is not held up.
  co_await eng::WaitUntil([st] { return !st->limb || st->limb->bleedAmount <= 0.1f || !T() || T()->finishedTalking(); });
  LogStep(55);
  if (PanelOpen()) {
    Say("closehealthpanel");
    co_await eng::WaitUntil([st] { return !PanelOpen() || !st->limb || st->limb->bleedAmount <= 0.1f; });
    co_await eng::WaitSeconds(1);
  }
  LogStep(56);
  t->Ungrab();
  Say("basic32");
  co_await eng::WaitUntil([st] { return !st->limb || st->limb->bleedAmount <= 0.1f || !T() || T()->finishedTalking(); });
  LogStep(57);
  Say("basic33");
  t->showHealthPanelHighlight = true;
  // The bleeding test stands outside the bracket: a closed wound passes the step even with the
  // panel shut and the bandage dropped.
  co_await eng::WaitUntil([st] { return (PanelOpen() && st->body->HoldingItem(st->item.get())) || !st->limb || st->limb->bleedAmount <= 0.1f; });
  LogStep(58);
  Say("basic34");
  co_await eng::WaitUntil([st] { return (MinigameBase::main && MinigameBase::main->running()) || !st->limb || st->limb->bleedAmount <= 0.1f; });
  LogStep(59);
  Say("basic35");
  // Here the end of the talk no longer counts; the bleeding itself has to fall to 0.1 or less.
  co_await eng::WaitUntil([st] { return !st->limb || st->limb->bleedAmount <= 0.1f; });
  LogStep(60);
  Say("basic36");
  co_await WaitTalk();
  LogStep(61);
  if (!PanelOpen()) {
    Say("openhealthpanel");
    co_await eng::WaitUntil([] { return PanelOpen(); });
  }

  // Chapter 7, infection.
  LogStep(62);
  if (limb) {
    limb->infected = true;
    limb->infectionAmount = 30;
  }
  Say("basic37");
  t->objectToCreate = "disinfectant";
  co_await WaitGrabbed();
  LogStep(63);
  // The disinfectant is not pinned in its turn, so it can run out; the loop of step 67 handles
  // that case.
  Unpin();
  st->item = HeldItem();
  t->handPos.y -= 25;
  t->showHealthPanelHighlight = false;
  co_await WaitTalk();
  LogStep(64);
  if (PanelOpen()) {
    Say("closehealthpanel");
    co_await eng::WaitUntil([] { return !PanelOpen(); });
    co_await eng::WaitSeconds(1);
  }
  LogStep(65);
  t->Ungrab();
  Say("basic38");
  t->showHealthPanelHighlight = true;
  co_await eng::WaitUntil([st] { return PanelOpen() && st->body->HoldingItem(st->item.get()); });
  LogStep(66);
  Say("basic39");
  LogStep(67);
  // The way out is a disinfectionTime above 0. If the bottle is gone or empty first, the fail
  // lines are spoken and the limb is treated by SetDisinfect in the player's stead; a later pass
  // then finds the time running and speaks "basic40" as usual.
  for (;;) {
    if (limb && limb->disinfectionTime > 0) {
      Say("basic40");
      break;
    }
    if (!st->item || st->item->condition <= 0) {
      Say("basicfail1");
      co_await WaitTalk();
      Say("basicfail2");
      co_await WaitTalk();
      if (limb) limb->SetDisinfect(300);
    }
    co_await eng::NextFrame();
  }
  co_await WaitTalk();
  LogStep(68);
  Say("basic41");
  t->showHealthPanelHighlight = false;
  if (PanelOpen()) {
    Say("closehealthpanel");
    co_await eng::WaitUntil([] { return !PanelOpen(); });
    co_await eng::WaitSeconds(1);
  }
  LogStep(69);
  Say("basic42");
  co_await WaitTalk();

  // Chapter 8, containers and wearables.
  LogStep(70);
  t->objectToCreate = "trashbag";
  co_await WaitGrabbed();
  LogStep(71);
  st->item = HeldItem();
  t->handPos.y -= 25;
  Say("basic43");
  co_await WaitTalk();
  LogStep(72);
  t->Ungrab();
  Say("basic44");
  co_await WaitTalk();
  LogStep(73);
  Say("basic45");
  // A lost bag passes this wait and the next one; step 75 then tells it apart from a bag that was
  // filled and emptied, and speaks the fail lines.
  co_await eng::WaitUntil([st] { return !st->item || (st->item->cont && st->item->cont->itemCount() > 0); });
  LogStep(74);
  Say("basic46");
  co_await eng::WaitUntil([st] { return !st->item || !st->item->cont || st->item->cont->itemCount() == 0; });
  LogStep(75);
  if (!st->item) {
    Say("basic46fail1");
    co_await WaitTalk();
    Say("basic46fail2");
    co_await WaitTalk();
  }
  LogStep(76);
  if (st->item) Say("basic47");
  t->objectToCreate = "smallpack";
  co_await WaitGrabbed();
  LogStep(77);
  st->item = HeldItem();
  t->handPos.y -= 25;
  co_await WaitTalk();
  LogStep(78);
  Say("basic48");
  t->Ungrab();
  co_await eng::WaitUntil([st] { return !st->item || st->body->HasWearable(st->item->id); });
  LogStep(79);
  Say("basic49");
  co_await eng::WaitUntil([st] { return !st->item || !T() || T()->finishedTalking(); });
  LogStep(80);
  Say("basic50");
  LogStep(81);
  for (;;) {
    if (!st->item) {
      Say("basic46fail3");
      co_await WaitTalk();
      break;
    }
    // Looks for a container among the pack's direct children, which is how a bag stowed in it
    // shows up. Other items in the pack do not end the loop.
    bool inside = false;
    for (const auto& child : st->item->gameObject()->children())
      if (child && child->GetComponent<Container>()) inside = true;
    if (inside) break;
    co_await eng::NextFrame();
  }
  LogStep(82);
  if (st->item) Say("nice");
  co_await WaitTalk();

  // Chapter 9, crafting.
  LogStep(83);
  Say("basic51");
  // From here until step 89 the claw belongs to GiveFoliage. The steps between leave handPos
  // alone, as two routines steering one claw would undo each other's targets.
  st->foliage = StartRoutine(GiveFoliage());
  co_await WaitTalk();
  LogStep(84);
  // The HUD's craft button.
  HighlightOn(WithChildren(PlayerCamera::main ? PlayerCamera::main->craftButton : nullptr));
  Say("basic52");
  co_await eng::WaitUntil([] { return CraftingOpen(); });
  LogStep(85);
  Highlight(false);
  Say("basic53");
  co_await WaitTalk();
  LogStep(86);
  t->SetHighlightAnchor(0.5f, 0.5f, 0.5f, 0.5f);
  Highlight(true, {297, 327}, {150, 150});
  Say("basic54");
  co_await eng::WaitUntil([b] { return b->HoldingItem(std::string("rope")); });
  LogStep(87);
  Highlight(false);
  Say("basic55");
  co_await eng::WaitUntil([b] { return b->HoldingItem(std::string("canvas")); });
  LogStep(88);
  Say("basic56");
  co_await eng::WaitUntil([b] { return b->HoldingItem(std::string("foliagebag")); });
  LogStep(89);
  Say("basic57");
  // The order matters: first the routine stops, so it places no new order, then a pending order is
  // withdrawn, then the claw lets go of what it may still carry.
  if (st->foliage) StopRoutine(st->foliage);
  st->foliage = {};
  t->objectToCreate.clear();
  t->Ungrab();
  co_await WaitTalk();

  // Chapter 10, health panel, workout, rest and the end.
  LogStep(90);
  Say("basic58");
  t->showHealthPanelHighlight = true;
  co_await eng::WaitUntil([] { return PanelOpen(); });
  LogStep(91);
  Say("basic59");
  // The health panel's vitals column.
  HighlightOn(WithChildren(WoundView::view && WoundView::view->bpmText
                               ? WoundView::view->bpmText->gameObject()->transform().parent()->gameObject()
                               : nullptr));
  co_await WaitTalk();
  for (int n = 92; n <= 95; ++n) {
    LogStep(n);
    // Step 92 speaks "basic60" and step 95 "basic63", the last line about the vitals, after which
    // the highlight is no longer needed.
    Say("basic" + std::to_string(n - 32));
    if (n == 95) Highlight(false);
    co_await WaitTalk();
  }
  LogStep(96);
  Say("basic64");
  co_await eng::WaitUntil([b] { return b->exercising; });
  LogStep(97);
  QueueListD(*t);
  co_await eng::WaitSeconds(3);
  LogStep(98);
  co_await WaitQueue();
  LogStep(99);
  Say("basic65");
  co_await WaitTalk();
  LogStep(100);
  // Energy starts at 30, and the wait below asks for more than 50 and a conscious body, so the
  // player has to rest and be awake again.
  b->energy = 30;
  Say("basic66");
  // Stored before the rest, so a player who quits while resting keeps the course marked as done.
  ZQPrefs::SetInt(kDoneKey, 1);
  ZQPrefs::Save();
  co_await eng::WaitUntil([b] { return b->energy > 50 && b->conscious(); });
  LogStep(101);
  t->showHealthPanelHighlight = false;
  Say("basic67");
  co_await WaitTalk();
  LogStep(102);
  t->ClearAllPlacedBlocks();
  co_await eng::WaitSeconds(3);
  LogStep(103);
  Say("basic68");
  co_await WaitTalk();
  LogStep(104);
  TutorialHandler::CompleteTut(kCourseIndex);
  GlobalDark::CheckForDark();
  if (GlobalDark::main) GlobalDark::main->Darken();
  // The scene changes only after the fade has ended; without a GlobalDark the wait passes at once.
  co_await eng::WaitUntil([] { return !GlobalDark::main || !GlobalDark::main->IsDarkening(); });
  LogStep(105);
  eng::Engine::current().LoadScene(pregen::kSceneName);
}
