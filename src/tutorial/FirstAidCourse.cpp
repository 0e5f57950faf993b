/*
 * Teaches first aid by harming the player's body on purpose and waiting until the matching
 * treatment shows in its values. Five lesson coroutines run strictly one after another, while
 * small keeper routines run beside them and hold or shift single values every frame. The handler
 * and the body are looked up again after waits, since either may be gone by then, and most waits
 * also end when their subject is missing so that the course cannot hang. What must outlive one
 * lesson, such as the consciousness keeper's handle, sits in the shared state.
 */
#include "tutorial/FirstAidCourse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/CoUtils.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/SplintLimb.h"
#include "minigames/TreatmentMinigames.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"
#include "run/PreGenScene.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"
#include "creatures/Talker.h"
#include "tutorial/TutorialHandler.h"

namespace {
using eng::Vector2;
TutorialHandler* T() { return TutorialHandler::main; }
Body* B() { return TutorialCourse::body(); }
// Gives null for a missing body as well as for an index outside the limb list, so callers need
// only one check.
Limb* L(int i) {
  Body* b = B();
  return b && i >= 0 && i < static_cast<int>(b->limbs.size()) ? b->limbs[size_t(i)] : nullptr;
}
Vector2 LimbPos(int i) {
  Limb* l = L(i);
  // Without the limb the body's own position stands in, so the claw still gets a target.
  if (!l) return TutorialCourse::BodyPosition();
  const eng::Vector3 p = l->transform().position();
  return {p.x, p.y};
}
float MoveTowards(float cur, float target, float step) { return eng::mathf::MoveTowards(cur, target, step); }

bool PanelOpen() { return PlayerCamera::main && PlayerCamera::main->HealthPanelOpen(); }
bool BarkHeld() { return ZQInput::GetKey(KeyBinds::GetBind("bark")); }
// A missing handler counts as finished talking; otherwise every wait built on this would never
// end.
bool Talked() { return !T() || T()->finishedTalking(); }
const char* OpenMinigame() {
  MinigameBase* host = MinigameBase::main;
  // The empty string means that no minigame is running. Callers wrap the result in std::string
  // because comparing two const char pointers would compare addresses, not text.
  return host && host->running() ? host->currentMinigame->Name() : "";
}

eng::Routine WaitTalk() { co_await eng::WaitUntil([] { return Talked(); }); }
eng::Routine WaitTalkOrBark() { co_await eng::WaitUntil([] { return Talked() || BarkHeld(); }); }
eng::Routine WaitClaw() { co_await eng::WaitUntil([] { return !T() || T()->ClawAtTarget(); }); }

void Highlight(Vector2 pos, Vector2 size) {
  TutorialHandler* t = T();
  if (!t) return;
  t->showUiHighlight = true;
  // Targets left from an earlier frame are cleared first, so the plain rectangle is what applies.
  // The anchor is not touched here: callers set it beforehand, and it stays until changed.
  t->SetHighlightTargets({});
  t->SetHighlightPosition(pos);
  t->SetHighlightSize(size.x, size.y);
}
// Frames elements of the health panel by name; the rectangle is what shows
// while none of them is on screen.
void HighlightPanel(const std::vector<const char*>& names, Vector2 pos, Vector2 size) {
  // The rectangle is set before the panel is looked up, so an early return still leaves something
  // framed.
  Highlight(pos, size);
  TutorialHandler* t = T();
  eng::GameObject* panel = PlayerCamera::main ? PlayerCamera::main->woundView : nullptr;
  if (!t || !panel) return;
  std::vector<eng::ui::RectTransform*> targets;
  for (auto* rt : panel->GetComponentsInChildren<eng::ui::RectTransform>(true))
    for (const char* n : names)
      if (n && rt->gameObject()->name() == n) targets.push_back(rt);
  t->SetHighlightTargets(std::move(targets));
}
void HighlightOff() {
  if (TutorialHandler* t = T()) t->showUiHighlight = false;
}
// What the claw dispensed last, held so that it can be taken back later even
// if it is gone by then.
eng::Handle<eng::GameObject> LastSpawned() {
  TutorialHandler* t = T();
  return t && t->lastSpawnedObject ? eng::Handle<eng::GameObject>(t->lastSpawnedObject) : eng::Handle<eng::GameObject>();
}
void TakeBack(eng::Handle<eng::GameObject>& spawned) {
  if (eng::GameObject* go = spawned.get()) {
    // The handler's plain pointer is cleared before the object goes, but only if it still names
    // this object; something dispensed later keeps its entry. Left in place, it would point to a
    // destroyed object the next time LastSpawned reads it.
    if (TutorialHandler* t = T(); t && t->lastSpawnedObject == go) t->lastSpawnedObject = nullptr;
    eng::Engine::Destroy(go);
  }
  spawned = {};
}
}  // namespace

