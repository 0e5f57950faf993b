/*
 * Drives the last laboratory as two exclusive scripts written as coroutines. Start launches the
 * scientist's talk, which ends at the exit point; BeginEscapeSequence cancels it and launches the
 * escape through surgery to the outer door. Update runs beside both, handling lamps, countdown and
 * death, and it shares doingEscape, doTimer and the text fields with them. Each path finishes by
 * handing an ending routine to the world, and OnGUI draws whatever text the others left.
 */
#include "creatures/EndLabScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "run/SaveSystem.h"
#include "core/CoUtils.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/CosmeticDoor.h"
#include "creatures/GuardScript.h"
#include "creatures/GuardSpawner.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/FreshItemDrop.h"
#include "items/UsableObject.h"
#include "minigames/CargoMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/SurgicalDeviceBehavior.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"
#include "substances/WaterContainerItem.h"
#include "world/GroundLayer.h"
#include "world/WorldGeneration.h"

EndLabScript* EndLabScript::instance = nullptr;

namespace {

Body* PlayerBody() { return hazard::PlayerBody(); }

eng::Vector2 BodyPos() {
  Body* b = PlayerBody();
  // With no body the point lies far off, so the nearness tests on it fail.
  return b && b->gameObject() ? hazard::Pos2(b->transform()) : eng::Vector2{1e9f, 1e9f};
}

// A missing fader counts as finished, so a wait on this cannot hang.
bool FadeDone() { return !(GlobalDark::main && GlobalDark::main->IsDarkening()); }

void Fade() {
  GlobalDark::CheckForDark();
  if (GlobalDark::main) GlobalDark::main->Darken();
}

bool CutsceneActive() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
  return s;
}

}  // namespace

// Adds the position only; rotation and scale of the lab object do not affect the offsets.
eng::Vector2 EndLabScript::At(eng::Vector2 local) const { return hazard::Pos2(transform()) + local; }

void EndLabScript::Awake() {
  // A function-local static registers the reset once, however many labs wake.
  static const bool reset = [] {
    eng::Statics::RegisterReset("EndLabScript.instance", [] { instance = nullptr; });
    return true;
  }();
  (void)reset;
  instance = this;
  exitPoint = kExitPoint;
  // Fully visible with ten seconds or fewer left, faint before.
  timerTransparency = eng::AnimationCurve({{0, 1, 0, 0}, {10, 1, 0, 0}, {60, 0.45f, 0, 0}});
}

void EndLabScript::OnDestroy() {
  // A newer lab may already have taken the slot, and it must keep it.
  if (instance == this) instance = nullptr;
}

void EndLabScript::Start() {
  if (PlayerCamera::main) PlayerCamera::main->blockItemUsage = true;
  if (Body* b = PlayerBody()) b->forceWalk = true;
  scientistCoroutine = StartRoutine(ScientistCutscene());
  lights.clear();
  for (eng::GameObject* lamp : eng::GameObject::FindGameObjectsWithTag("EndLabLamp"))
    if (auto* l = lamp->GetComponent<eng::Light2D>()) lights.push_back(l);
  GuardScript::anyGuardKilled = false;
  if (injector) {
    // Drained first, so the anaesthetic is not mixed with earlier contents.
    injector->DrainAll();
    injector->AddLiquid("localanesthetic", 347);
  }
  if (surgicalDevice && !surgicalDevice->GetComponent<SurgicalDeviceBehavior>())
    surgicalDevice->AddComponent<SurgicalDeviceBehavior>();
}

void EndLabScript::SayPlayer(const std::string& key) {
  Body* b = PlayerBody();
  if (b && b->talker) b->talker->Talk(Locale::GetCharacter(key), nullptr, false, true);
}

void EndLabScript::SayOther(Talker* t, const std::string& text) {
  if (t) t->Talk(text, nullptr, false, false);
}

void EndLabScript::StartEnding(eng::Routine r) {
  // The ending runs on the world object, so stopping this component's own routines does not cut it
  // off.
  if (WorldGeneration* w = WorldGeneration::world) w->StartRoutine(std::move(r));
}

