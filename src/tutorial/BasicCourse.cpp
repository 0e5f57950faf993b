// The basic course's routine, its step helpers and chapters 1 to 5 (steps 1 to 47).
#include "tutorial/BasicCourse.h"

#include <algorithm>

#include "body/Body.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "tutorial/TutorialFacility.h"
#include "tutorial/TutorialHandler.h"

namespace {
using eng::Vector2;
TutorialHandler* T() { return TutorialHandler::main; }

// List A: the climbing structure.
void QueueListA(TutorialHandler& t) {
  // The list draws 30 blocks in the order in which they can be climbed: a post at x 11, a ledge at
  // y 5 from x 11 to 8, a post at x -14, then a shelf at y 13 from x -14 to -3 that ends in a wall
  // up to y 20.
  for (int y : {-1, 1, 3}) t.AddBlockQuery(11, y, 21);
  for (int x : {11, 10, 9, 8}) t.AddBlockQuery(x, 5, 10);
  for (int y : {5, 7, 9, 11}) t.AddBlockQuery(-14, y, 21);
  t.AddBlockQuery(-14, 13, 10);
  for (int x = -13; x <= -3; ++x) t.AddBlockQuery(x, 13, 10);
  for (int y = 14; y <= 20; ++y) t.AddBlockQuery(-3, y, 10);
}

// List C: the obstacle.
void QueueListC(TutorialHandler& t) {
  for (int y : {-2, -1, 0}) t.AddBlockQuery(-10, y, 16);
  const int alloy[][2] = {{-10, 1}, {-4, 1}, {-4, 3}, {-4, 5}, {-4, 7}, {-9, 1}, {-8, 1}, {-7, 1},
                          {-6, 1},  {-5, 1}, {-11, 1}, {-12, 1}, {-13, 1}, {-14, 1}};
  // Ten steps of this table and its first entry make one row at y 1 from x -14 to -4; the other
  // three stand above x -4 at y 3, 5 and 7. The loops below fill the space under the row.
  for (const auto& c : alloy) t.AddBlockQuery(c[0], c[1], 10);
  for (int y : {0, -1, -2})
    for (int x = -11; x >= -14; --x) t.AddBlockQuery(x, y, 16);
}
}  // namespace

TutorialCourse* MakeBasicCourse(eng::GameObject* go) { return go->AddComponent<BasicCourse>(); }

void BasicCourse::Say(const std::string& key) {
  if (T()) T()->Speak(Locale::GetTutorial(key));
}

// Like the other waits here, it also ends when the handler is gone, so the routine is not stuck on
// a claw that no longer exists.
eng::Routine BasicCourse::WaitTalk() {
  co_await eng::WaitUntil([] { return !T() || T()->finishedTalking(); });
}
eng::Routine BasicCourse::WaitClaw() {
  co_await eng::WaitUntil([] { return !T() || T()->ClawAtTarget(); });
}
eng::Routine BasicCourse::WaitQueue() {
  co_await eng::WaitUntil([] { return !T() || T()->blockQueueEmpty(); });
}
// Passes as soon as the claw holds anything, the body included, so the claw has to be empty when
// an object is ordered; otherwise the wait ends on the old load.
eng::Routine BasicCourse::WaitGrabbed() {
  co_await eng::WaitUntil([] { return !T() || T()->grabInfo.transform != nullptr; });
}
eng::Routine BasicCourse::NearClaw(float d) {
  co_await eng::WaitUntil([d] { return !T() || T()->ClawDistance(BodyPos()) < d; });
}

// Aims the claw anew every frame, because the player may keep walking, and grabs once it is within
// 0.5. Without a handler or a body it returns with nothing grabbed.
eng::Routine BasicCourse::FetchBody() {
  for (;;) {
    TutorialHandler* t = T();
    Body* b = body();
    if (!t || !b) co_return;
    if (t->ClawDistance(BodyPos()) > 0.5f) {
      t->handPos = BodyPos();
      co_await eng::NextFrame();
      continue;
    }
    t->Grab(&b->transform());
    co_return;
  }
}

Vector2 BasicCourse::BodyPos() {
  Body* b = body();
  if (!b) return {};
  const eng::Vector3 p = b->transform().position();
  return {p.x, p.y};
}

// Gives null when the claw is empty, when the owner of the grab is gone or when the load is no
// Item, such as the body.
Item* BasicCourse::HeldItem() {
  TutorialHandler* t = T();
  if (!t || !t->grabInfo.transform || !t->grabInfo.owner) return nullptr;
  return t->grabInfo.transform->gameObject()->GetComponent<Item>();
}

void BasicCourse::Highlight(bool on, Vector2 pos, Vector2 size) {
  TutorialHandler* t = T();
  if (!t) return;
  t->showUiHighlight = on;
  // Dropping the targets first ends the following that an earlier HighlightOn began, so a fixed
  // rectangle can take its place. Switching off needs no more than this, and pos and size are then
  // ignored.
  t->SetHighlightTargets({});
  if (!on) return;
  t->SetHighlightPosition(pos);
  t->SetHighlightSize(size.x, size.y);
}

