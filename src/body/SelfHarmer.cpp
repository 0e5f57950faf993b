/*
 * Counts up while a body in low mood stays conscious and nearly still, and sets off a harm event
 * past a limit. Update checks mood and setting first, then the cooldown, then moves the timer,
 * which also drives blackAmount and the warning sound. AttemptHarm picks the outcome from
 * inventory, character type, mood and censorMood; some outcomes finish at once, others run as
 * routines. The harming flag is their shared lock: Update does nothing while it is set, so an
 * outcome has to clear it for the timer to run again, and cooldownTime spaces the events.
 */
#include "body/SelfHarmer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/Vomiter.h"
#include "body/WoundView.h"
#include "body/WoundViewPictures.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Observer.h"
#include "creatures/Talker.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "items/Container.h"
#include "items/GunScript.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "minigames/TreatmentMinigames.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"

namespace {

constexpr const char* kWarningClip = "Sounds/warningLoop";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

eng::Vector2 BodyPos(const Body& b) { return eng::Vector2(b.transform().position()); }

// "harmSting" is always flat, without pitch variation.
void Sting(float volume, float pitch) { Sound::Play("harmSting", {}, true, false, nullptr, volume, pitch); }

void AtBody(const Body& b, const char* clip) { Sound::Play(clip, BodyPos(b), false, true); }

// A body without a rigidbody has speed zero and so counts as still.
float Speed(const Body& b) {
  if (!b.rb) return 0;
  const eng::Vector2 v = b.rb->velocity();
  return std::sqrt(v.x * v.x + v.y * v.y);
}

void Push(Body& b, float strength) {
  if (b.rb) b.rb->AddForce(eng::Random::insideUnitCircle() * strength, eng::ForceMode2D::Impulse);
}

void Cut(Limb& l, float skin, float muscle, float bleed, float pain) {
  l.skinHealth -= skin;
  l.muscleHealth -= muscle;
  l.bleedAmount += bleed;
  l.pain += pain;
}

// Does nothing without a wound view or limb. The condition passed along becomes true once the
// limb's skin is back at 95 or more.
void ShowWound(Limb* limb, eng::SpritePtr picture) {
  if (!WoundView::view || !limb) return;
  WoundView::view->AddImageToLimb(limb, std::move(picture), false, [](Limb* l) { return l->skinHealth >= 95; });
}

bool Usable(const Limb* l) { return l && !l->dismembered && !l->fitted(); }

}  // namespace

void SelfHarmer::Awake() {
  body = GetComponent<Body>();
  // Publishes this component on the body, where the status icon rules read timeWasStill.
  if (body) body->harmer = this;
}

void SelfHarmer::Start() {
  if (!body) body = GetComponent<Body>();
  // The source starts silent and stopped; Update plays it and sets its volume during the warning.
  scarySource = gameObject()->AddComponent<eng::AudioSource>();
  scarySource->playOnAwake = false;
  scarySource->loop = true;
  scarySource->dopplerLevel = 0;
  scarySource->bypassReverbZones = true;
  scarySource->volume = 0;
  scarySource->clip = eng::AudioClip::Load(kWarningClip);
}

void SelfHarmer::OnDestroy() {
  // Clears the link only if it still points here, so another component that took the place stays
  // linked.
  if (body && body->harmer == this) body->harmer = nullptr;
}

void SelfHarmer::StopWarning() {
  if (scarySource && scarySource->isPlaying()) scarySource->Stop();
}