eng::Routine EndLabScript::ScientistCutscene() {
  // The script holds until the level is built, since it goes on to compare positions in it.
  co_await eng::WaitWhile([] { return WorldGeneration::world && WorldGeneration::world->generatingWorld; });
  if (MusicManager* music = MusicManager::main) {
    music->specialLoop = true;
    music->PlaySong(std::string("Sounds/music/endlab"));
  }
  Sound::Play("shuttleOpen", {0, 0}, true, false, nullptr, 1);
  scientistAnimType = 1;
  SayPlayer("labenter");
  // The talk starts once the player has moved left past the entry mark.
  co_await eng::WaitUntil([this] { return BodyPos().x < At({kEntryX, 0}).x; });
  const std::string subject = std::to_string(SaveSystem::characterDetails[2]);
  SayOther(scientistTalker.get(), ReplaceAll(Locale::GetOther("endsc1"), "<>", subject));
  co_await eng::WaitRealSeconds(3);
  SayOther(scientistTalker.get(), ReplaceAll(Locale::GetOther("endsc2"), "<>", subject));
  scientistAnimType = 0;
  // A missing talker counts as done in both tests, so the dialogue moves on without it.
  auto scientistDone = [this] { return !scientistTalker || scientistTalker->FinishedTalking(); };
  auto playerDone = [] {
    Body* b = PlayerBody();
    return !b || !b->talker || b->talker->FinishedTalking();
  };
  co_await eng::WaitUntil(scientistDone);
  SayPlayer("labresponse");
  co_await eng::WaitRealSeconds(4);
  const int poses[] = {-1, 1, -1, -1, 0, 1};
  for (int i = 3; i <= 8; ++i) {
    if (poses[i - 3] >= 0) scientistAnimType = poses[i - 3];
    SayOther(scientistTalker.get(), Locale::GetOther("endsc" + std::to_string(i)));
    co_await eng::WaitUntil(scientistDone);
  }
  co_await eng::WaitRealSeconds(1);
  const bool unchipped = WorldGeneration::unchipped();
  SayPlayer("labthink1");
  // Only an unchipped player gets item use back here; for the others the block from Start remains.
  if (unchipped && PlayerCamera::main) PlayerCamera::main->blockItemUsage = false;
  co_await eng::WaitUntil(playerDone);
  SayPlayer(unchipped ? "labthink2" : "labthink2chip");
  co_await eng::WaitUntil(playerDone);
  co_await eng::WaitRealSeconds(5);
  SayOther(scientistTalker.get(), Locale::GetOther("endsc9"));
  co_await eng::WaitUntil(scientistDone);
  float timer = 0;
  lateLine = kLateLineFirst;
  // Waits for the player to choose. Late lines come one per interval until the last is used up,
  // and the exit is tested every frame, even while a line is being spoken.
  for (;;) {
    timer += eng::Time::deltaTime();
    if (timer > kLateLineInterval && lateLine < kLateLineEnd) {
      Body* b = PlayerBody();
      Item* gun = nullptr;
      // The gun hint needs both an unchipped player and a gun found on the body, and it is looked
      // up anew with each late line.
      if (unchipped && b && b->FindByTagThorough("gun", gun)) thoughtUi = Locale::GetOther("endsctip");
      SayOther(scientistTalker.get(), Locale::GetOther("endsc" + std::to_string(lateLine)));
      timer = 0;
      ++lateLine;
    }
    if (eng::Vector2::Distance(BodyPos(), At(exitPoint)) < 4) break;
    co_await eng::NextFrame();
  }
  if (MusicManager* music = MusicManager::main) {
    music->StopSong();
    music->specialLoop = false;
  }
  if (PlayerCamera::main) PlayerCamera::main->blockItemUsage = true;
  // Movement is frozen before the fade, so the player cannot wander off while the screen darkens.
  if (Body* b = PlayerBody()) b->forceNoMovement = true;
  Fade();
  co_await eng::WaitUntil(FadeDone);
  if (WorldGeneration* w = WorldGeneration::world) StartEnding(w->BiopodEnding());
}