void BasicCourse::HighlightOn(std::vector<eng::ui::RectTransform*> targets) {
  TutorialHandler* t = T();
  if (!t) return;
  t->showUiHighlight = true;
  t->SetHighlightTargets(std::move(targets));
}

std::vector<eng::ui::RectTransform*> BasicCourse::WithChildren(eng::GameObject* go) {
  if (!go) return {};
  return go->GetComponentsInChildren<eng::ui::RectTransform>();
}

// Has no end of its own: once the item is gone it idles on, frame by frame, until Unpin stops it.
eng::Routine BasicCourse::ForceItemAlive(eng::Handle<Item> item) {
  for (;;) {
    if (Item* i = item.get()) i->condition = 1;
    co_await eng::NextFrame();
  }
}

void BasicCourse::Pin(Item* item) {
  // Stopping the former routine first keeps one at most; its handle is about to be overwritten,
  // and without it nothing here could stop that routine.
  Unpin();
  state_->pinning = StartRoutine(ForceItemAlive(item));
}

void BasicCourse::Unpin() {
  if (state_->pinning) StopRoutine(state_->pinning);
  // The emptied handle makes a second Unpin do nothing.
  state_->pinning = {};
}

// The halves share state_, so what the first leaves running goes on in the second: the rake pinned
// in chapter 4 stays pinned until the bandage arrives at step 54.
eng::Routine BasicCourse::Sequence() {
  co_await FirstChapters();
  co_await LastChapters();
}