void SelfHarmer::Update() {
  if (harming || !body) return;
  const float dt = eng::Time::deltaTime();
  // The share of the remaining distance covered in this frame: 0.1 seconds gives 20 percent. The
  // clamp keeps a frame longer than half a second from overshooting the target.
  const float blendRate = Clamp01(2 * dt);
  const float horror = 0.008f * body->horrifiedLevel;
  // With a better mood or the setting off, blackAmount follows horror alone and the timer starts
  // over; a horrifiedLevel of 50 gives a target of 0.4.
  if (body->totalHappiness() > kMoodThreshold || !RunSettingBool<"lowmoodevents">()) {
    blackAmount += (horror - blackAmount) * blendRate;
    timeWasStill = 0;
    StopWarning();
    return;
  }
  // Five units past kWarningAt add 0.5 to the target, and ten or more add 1. Horror is added
  // outside the clamp.
  blackAmount += (Clamp01((timeWasStill - kWarningAt) * 0.1f) + horror - blackAmount) * blendRate;
  // During the cooldown the timer is held at zero, so stillness must build up from the start
  // afterwards.
  if (cooldownTime > 0) {
    timeWasStill = 0;
    cooldownTime -= dt;
    StopWarning();
    return;
  }
  const bool bleak = body->happiness < -75;
  if (body->conscious() && Speed(*body) < 5) {
    // Grows by 2.5 a second when happiness itself is below -75, otherwise by 1.875. Moving or
    // losing consciousness takes it down faster, by 5 or 7.5 a second.
    timeWasStill += dt * 2.5f * (bleak ? 1 : 0.75f);
  } else {
    timeWasStill -= dt * 2.5f * (bleak ? 2 : 3);
    if (timeWasStill < 0) {
      timeWasStill = 0;
      StopWarning();
      return;
    }
  }
  // censorMood silences the warning, but the event below still comes.
  if (timeWasStill > kWarningAt && !Body::censorMood) {
    // Repeated in each frame of the warning, so the time scale is set back to normal for as long
    // as it lasts.
    if (PlayerCamera::main) PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    if (scarySource && !scarySource->isPlaying()) scarySource->Play();
    // Squaring makes the sound swell slowly at first: five units past the start give a volume of
    // 0.25.
    const float v = (timeWasStill - kWarningAt) * 0.1f;
    if (scarySource) scarySource->volume = v * v;
  } else {
    StopWarning();
  }
  if (timeWasStill > kEventAt) AttemptHarm();
}

void SelfHarmer::Say(const char* characterLine, bool resetTalkTimer) {
  if (body && body->talker)
    body->talker->Talk(Locale::GetCharacter(characterLine, body->charType), nullptr, true, resetTalkTimer);
}

void SelfHarmer::PromptTrader() {
  if (body && body->talker) body->talker->PromptTraderResponse("selfharm");
}

void SelfHarmer::ClawAnim() {
  if (!body || !body->limbs[1]) return;
  const eng::Vector3 at = body->limbs[1]->transform().position() + eng::Vector3{-2, 0, 0};
  if (eng::GameObject* go = eng::Templates::Instantiate("ClawAnimSlow", at)) {
    go->transform().SetParent(&gameObject()->transform(), true);
    eng::Engine::Destroy(go, 5);
  }
}