// A triangle wave between 0 and 95 that moves 14 units of phase per second. With 20 seconds left
// the phase is 280, which wraps to 80 and gives 80 * 0.95 = 76. As time runs down the value falls
// to 0, climbs to 95 at about 7.1 seconds left, and ends at 0.
float FirstAidCourse::ReadoutFibrillation(float remainingSeconds) {
  const float t = remainingSeconds * 14;
  const float pingpong = 100 - std::fabs(std::fmod(std::max(t, 0.0f), 200.0f) - 100);
  return pingpong * 0.95f;
}

std::string FirstAidCourse::ReadoutText(float value) {
  return std::to_string(static_cast<int>(std::nearbyint(value))) + "%";  // the default rounding mode: halves to even
}

// Both devices are needed: if either minigame is missing, the lessons for both are dropped.
bool FirstAidCourse::DefibrillatorsAvailable() {
  return static_cast<bool>(TreatmentMinigames::aed) && static_cast<bool>(TreatmentMinigames::manualDefib);
}

void FirstAidCourse::Say(const std::string& key) {
  if (TutorialHandler* t = T()) t->Speak(Locale::GetTutorial(key));
}

void FirstAidCourse::Cut() {
  // Moves the claw's target 5 to the side after the stroke, so a WaitClaw that follows waits for
  // the withdrawal and not for the hit.
  if (TutorialHandler* t = T()) t->handPos.x += 5;
  if (Body* b = B()) b->DoGoreSound();
}

// The shock is added either way; only a limp throw also shoves the body to the left and makes it
// fall.
void FirstAidCourse::Throw(bool limp) {
  Body* b = B();
  if (!b) return;
  if (limp) {
    b->lastTimeStepVelocity = b->lastTimeStepVelocity + Vector2{-5, 0};
    b->Ragdoll();
  }
  b->shock += 25;
  b->forceWalk = false;
}

// --- Keepers ---------------------------------------------------------------------

eng::Routine FirstAidCourse::PreventStroke() {
  for (;;) {
    if (Body* b = B()) b->strokeAmount = 0;
    co_await eng::NextFrame();
  }
}

// Holds consciousness at 35 or more and fibrillation at 95 or less, which is also the peak of the
// readout wave. It never ends by itself, so the arrest lesson has to stop it.
eng::Routine FirstAidCourse::ForceConsciousness() {
  for (;;) {
    if (Body* b = B()) {
      b->consciousness = std::max(b->consciousness, 35.0f);
      b->fibrillationProgress = std::min(b->fibrillationProgress, 95.0f);
    }
    co_await eng::NextFrame();
  }
}

// The counterpart of the drain in the bleeding lessons: 5 per second for 20 seconds gives back up
// to 100, and MoveTowards stops at 100 if that is reached sooner.
eng::Routine FirstAidCourse::Repressurize() {
  for (float left = 20; left > 0; left -= eng::Time::deltaTime()) {
    if (Body* b = B()) b->bloodVolume = MoveTowards(b->bloodVolume, 100, 5 * eng::Time::deltaTime());
    co_await eng::NextFrame();
  }
}