void EndLabScript::BeginEscapeSequence() {
  // Repeated calls do nothing, so the alarm, the blood and the routine start once.
  if (doingEscape) return;
  // Left running, the talk would keep speaking and could still lead to the other ending at the
  // exit point.
  if (scientistCoroutine) StopRoutine(scientistCoroutine);
  scientistCoroutine = {};
  thoughtUi.clear();
  // From here Update stops animating the scientist, drives the alarm lights and picks the other
  // death ending.
  doingEscape = true;
  if (Body* b = PlayerBody()) b->forceWalk = false;
  if (MusicManager* music = MusicManager::main) {
    music->StopSong();
    music->StartRoutine(music->EscapeMusic());
  }
  scientistShot = true;
  Sound::Play("alarm", {0, 0}, true, false, nullptr, 1);
  SayPlayer("labshoot");
  if (scientistTalker) scientistTalker->Skip();
  if (scientist) {
    if (auto* c = scientist->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    scientist->transform().SetLocalRotation(90);  // he falls
    const eng::Vector3 p = scientist->transform().position();
    eng::Templates::Instantiate("HumanBlood", p);
  }
  Sound::Play("cut5", {0, 0}, true, false, nullptr, 1, 1, true, true);
  escapeCoroutine = StartRoutine(EscapeSequence());
}

eng::Routine EndLabScript::EscapeSequence() {
  co_await eng::WaitSeconds(5);
  SayOther(announcer.get(), Locale::GetOther("escapealert"));
  // At the door, or past it: a player who ran through stops beyond its reach and still leaves.
  co_await eng::WaitUntil([this] {
    const eng::Vector2 body = BodyPos(), door = At(kEscapeDoor);
    return eng::Vector2::Distance(body, door) < 2 ||
           (body.x >= door.x && body.x < door.x + kEscapePastDoor && std::abs(body.y - door.y) < 2);
  });
  Fade();
  co_await eng::WaitUntil(FadeDone);
  // The move happens behind the dark screen. Transform and rigid body are both set and the speed
  // cleared, so physics does not carry the old motion into the new room, and the camera jumps
  // along instead of panning across the lab.
  if (Body* b = PlayerBody()) {
    const eng::Vector2 to = At(kSurgeryArrival);
    b->transform().SetPosition({to.x, to.y, 0});
    if (b->rb) {
      b->rb->MovePosition(to);
      b->rb->SetVelocity({});
    }
    if (PlayerCamera::main) PlayerCamera::main->transform().SetPosition(b->transform().position());
    Sound::Play("endlabDoor", to, false, false);
  }
  if (endGuardSpawner) endGuardSpawner->openProgress = 1.45f;
  doTimer = true;
  if (MusicManager* music = MusicManager::main) {
    music->specialLoop = true;
    music->PlaySong(std::string("Sounds/music/endlab1"));
  }
  if (injector) {
    auto* fresh = injector->gameObject()->GetComponent<FreshItemDrop>();
    // An existing component is reused, so the injector does not gain a second one.
    if (!fresh) fresh = injector->gameObject()->AddComponent<FreshItemDrop>();
    fresh->forceOn = true;
  }
  thoughtUi = Locale::GetOther("cargosurgery1");
  // Surgery stays locked until more than 50 of the torso anaesthetic's duration is present, so
  // injecting has to come first.
  co_await eng::WaitUntil([] { return CoUtils::DurationOf("localanestheticDownTorso") > 50; });
  thoughtUi = Locale::GetOther("cargosurgery2");
  canStartSurgery = true;
  auto cargoGame = []() -> CargoMinigame* {
    MinigameBase* host = MinigameBase::main;
    // Yields null when no minigame is open or when the open one is of another kind.
    return host && host->currentMinigame ? dynamic_cast<CargoMinigame*>(host->currentMinigame.get()) : nullptr;
  };
  co_await eng::WaitUntil([&] { return cargoGame() != nullptr; });
  thoughtUi = Locale::GetOther("cargosurgery3");
  CargoMinigame* watched = cargoGame();
  auto hasCargo = [] {
    Body* b = PlayerBody();
    return b && b->hasCargo;
  };
  // The pointer comparison comes first, so stage is read only while the watched game is still the
  // current one. Losing the cargo ends the wait by itself, whatever the game's state.
  co_await eng::WaitUntil([&] { return (cargoGame() == watched && watched->stage >= 1) || !hasCargo(); });
  thoughtUi = Locale::GetOther("cargosurgery4");
  co_await eng::WaitUntil([&] { return !hasCargo(); });
  thoughtUi = Locale::GetOther("cargosurgery5");
  if (removedHeart) removedHeart->SetActive(true);
  // The door is released only after the minigame has closed, not at the moment the cargo comes
  // out.
  co_await eng::WaitUntil([] { return !(MinigameBase::main && MinigameBase::main->running()); });
  thoughtUi = Locale::GetOther("cargosurgery6");
  if (surgeryDoor) surgeryDoor->forceDisable = false;
  if (MusicManager* music = MusicManager::main) music->PlaySong(std::string("Sounds/music/endlab2"));
  if (surgicalDevice)
    if (auto* use = surgicalDevice->GetComponent<UsableObject>()) eng::Engine::Destroy(use);
  // Stopping the countdown here keeps it from running out and sending the guards after a finished
  // surgery.
  doTimer = false;
  co_await eng::WaitUntil([this] { return BodyPos().x > At({kWalkX, 0}).x; });
  thoughtUi.clear();
  if (Body* b = PlayerBody()) b->forceWalk = true;
  co_await eng::WaitUntil([this] { return BodyPos().x > At({kDoorX, 0}).x; });
  if (Body* b = PlayerBody()) {
    // The forced walk set at the previous mark is lifted before the body is thrown down.
    b->forceWalk = false;
    b->Ragdoll();
    b->shock = 50;
    b->Scream();
  }
  KnockOutExitDoor();
  Sound::Play("robothit", BodyPos(), false, true);
  // Outside means both above the height mark and left of the side mark; either alone does not end
  // the run.
  co_await eng::WaitUntil([this] {
    const eng::Vector2 p = BodyPos();
    return p.y > At({0, kOutY}).y && p.x < At({kOutMaxX, 0}).x;
  });
  Fade();
  co_await eng::WaitUntil(FadeDone);
  if (Body* b = PlayerBody()) b->forceNoMovement = true;
  if (WorldGeneration* w = WorldGeneration::world) StartEnding(w->EscapeEnding());
}

void EndLabScript::KnockOutExitDoor() {
  // The flag lets the door be thrown only once.
  if (!exitDoor || !doorJointIntact) return;
  doorJointIntact = false;
  // It tumbles on the blocks only: wherever it comes to rest, even upright in the
  // doorway, the body walks past it instead of being walled in.
  const int layer = eng::LayerMask::NameToLayer(kFallenDoorLayer);
  // If the layer name is unknown the door keeps its own layer and is still thrown.
  if (layer >= 0) {
    const uint32_t ground = GroundMask();
    // The mask belongs to the layer and not to this door, so it is written only when it differs.
    if (eng::Physics2D::GetLayerCollisionMask(layer) != ground) eng::Physics2D::SetLayerCollisionMask(layer, ground);
    exitDoor->SetLayer(layer);
  }
  if (auto* rb = exitDoor->GetComponent<eng::Rigidbody2D>()) {
    // Made dynamic before the speeds are set, because a static body does not take on motion.
    rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
    rb->SetVelocity({6, 2});
    rb->SetAngularVelocity(-120);
  }
}

void EndLabScript::SetLightsColor(eng::Color c) {
  if (lights.empty()) return;
  // Paints four lamps a call and moves on, so a colour sweeps through the lab. With ten lamps
  // three calls cover 0 to 3, 4 to 7 and 8 to 9, and the fourth starts over.
  for (int i = lightIndex; i < lightIndex + 4; ++i)
    if (i < static_cast<int>(lights.size()) && lights[static_cast<size_t>(i)]) lights[static_cast<size_t>(i)]->color = c;
  lightIndex += 4;
  if (lightIndex >= static_cast<int>(lights.size())) lightIndex = 0;
}

// Raises low values and leaves higher ones alone: hunger of 35 becomes 60, while 80 stays. Update
// calls it every frame, on both paths.
void EndLabScript::ForceBaseStats() {
  Body* b = PlayerBody();
  if (!b) return;
  b->thirst = std::max(b->thirst, 60.0f);
  b->hunger = std::max(b->hunger, 60.0f);
  b->energy = std::max(b->energy, 90.0f);
  b->happiness = std::max(b->happiness, -50.0f);
  b->brainHealth = std::max(b->brainHealth, 20.0f);
}

void EndLabScript::Update() {
  const float dt = eng::Time::deltaTime();
  if (announcer) announcerUi = announcer->visibleText();
  thoughtColor = {1, 0, 0, eng::Random::Range(0.1f, 0.4f)};
  Body* b = PlayerBody();
  if (doingEscape) {
    if (b) {
      b->focusedLevel = 100;
      b->horrifiedLevel = 40;
      b->adrenaline = std::max(b->adrenaline, 60.0f);
    }
    timeSinceEscape += dt;
    // The lamps keep their colour for the first 2 seconds, go black until 6.25, then pulse red
    // while the turret is switched on.
    if (timeSinceEscape > 2 && timeSinceEscape < 6.25f) {
      SetLightsColor({0, 0, 0, 1});
    } else if (timeSinceEscape >= 6.25f) {
      // A triangle wave with a period of about 3 seconds. At time 2 the remainder 1.32 folds to
      // 0.68, which gives red of about 0.45 between the limits 1 and 0.196.
      float t = std::fmod(eng::Time::time() * 0.66f, 2.0f);
      if (t > 1) t = 2 - t;
      SetLightsColor({1 + (50.0f / 255 - 1) * t, 0, 0, 1});
      if (turret && !turret->activeSelf()) turret->SetActive(true);
    }
  } else if (scientist && scientistSprites.size() >= 4) {
    const int k = static_cast<int>(std::floor(eng::Time::time() * 1.5f));
    // Each pose owns two neighbouring sprites: pose 1 uses 2 and 3, swapping every two thirds of a
    // second. That is why four sprites are required.
    scientist->sprite = scientistSprites[static_cast<size_t>(scientistAnimType * 2 + (k % 2 != 0 ? 1 : 0))];
  }
  ForceBaseStats();
  // The running script is stopped before its death ending starts, so the two do not compete for
  // the player. The cutscene flag keeps this from firing again on the next frame.
  if (b && b->brainDying() && !CutsceneActive()) {
    WorldGeneration* w = WorldGeneration::world;
    if (doingEscape) {
      if (escapeCoroutine) StopRoutine(escapeCoroutine);
      escapeCoroutine = {};
      thoughtUi.clear();
      doTimer = false;
      if (w) StartEnding(w->BiopodEndingAlt2());
    } else {
      if (scientistCoroutine) StopRoutine(scientistCoroutine);
      scientistCoroutine = {};
      if (w) StartEnding(w->BiopodEndingAlt());
    }
    if (w) w->cutsceneActive = true;  // the ending marks it too; this fires once
  }
  timerShown = doTimer;
  if (doTimer) {
    timeLeft -= dt;
    // Running out clamps the time to zero and clears the flag, so the guards are ordered once.
    if (timeLeft < 0) {
      timeLeft = 0;
      doTimer = false;
      timerShown = false;
      if (endGuardSpawner) {
        endGuardSpawner->guardsToSpawn = 5;
        endGuardSpawner->openProgress = 5;
      }
    }
    timerColor = {1, 0, 0, timerTransparency.Evaluate(timeLeft) * eng::Random::Range(0.3f, 0.5f)};
    // Rounded down, so 59.9 seconds left reads 59.
    timerUi = std::to_string(static_cast<int>(std::floor(timeLeft)));
  }
}

namespace {
constexpr float kThoughtRaise = 290;  // the surgery's instruction line's top above the bottom, in 1080ths
}  // namespace

void EndLabScript::OnGUI() {
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 size = gui ? gui->screenSize() : eng::Vector2{1920, 1080};
  // Heights are laid out for 1080 rows and scaled: on a 720 row screen the factor is two thirds.
  // Most widths follow the screen's width instead.
  const float u = size.y / 1080;
  eng::GUI::SetDepth(-1000);
  if (!announcerUi.empty()) {
    eng::GUI::SetContentColor({0.75f, 0.9f, 1, 1});
    eng::GUI::Label({size.x * 0.2f, 40 * u, size.x * 0.6f, 60 * u}, announcerUi);
  }
  if (!thoughtUi.empty()) {
    // The flicker of 0.1 to 0.4 becomes 0.22 to 0.88, and the floor of 0.75 keeps the text
    // readable in its low part.
    eng::GUI::SetContentColor({1, 0.15f, 0.15f, std::max(0.75f, thoughtColor.a * 2.2f)});
    // Above the HUD's hand lines and gun panel at the bottom left, which it ran into.
    eng::GUI::Label({size.x * 0.2f, size.y - kThoughtRaise * u, size.x * 0.6f, 60 * u}, thoughtUi);
  }
  if (timerShown) {
    // In the last ten seconds this flickers between 0.6 and 1. At 60 seconds left it would fall to
    // 0.27, so the floor of 0.35 holds it up.
    eng::GUI::SetContentColor({1, 0, 0, std::max(0.35f, timerColor.a * 2)});
    eng::GUI::Label({size.x * 0.5f - 60 * u, 110 * u, 120 * u, 80 * u}, timerUi);
  }
  // Restored so that labels drawn afterwards are not tinted red.
  eng::GUI::SetContentColor(eng::Color::white());
}