// Takes the lock, then tries the plushie, the two special character types and the common outcomes,
// in that order. Branches that finish here release the lock themselves; those that start a routine
// leave it to the routine.
void SelfHarmer::AttemptHarm() {
  if (!body) return;
  harming = true;
  Body& b = *body;
  const float mood = b.totalHappiness();
  const bool softened = Body::censorMood;
  auto vomit = [&b] {
    if (b.vomiter) b.vomiter->Vomit();
  };

  // Comes before the type and mood checks, so a plushie anywhere in the search replaces the other
  // outcomes. It is used up, and no limb is touched.
  if (Item* plush = nullptr; b.FindByIdThorough("plushie", plush) && plush) {
    cooldownTime = 240;
    plush->condition = 0;
    ClawAnim();
    b.happiness += 5;
    Say("angeronitem", true);
    body_services::Achievement("WHATHAVEIDONE");
    harming = false;
    return;
  }

  // With censorMood on, both special types fall through to the softened outcomes at the end.
  if (b.charType == 2 && !softened) {
    std::vector<Limb*> candidates;
    // Skips the first three limb slots. Unlike Usable, this does not exclude fitted limbs.
    for (size_t i = 3; i < b.limbs.size(); ++i)
      if (b.limbs[i] && !b.limbs[i]->dismembered) candidates.push_back(b.limbs[i]);
    if (candidates.empty()) {
      // The cooldown keeps Update from trying again straight away when no limb qualifies.
      cooldownTime = 30;
      harming = false;
      return;
    }
    Limb& l = *Utils::PickRandom(candidates);
    ClawAnim();
    PromptTrader();
    // The harsher outcome begins at a mood of exactly -90.
    if (mood > -90) {
      cooldownTime = 180;
      Cut(l, 50, 50, 10, 0);
      b.happiness += 6;
      b.Eat(20, 2.5f, 1);
      b.DoGoreSound();
      AtBody(b, "eatFlesh");
      Sting(0.7f, 1);
    } else {
      cooldownTime = 300;
      Cut(l, 100, 100, 20, 0);
      l.BreakBone();
      b.happiness += 20;
      b.Eat(50, 6, 1);
      b.DoGoreSound();
      b.Ragdoll();
      b.shock = 50;
      AtBody(b, "eatFlesh");
      Sting(1, 0.8f);
    }
    harming = false;
    return;
  }

  if (b.charType == 1 && !softened) {
    if (mood > -95) {
      vomit();
      cooldownTime = 90;
      harming = false;
    } else {
      StartRoutine(Suicide());
    }
    return;
  }

  if (mood > -90) {
    if (softened) {
      vomit();
      cooldownTime = 30;
      Sting(0.7f, 1);
      harming = false;
    } else {
      StartRoutine(SelfHarm());
    }
  } else if (softened) {
    b.TryStartFibrillation(true);
    for (int i = 0; i < 5; ++i) vomit();
    Sting(0.7f, 1);
    cooldownTime = 60;
    harming = false;
  } else {
    StartRoutine(Suicide());
  }
}

// Ends any running minigame first, so the wait concerns only the new one. If the selfHarm hook is
// unset, nothing is started.
eng::Routine SelfHarmer::WaitForMinigame(int cuts, bool isEye) {
  TreatmentMinigames::EndRunning();
  if (TreatmentMinigames::selfHarm) TreatmentMinigames::Start(TreatmentMinigames::selfHarm(cuts, isEye), nullptr);
  co_await eng::WaitUntil([] { return !TreatmentMinigames::Running(); });
}

eng::Routine SelfHarmer::SelfHarm() {
  co_await WaitForMinigame(1, false);
  // The body may have gone during the wait, so it is checked again before use.
  if (!body) co_return;
  Body& b = *body;
  // The torso limbs always qualify, so the draw ends.
  Limb* l = nullptr;
  while (!Usable(l)) l = b.limbs[static_cast<size_t>(eng::Random::Range(1, 15))];
  Cut(*l, 35, 13, eng::Random::Range(6.0f, 10.0f), eng::Random::Range(20.0f, 30.0f));
  ShowWound(l, wound_pictures::SelfHarmWound());
  Push(b, 500);
  Say("selfharm", false);
  PromptTrader();
  b.happiness += 4;
  AtBody(b, "selfharm");
  Sting(0.7f, 1);
  cooldownTime = 180;
  harming = false;
  ClawAnim();
}