// Takes 6 points of pain per second off each limb. The loop has no end of its own, so once started
// it also works on pain that later lessons cause.
eng::Routine FirstAidCourse::RemovePain() {
  for (;;) {
    if (Body* b = B())
      for (Limb* l : b->limbs)
        if (l) l->pain = MoveTowards(l->pain, 0, 6 * eng::Time::deltaTime());
    co_await eng::NextFrame();
  }
}

// --- The steps ---------------------------------------------------------------------

eng::Routine FirstAidCourse::Sequence() {
  co_await HealthPanelTour();
  co_await BleedingLessons();
  co_await DefibrillatorLessons();
  co_await HeartAndChestLessons();
  co_await LastLessons();
}

eng::Routine FirstAidCourse::HealthPanelTour() {
  TutorialHandler* t = T();
  Body* b = B();
  if (!t || !b) co_return;
  LogStep(1);
  t->forcePlayerAlive = false;
  b->skills.AddExp(2, 1000);
  // Started without keeping the handle, because no later step needs to stop it.
  StartRoutine(PreventStroke());
  Say("aid1");
  co_await WaitTalk();
  LogStep(2);
  Say("aid2");
  t->showHealthPanelHighlight = true;
  // Here and through the tour, holding the bark key moves on early, so nobody is forced to open
  // the panel or hear out each line.
  co_await eng::WaitUntil([] { return PanelOpen() || BarkHeld(); });
  LogStep(3);
  Say("aid3");
  co_await WaitTalkOrBark();

  // The panel's parts one by one, as rectangles on the canvas's top-left
  // corner; the body map is framed where it is.
  struct Stop {
    int step;
    Vector2 pos, size;
    const char* key;
    const char* part = nullptr;
    const char* part2 = nullptr;
  };
  // Entries without a part name show only their rectangle. Negative y values run downwards from
  // the top-left anchor.
  static const Stop kTour[] = {
      {4, {247, -128}, {320, 28}, "aid4"},
      {5, {355, -153}, {94, 28}, "aid5"},
      {6, {355, -180}, {94, 28}, "aid6"},
      {7, {111, -180}, {94, 28}, "aid7"},
      {8, {111, -216}, {94, 28}, "aid8"},
      {9, {232, -181}, {94, 28}, "aid9"},
      {10, {75, -412}, {75, 63}, "aid10", "LimbPictures"},
      {11, {75, -456}, {75, 23}, "aid11"},
      {12, {348, -424}, {82, 88}, "aid12", "LimbPictures"},
      {13, {94, -498}, {62, 23}, "aid13"},
      {14, {193, -498}, {106, 23}, "aid14"},
      {15, {353, -498}, {106, 23}, "aid15"},
      {16, {220, -552}, {361, 75}, "aid16"},
      {17, {219, -704}, {381, 193}, "aid17", "LimbPictures"},
  };
  for (const Stop& s : kTour) {
    LogStep(s.step);
    if ((t = T())) t->SetHighlightAnchor(0, 1, 0, 1);  // framing the body map re-anchors it
    HighlightPanel({s.part, s.part2}, s.pos, s.size);
    Say(s.key);
    co_await WaitTalkOrBark();
  }
  LogStep(18);
  HighlightOff();
  co_await eng::WaitSeconds(1.5f);
  LogStep(19);
  Say("aid18");
  // The item list is measured from the bottom-left corner, hence the new anchor and the positive
  // y.
  if ((t = T())) t->SetHighlightAnchor(0, 0, 0, 0);
  HighlightPanel({"ItemList"}, {488, 44}, {784, 88});
  co_await WaitTalkOrBark();
}