eng::Routine BasicCourse::FirstChapters() {
  TutorialHandler* t = T();
  Body* b = body();
  if (!t || !b) co_return;
  State* st = state_.get();
  st->body = b;

  // Chapter 1, walking.
  LogStep(1);
  st->item = nullptr;
  t->handPos = BodyPos() + Vector2{6, 5};
  Say("basic1");
  co_await WaitTalk();
  LogStep(2);
  Say("basic2");
  t->handPos.x -= 4;
  co_await WaitTalk();
  LogStep(3);
  Say("basic3");
  t->handPos = {-16, 0};
  co_await eng::WaitSeconds(1);
  LogStep(4);
  // A player who already stands on the left, at x -14 for example, would meet the claw without
  // walking. The claw then carries the body back to x 0 and returns to x -16, so that the distance
  // has to be walked.
  if (BodyPos().x < -12) {
    LogStep(5);
    co_await FetchBody();
    t->handPos = {0, 2};
    co_await WaitClaw();
    LogStep(6);
    t->Ungrab();
    t->handPos = {-16, 0};
    co_await eng::WaitSeconds(2);
  }
  LogStep(7);
  co_await NearClaw(2);
  LogStep(8);
  t->handPos = {16, 0};
  Say("basic4");
  co_await eng::WaitSeconds(2);
  LogStep(9);
  co_await NearClaw(2);

  // Chapter 2, climbing.
  LogStep(10);
  Say("basic5");
  QueueListA(*t);
  co_await eng::WaitSeconds(1);
  LogStep(11);
  b->forceWalk = false;
  co_await WaitQueue();
  LogStep(12);
  Say("basic6");
  co_await WaitTalk();
  LogStep(13);
  // This target lies above the shelf of list A at y 13, so the player comes within 1.5 of it by
  // climbing.
  t->handPos = {-6, 16};
  Say("basic7");
  co_await NearClaw(1.5f);
  LogStep(14);
  b->forceWalk = true;
  co_await FetchBody();
  Say("basic8");
  // The body is carried around the structure in three legs: left past its edge at x -14, down to y
  // 1, then right to x -2. Each leg waits for the claw, since a new target set too early would cut
  // the corner through the blocks.
  t->handPos = {-17, 17};
  co_await WaitClaw();
  LogStep(15);
  t->handPos = {-17, 1};
  co_await WaitClaw();
  LogStep(16);
  t->handPos = {-2, 2};
  co_await WaitClaw();
  LogStep(17);
  t->Ungrab();
  Say("basic9");
  t->ClearAllPlacedBlocks();
  co_await WaitQueue();

  // Chapter 3, eating.
  LogStep(18);
  Say("basic10");
  t->objectToCreate = "nutrientbar";
  co_await WaitGrabbed();
  LogStep(19);
  st->item = HeldItem();
  b->hunger = 60;
  t->handPos.y -= 16;
  co_await WaitTalk();
  LogStep(20);
  t->Ungrab();
  Say("basic11");
  // The waits of this chapter also pass when the bar is gone, so a player who eats ahead of the
  // instructions does not block the lesson.
  co_await eng::WaitUntil([st] { return !st->item || st->body->HoldingItem(st->item.get()); });
  LogStep(21);
  Say("basic12");
  Highlight(true, {0, 0}, {200, 200});
  // A first bite shows as a condition below 0.99. If the bar vanished altogether by then, the next
  // step speaks the fail line instead of waiting for it to be finished.
  co_await eng::WaitUntil([st] { return !st->item || st->item->condition < 0.99f; });
  LogStep(22);
  Say("basic13");
  if (st->item) {
    co_await eng::WaitUntil([st] { return !st->item; });
  } else {
    Say("basic13fail");
    co_await WaitTalk();
  }
  LogStep(23);
  Say("basic14");
  Highlight(false);
  co_await WaitTalk();

  // Chapter 4, a tool.
  LogStep(24);
  Say("basic15");
  t->objectToCreate = "rake";
  co_await WaitGrabbed();
  LogStep(25);
  st->item = HeldItem();
  // The rake has to last: the waits at steps 34 and 37 pass only while it still exists.
  Pin(st->item.get());
  t->handPos.y -= 16;
  co_await WaitClaw();
  LogStep(26);
  t->handPos = BodyPos() + Vector2{0, 6};
  co_await WaitClaw();
  LogStep(27);
  t->Ungrab();
  co_await WaitTalk();
  LogStep(28);
  Say("basic16");
  co_await WaitTalk();
  LogStep(29);
  Highlight(true, {0, 103}, {519, 165});
  Say("basic17");
  co_await eng::WaitUntil([b] { return b->HoldingItem(0) || b->HoldingItem(1); });
  LogStep(30);
  Say("basic18");
  Highlight(false);
  co_await eng::WaitUntil([b] { return b->attackCooldown > 0.21f; });
  LogStep(31);
  Say("basic19");
  co_await WaitTalk();
  LogStep(32);
  Say("basic20");
  for (int x : {13, 14}) t->AddBlockQuery(x, 15, 21);
  for (int x : {13, 14}) t->AddBlockQuery(x, 16, 21);
  // The key press counts only while one of the two hands holds something.
  co_await eng::WaitUntil([b] {
    const int key = KeyBinds::GetBind("switchhands");
    return key != 0 && ZQInput::GetKeyDown(key) && (b->HoldingItem(0) || b->HoldingItem(1));
  });
  LogStep(33);
  Say("basic21");
  co_await WaitQueue();
  LogStep(34);
  t->handPos.x -= 16;
  // The target is the small platform queued at step 32. A rake at (14, 11) is 4 away and passes;
  // one at (10, 11) is about 5.7 away and does not.
  co_await eng::WaitUntil([st] {
    Item* i = st->item.get();
    if (!i) return false;
    const eng::Vector3 p = i->transform().position();
    return Vector2::Distance({p.x, p.y}, {14, 15}) < 5;
  });
  LogStep(35);
  Say("basic22");
  t->ClearAllPlacedBlocks();
  co_await WaitTalk();
  LogStep(36);
  co_await WaitQueue();
  LogStep(37);
  if (!b->HoldingItem(st->item.get())) Say("basic23");
  co_await eng::WaitUntil([st] { return st->item && st->body->HoldingItem(st->item.get()); });
  LogStep(38);
  co_await FetchBody();
  t->handPos = {17, 2};
  co_await WaitClaw();

  // Chapter 5, obstacle, stamina and game speed.
  LogStep(39);
  t->Ungrab();
  QueueListC(*t);
  co_await WaitQueue();
  LogStep(40);
  Say("basic24");
  t->objectToCreate = tutorial_facility::kTutorialFenceTemplate;
  co_await WaitGrabbed();
  LogStep(41);
  t->handPos = {-15, 2.9f};
  co_await WaitClaw();
  LogStep(42);
  t->Ungrab();
  // From (-15, 2.9) the claw moves to (-18, 0.9), to the far side of the fence it just dropped,
  // and the player has to follow to within 1.5.
  t->handPos = t->handPos + Vector2{-3, -2};
  co_await WaitTalk();
  LogStep(43);
  Say("basic25");
  co_await NearClaw(1.5f);
  LogStep(44);
  Say("basic26");
  {
    // The speed icons of the HUD.
    std::vector<eng::ui::RectTransform*> icons;
    if (PlayerCamera* pc = PlayerCamera::main)
      for (eng::ui::Image* img : pc->speedImages)
        if (img) icons.push_back(img->gameObject()->GetComponent<eng::ui::RectTransform>());
    HighlightOn(std::move(icons));
  }
  t->ClearAllPlacedBlocks();
  LogStep(45);
  // Stamina is held at 30 until the game runs faster than 1.1. Only then can it climb past the 70
  // awaited below, so the recovery is watched at the higher speed.
  while (eng::Time::timeScale() <= 1.1f) {
    b->stamina = 30;
    b->energy = 100;
    co_await eng::NextFrame();
  }
  Highlight(false);
  co_await eng::WaitUntil([b] { return b->stamina > 70; });
  LogStep(46);
  Say("basic27");
  co_await WaitTalk();
  LogStep(47);
  co_await WaitQueue();
}