// Prefers a gun if the search finds one and hands over to GunSuicide; otherwise it waits for the
// minigame and then applies the injury.
eng::Routine SelfHarmer::Suicide() {
  if (!body) co_return;
  Body& b = *body;
  if (Item* gun = nullptr; b.FindByTagThorough("gun", gun) && gun) {
    // The order matters: the gun leaves its container, the hand is emptied, and only then is the
    // gun dropped and picked up into the active slot.
    if (Container* c = gun->ParentContainer()) c->UnloadItem(gun, &b);
    if (b.GetItem(b.handSlot)) b.DropItem(b.handSlot);
    b.DropItem(gun);
    b.PickUpItem(gun, b.handSlot, false);
    if (auto* g = gun->GetComponent<GunScript>()) g->roundInChamber = GunScript::Round;
    if (b.armsAnimator) b.armsAnimator->Play("ArmsGunSuicide");
    // The lock is released before the new routine starts, so the long cooldown is what holds off
    // another event meanwhile.
    cooldownTime = 600;
    harming = false;
    StartRoutine(GunSuicide(gun));
    co_return;
  }
  // Needs a total mood of -99.9 or lower, an eye left and an even chance; the random draw happens
  // only if the first two hold.
  const bool eye = b.totalHappiness() <= -99.9f && !b.bothEyesGone && eng::Random::value() < 0.5f;
  co_await WaitForMinigame(eye ? 1 : 5, eye);
  harming = false;
  if (!body) co_return;
  Limb* target = eye ? b.limbs[0] : b.limbs[eng::Random::value() < 0.5f ? 4 : 7];
  // Falls back to limb 1 when the chosen limb is missing, dismembered or fitted.
  if (!Usable(target)) target = b.limbs[1];
  if (!target) co_return;
  Cut(*target, 70, 30, eng::Random::Range(45.0f, 60.0f), eng::Random::Range(25.0f, 35.0f));
  b.adrenaline += 50;
  Push(b, 700);
  if (!eye) Say("suicide", false);
  PromptTrader();
  b.happiness += eye ? 16 : 12.5f;
  AtBody(b, "suicide");
  if (MusicManager::main) MusicManager::main->PlaySong("Sounds/music/whathaveidone");
  cooldownTime = 300;
  Sting(1, 0.7f);
  ShowWound(target, wound_pictures::SuicideWound());
  if (eye) b.RemoveEye();
  ClawAnim();
}

eng::Routine SelfHarmer::GunSuicide(Item* gunItem) {
  if (!body || !gunItem) co_return;
  Body& b = *body;
  // The gun may disappear during the waits below, so it is kept in a handle and tested again after
  // them.
  eng::Handle<Item> gun(gunItem);
  // True for a gun in an inventory slot of any kind, not just the active hand.
  auto held = [&b, &gun] {
    Item* g = gun.get();
    return g && g->transform().parent() && g->transform().parent()->gameObject()->GetComponent<InventorySlot>();
  };
  // Movement and item use stay blocked until after the shot; an early exit between here and there
  // would have to release both.
  b.forceNoMovement = true;
  if (PlayerCamera::main) PlayerCamera::main->blockItemUsage = true;
  Sound::Play("observerlaugh", {}, true, false, nullptr, 1, 1, true, true);
  co_await eng::WaitSeconds(2);
  if (held()) {
    if (auto* g = gun->GetComponent<GunScript>(); g && g->racked) g->TryRack();
  }
  b.eyeCloseTime = 2;
  if (b.talker) b.talker->Talk("...", nullptr, true, false);
  if (Observer::main) Observer::main->GunSuicide();
  co_await eng::WaitSeconds(1);
  // Both answers are taken before Fire, so the choice below rests on where the gun was at that
  // moment.
  const bool fired = held();
  const bool inActiveHand = fired && b.GetItem(b.handSlot) == gun.get();
  if (fired)
    if (auto* g = gun->GetComponent<GunScript>()) g->Fire(true);
  Sting(0.7f, 1);
  b.forceNoMovement = false;
  if (PlayerCamera::main) PlayerCamera::main->blockItemUsage = false;
  // Only a gun in the active hand ends the routine here. Otherwise Suicide runs again after a
  // second and searches for a gun anew.
  if (inActiveHand) co_return;
  co_await eng::WaitSeconds(1);
  co_await Suicide();
}