eng::Routine FirstAidCourse::BleedingLessons() {
  TutorialHandler* t = T();
  Body* b = B();
  if (!t || !b) co_return;
  LogStep(20);
  HighlightOff();
  Say("aid19");
  t->armKnifeSpriteOverride = true;
  LogStep(21);
  // While the line is spoken the claw keeps its place 4 to the side of the body, and the scare
  // time is set back to 1 every frame so that it cannot run out. The loop also ends if the handler
  // or the body disappears, which is why the handler is tested again below.
  while ((t = T()) && (b = B()) && !t->finishedTalking()) {
    t->handPos = BodyPosition() + Vector2{4, 0};
    b->eyeScareTime = 1;
    co_await eng::NextFrame();
  }
  if (!(t = T())) co_return;
  t->armSpeedMultiplier = 5;
  t->handPos = LimbPos(4);
  co_await WaitClaw();
  LogStep(22);
  Cut();
  if (Limb* l = L(4)) {
    l->pain += 35;
    l->bleedAmount += 25;
    l->skinHealth -= 25;
    l->muscleHealth -= 10;
  }
  Throw(true);
  if ((t = T()) && MusicManager::main && t->tutorialMusic.size() > 1) MusicManager::main->PlaySong(t->tutorialMusic[1]);
  // The claw is still fast here; its speed and knife sprite go back to normal only after it has
  // withdrawn.
  co_await WaitClaw();
  LogStep(23);
  if (!(t = T())) co_return;
  t->armSpeedMultiplier = 1;
  t->armKnifeSpriteOverride = false;
  Say("aid20");
  co_await WaitTalk();
  LogStep(24);
  Say("aid21");
  co_await WaitTalk();
  LogStep(25);
  co_await GiveItemToBody("sterilizedbandage");
  LogStep(26);
  Say("aid22");
  // Passes when the bleeding has practically stopped, by whatever means; the bandage itself is not
  // checked.
  co_await eng::WaitUntil([] { return !L(4) || L(4)->bleedAmount < 0.1f; });
  LogStep(27);
  co_await eng::WaitSeconds(2);
  for (int step = 28; step <= 30; ++step) {
    LogStep(step);
    // Line keys lag behind the step numbers by a fixed offset, so step 28 speaks aid23 and step 30
    // speaks aid25. Other loops use their own offsets, and adding a step means adjusting those
    // after it.
    Say("aid" + std::to_string(step - 5));
    co_await WaitTalk();
  }

  // The blood drained; the body held conscious from here to the arrest lesson.
  LogStep(31);
  Say("aid26");
  // Five seconds at 20 per second remove up to 100, enough to empty a full body; MoveTowards stops
  // at 0.
  for (float left = 5; left > 0; left -= eng::Time::deltaTime()) {
    if ((b = B())) b->bloodVolume = MoveTowards(b->bloodVolume, 0, 20 * eng::Time::deltaTime());
    co_await eng::NextFrame();
  }
  // The handle goes into the shared state because the routine is stopped in another method,
  // HeartAndChestLessons.
  state_->consciousness = StartRoutine(ForceConsciousness());
  co_await WaitTalk();
  for (int step = 32; step <= 34; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 5));
    co_await WaitTalk();
  }
}

eng::Routine FirstAidCourse::DefibrillatorLessons() {
  // Without the defibrillator minigames the devices cannot be worked: the
  // lessons are left out and the course goes on with the refilled blood.
  if (!DefibrillatorsAvailable()) co_return;
  TutorialHandler* t = T();
  Body* b = B();
  if (!t || !b) co_return;
  LogStep(35);
  Say("aid30");
  co_await GiveItemToBody("aed");
  // Taken right after dispensing, since the handler remembers just the latest object and the next
  // gift would replace it.
  eng::Handle<eng::GameObject> device = LastSpawned();
  co_await WaitTalk();
  LogStep(36);
  Say("aid31");
  co_await WaitTalk();
  LogStep(37);
  Say("aid32");
  LogStep(38);
  co_await eng::WaitUntil([] { return std::string(OpenMinigame()) == kAedMinigame; });
  co_await eng::WaitUntil([] { return !B() || B()->fibrillationProgress < 10; });
  for (int step = 39; step <= 41; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 6));
    co_await WaitTalk();
  }
  LogStep(42);
  for (float left = 20; left > 0; left -= eng::Time::deltaTime()) {
    const float v = ReadoutFibrillation(left);
    // The same number goes into the body and onto the speaker, so the two agree in every frame,
    // whatever the body did to its fibrillation in between.
    if ((b = B())) b->fibrillationProgress = v;
    if ((t = T())) {
      t->Speak(ReadoutText(v));
      if (t->speakerTalker) t->speakerTalker->Skip();
    }
    co_await eng::NextFrame();
  }
  Say("aid36");
  co_await WaitTalk();

  LogStep(43);
  TakeBack(device);
  co_await GiveItemToBody("manualdefibrillator");
  device = LastSpawned();
  LogStep(44);
  Say("aid37");
  LogStep(45);
  co_await eng::WaitUntil([] { return std::string(OpenMinigame()) == kManualDefibMinigame; });
  for (int step = 46; step <= 47; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 8));
    co_await WaitTalk();
  }
  LogStep(48);
  Say("aid40");
  if ((b = B())) b->TryStartFibrillation(true);
  if ((t = T())) t->SetHighlightAnchor(0.5f, 0.5f, 0.5f, 0.5f);
  Highlight({-127, 30}, {280, 64});
  co_await WaitTalk();
  LogStep(49);
  HighlightOff();
  Say("aid41");
  // Waiting for the rise above 5 comes first; without it the wait for a value below 5 could pass
  // at once, before any shock was given.
  co_await eng::WaitUntil([] { return !B() || B()->fibrillationProgress > 5; });
  LogStep(50);
  if ((b = B()) && !b->fibrillationForced) b->TryStartFibrillation(true);
  co_await eng::WaitUntil([] { return !B() || B()->fibrillationProgress < 5; });
  LogStep(51);
  co_await eng::WaitSeconds(1);
  Say("nice");
  TakeBack(device);
}

eng::Routine FirstAidCourse::HeartAndChestLessons() {
  TutorialHandler* t = T();
  Body* b = B();
  if (!t || !b) co_return;
  // The wait on the syringe captures this plain pointer, so state_ must keep its object for as
  // long as the lesson runs.
  State* st = state_.get();
  LogStep(52);
  StartRoutine(Repressurize());
  co_await GiveItemToBody("autopump");

  // Cardiac arrest and epinephrine.
  LogStep(53);
  Say("aid42");
  co_await eng::WaitUntil([] { return !B() || (B()->HasWearable(std::string("autopump")) && PanelOpen()); });
  LogStep(54);
  // The keeper has to go before the arrest is brought on, since it would keep capping fibrillation
  // at 95 and propping up consciousness. Clearing the handle afterwards marks it as no longer
  // running.
  if (st->consciousness) StopRoutine(st->consciousness);
  st->consciousness = {};
  if ((b = B())) {
    b->TryStartFibrillation(true);
    b->fibrillationProgress = 90;
  }
  co_await eng::WaitUntil([] { return !B() || B()->inCardiacArrest(); });
  for (int step = 55; step <= 56; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 12));
    co_await WaitTalk();
  }
  LogStep(57);
  co_await GiveItemToBody("syringe");
  LogStep(58);
  eng::Handle<eng::GameObject> syringeObject = LastSpawned();
  st->syringe = {};
  if (eng::GameObject* go = syringeObject.get()) {
    st->syringe = go->GetComponent<Item>();
    if (auto* w = go->GetComponent<WaterContainerItem>()) w->AddLiquid("epinephrine", 20);
  }
  Say("aid45");
  // Use is judged by the item's condition, not by its liquid. A syringe that is gone, or was never
  // found, passes too.
  co_await eng::WaitUntil([st] { return !st->syringe || st->syringe->condition < 0.199f; });
  LogStep(59);
  // Gives the body up to 10 seconds to leave the arrest by itself. If it has not, the heart rate
  // is set to 240 below, so the course goes on either way.
  for (float left = 10; left > 0 && B() && B()->inCardiacArrest(); left -= eng::Time::deltaTime()) co_await eng::NextFrame();
  if ((b = B())) {
    if (b->inCardiacArrest()) b->heartRate = 240;
    b->fibrillationProgress = 40;
    b->heartRatePressureOffset = 0;
  }
  CoUtils::Stop("epinephrine");
  Say("aid46");
  co_await WaitTalk();
  for (int step = 60; step <= 61; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 13));
    co_await WaitTalk();
  }
  LogStep(62);
  Say("aid49");
  TakeBack(syringeObject);
  co_await WaitTalk();

  // Pulmonary embolism and the chest wound.
  LogStep(63);
  co_await GiveItemToBody("streptokinase");
  LogStep(64);
  if ((b = B())) {
    b->bloodViscosity = 75;
    b->hasPulmonaryEmbolism = true;
    if (eng::GameObject* go = LastSpawned().get())
      if (Item* it = go->GetComponent<Item>()) b->AutoPickUpItem(it);
  }
  Say("aid50");
  co_await eng::WaitUntil([] { return !B() || !B()->hasPulmonaryEmbolism; });
  LogStep(65);
  // Filled up first so that the cut of 100 further down leaves the muscle near 0, well under the 5
  // that the healing wait asks for.
  if (Limb* l = L(1)) l->muscleHealth = 100;
  Say("aid51");
  co_await WaitTalk();
  LogStep(66);
  co_await GiveItemToBody("bruisekit");
  LogStep(67);
  if ((t = T())) {
    t->handPos = BodyPosition() + Vector2{4, 0};
    t->armKnifeSpriteOverride = true;
  }
  if ((b = B())) b->eyeScareTime = 1;
  co_await WaitClaw();
  LogStep(68);
  if ((t = T())) {
    t->armSpeedMultiplier = 5;
    t->handPos = LimbPos(1);
  }
  co_await WaitClaw();
  LogStep(69);
  Cut();
  if (Limb* l = L(1)) {
    l->pain += 35;
    l->bleedAmount += 3;
    l->skinHealth -= 20;
    l->muscleHealth -= 100;
  }
  Throw(true);
  if ((t = T())) {
    t->armKnifeSpriteOverride = false;
    t->armSpeedMultiplier = 1;
  }
  Say("aid52");
  // Both signs are needed: muscle above 5 and breathing above 10.
  co_await eng::WaitUntil([] { return !B() || !L(1) || (L(1)->muscleHealth > 5 && B()->respiratoryRate > 10); });
  for (int step = 70; step <= 72; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 17));
    co_await WaitTalk();
  }
}

eng::Routine FirstAidCourse::LastLessons() {
  TutorialHandler* t = T();
  if (!t || !B()) co_return;
  // Food and water.
  LogStep(73);
  co_await eng::WaitSeconds(2);
  LogStep(74);
  Say("aid56");
  co_await GiveItemToBody("waterjug");
  LogStep(75);
  co_await GiveItemToBody("dogfood");
  co_await WaitTalk();
  LogStep(76);
  // Only the bark key ends this lesson; eating and drinking are not checked.
  co_await eng::WaitUntil([] { return BarkHeld(); });
  LogStep(77);
  Say("aid57");
  co_await WaitTalk();

  // Dislocation, broken bone and splint.
  constexpr int kHand = 8;
  // Sets the speed and aims at where the limb is now, without following it. The caller still has
  // to wait for the claw, do the harm and set the speed back to 1.
  auto strike = [](int limb) {
    if (TutorialHandler* h = T()) {
      h->armSpeedMultiplier = 5;
      h->handPos = LimbPos(limb);
    }
  };
  LogStep(78);
  strike(kHand);
  co_await WaitClaw();
  LogStep(79);
  Cut();
  if (Limb* l = L(kHand)) l->Dislocate();
  Throw(false);
  if ((t = T())) t->armSpeedMultiplier = 1;
  Say("aid58");
  // Ends early if the joint is already back in place, so a quick player does not have to wait for
  // the line.
  co_await eng::WaitUntil([] { return Talked() || !L(kHand) || !L(kHand)->dislocated; });
  LogStep(80);
  Say("aid59");
  co_await eng::WaitUntil([] { return (MinigameBase::main && MinigameBase::main->running()) || !L(kHand) || !L(kHand)->dislocated; });
  LogStep(81);
  StartRoutine(RemovePain());
  Say("aid60");
  co_await eng::WaitUntil([] { return !L(kHand) || !L(kHand)->dislocated; });
  LogStep(82);
  co_await eng::WaitSeconds(2);
  LogStep(83);
  strike(kHand);
  co_await WaitClaw();
  LogStep(84);
  Cut();
  if (Limb* l = L(kHand)) l->BreakBone();
  Throw(false);
  if ((t = T())) {
    t->armSpeedMultiplier = 1;
    // Added to the 5 from Cut, this puts the claw 9 away from where it struck.
    t->handPos.x += 4;
  }
  Say("aid61");
  co_await WaitTalk();
  LogStep(85);
  co_await GiveItemToBody("splint");
  LogStep(86);
  Say("aid62");
  co_await eng::WaitUntil([] { return !L(kHand) || L(kHand)->GetComponent<SplintLimb>() != nullptr; });
  LogStep(87);
  Say("aid63");
  co_await WaitTalk();
  LogStep(88);
  // Heals all limbs so that the next wound is the only one. Pain is not reset here; RemovePain is
  // still lowering it.
  if (Body* b = B())
    for (Limb* l : b->limbs) {
      if (!l) continue;
      l->infected = false;
      l->infectionAmount = 0;
      l->bleedAmount = 0;
      l->skinHealth = 100;
      l->muscleHealth = 100;
      l->MendBone();
      l->UnDislocate();
      if (auto* s = l->GetComponent<SplintLimb>()) s->TakeOff();
    }
  co_await eng::WaitSeconds(2);

  // The crippled hand.
  LogStep(89);
  strike(kHand);
  co_await WaitClaw();
  LogStep(90);
  Cut();
  if (Limb* l = L(5)) l->muscleHealth = 0;
  Throw(true);
  if ((t = T())) {
    t->armSpeedMultiplier = 1;
    t->handPos.x += 4;
  }
  Say("aid64");
  co_await WaitTalk();
  LogStep(91);
  Say("aid65");
  // Forced to slot 0 so that the wait for slot 1 needs a real switch of hands.
  if (Body* b = B()) b->handSlot = 0;
  if ((t = T())) {
    t->showHealthPanelHighlight = true;
    t->SetHighlightAnchor(1, 0, 1, 0);
  }
  Highlight({-36, 300}, {72, 70});
  co_await eng::WaitUntil([] { return !B() || B()->handSlot == 1; });
  LogStep(92);
  if ((t = T())) {
    t->showHealthPanelHighlight = false;
    t->showUiHighlight = false;
  }
  Say("nice");
  co_await eng::WaitSeconds(3);

  // Painkillers and the end.
  for (int step = 93; step <= 94; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 27));
    co_await WaitTalk();
  }
  LogStep(95);
  Say("aid68");
  co_await GiveItemToBody("opium");
  co_await WaitTalk();
  LogStep(96);
  Say("aid69");
  co_await eng::WaitUntil([] {
    Body* b = B();
    // A missing Painkillers component means not yet and keeps the wait going; only a missing body
    // ends it early.
    auto* p = b ? b->gameObject()->GetComponent<Painkillers>() : nullptr;
    return !b || (p && p->actualOpiateReception > 1);
  });
  LogStep(97);
  co_await eng::WaitSeconds(3);
  LogStep(98);
  // RemovePain alone brings this from 100 to below 10 in about 15 seconds (90 / 6), so the wait
  // ends even if the drug does little, unless new pain is added.
  if (Limb* head = L(0)) head->pain = 100;
  Say("aid70");
  co_await eng::WaitUntil([] { return !L(0) || L(0)->pain < 10; });
  for (int step = 99; step <= 100; ++step) {
    LogStep(step);
    Say("aid" + std::to_string(step - 28));
    co_await WaitTalk();
  }
  LogStep(101);
  co_await eng::WaitSeconds(2);
  co_await eng::WaitSeconds(3);
  LogStep(102);
  Say("aid73");
  // Called ahead of the closing line and the fade, so completion does not depend on either being
  // played to the end.
  TutorialHandler::CompleteTut(kCourseIndex);
  co_await WaitTalk();
  LogStep(103);
  co_await FadeToBlack();
  LogStep(104);
  eng::Engine::current().LoadScene(pregen::kSceneName);
}
