/*
 * Runs a code lock: presses build up digits in current, and once it equals match the target's
 * health is set to 0 and the minigame ends. Update feeds CheckCasts either the hits under a queued
 * tap or, for an ordinary click, the hits the host found under the hand. CheckCasts appends one
 * digit and tests for the hidden sequence at once, so Update has to check that the minigame still
 * runs before it compares.
 */
#include "minigames/KeypadMinigame.h"

#include <algorithm>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/Sound.h"
#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiText.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "world/BuildingEntity.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

namespace {
void KeySound(const std::string& clip) { Sound::Play(clip, {0, 0}, true, false, nullptr, 1, 1, true); }
}  // namespace

KeypadMinigame::KeypadMinigame(BuildingEntity* build, std::string code) : toDestroy(build), match(std::move(code)) {}

std::string KeypadMinigame::GenerateCode() {
  // A digit stays within '0' to '9' only if Range leaves out its upper bound, so the length here
  // is 6 to 12.
  const int length = eng::Random::Range(6, 13);
  std::string code;
  for (int i = 0; i < length; ++i) code += char('0' + eng::Random::Range(0, 10));
  return code;
}

// For display only, 5803 becoming 5-8-0-3; match and current stay without dashes so that they can
// be compared.
std::string KeypadMinigame::AddDashes(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!out.empty()) out += '-';
    out += c;
  }
  return out;
}

void KeypadMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  clearButton = minigame_screens::ChildObject(screen, 2);
  matchText = minigame_screens::Child<eng::ui::Text>(minigame_screens::ChildObject(screen, 0), 0);
  inputText = minigame_screens::Child<eng::ui::Text>(minigame_screens::ChildObject(screen, 1), 0);
  // Children 3 to 12 are the ten digit keys; the digit a key types comes from its label, not from
  // its index.
  for (int i = 3; i <= 12; ++i)
    if (eng::GameObject* key = minigame_screens::ChildObject(screen, i)) inputButtons.push_back(key);
  current.clear();
  if (matchText) matchText->SetText(AddDashes(match));
}

void KeypadMinigame::PhysicsUpdate(float dt) {
  MinigameBase& g = game();
  g.handVelocity = g.handVelocity * 0.9f;
  // Runs after the host's own hand step and closes a sixth of the gap at a dt of 1/60, whatever
  // the body's strength or consciousness.
  g.handPos += (g.GetMousePos() - g.handPos) * std::clamp(10 * dt, 0.0f, 1.0f);
}

void KeypadMinigame::CheckCasts(const UiCasts& casts) {
  MinigameBase& g = game();
  for (const auto& c : casts) {
    if (!c.gameObject) continue;
    if (c.gameObject == clearButton) {
      KeySound("beep0");
      body_services::Haptic("KeypadPressClear");
      g.PlayKeypadPressFeedback(true);
      current.clear();
      continue;
    }
    for (eng::GameObject* key : inputButtons) {
      if (c.gameObject != key) continue;
      auto* label = minigame_screens::Child<eng::ui::Text>(key, 0);
      const std::string l = label ? std::string(label->text()) : std::string();
      KeySound("beep" + l);
      body_services::Haptic("KeypadPress");
      g.PlayKeypadPressFeedback(true);
      current += l;
      g.handVelocity = g.handVelocity * 0.3f;
      // Tested before Update cuts current to length, so after a full six digits ending in 580 a
      // further 3 still counts.
      CheckForHiddenCode();
      return;
    }
  }
}

bool KeypadMinigame::CheckForHiddenCode() {
  if (current.find(kHiddenCode) == std::string::npos) return false;
  MinigameBase& g = game();
  g.EndMinigame();
  Body* b = g.body();
  ExplosionParams p;
  if (b) {
    const eng::Vector3 at = b->transform().position();
    p.position = {at.x, at.y};
  }
  p.range = 3;
  p.velocity = 30;
  p.structuralDamage = 200;
  p.muscleDamage = {8, 10};
  p.skinDamage = {7, 10};
  p.skinDamageChance = 0.5f;
  p.bleedChance = 0.1f;
  p.bleedAmount = {0, 2};
  p.boneBreakChance = 0;
  p.dislocationChance = 0;
  p.disfigureChance = 0;
  p.shrapnelChance = 0;
  WorldGeneration::CreateExplosion(p);
  return true;
}

void KeypadMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  if (!toDestroy.get()) {
    g.EndMinigame();
    return;
  }
  eng::Vector2 tap;
  // The tap is used up here, and the click branch is skipped while a touch is active or has just
  // ended, so that one touch does not type twice.
  if (ZQMobileMinigameInput::TryPeekKeypadTap(tap) && ZQMobileMinigameInput::TryConsumeKeypadTap(tap)) {
    CheckCasts(UIUtil::GetEventSystemRaycastResults(tap));
  } else if (!ZQMobileMinigameInput::DirectActive && !ZQMobileMinigameInput::EndedThisFrame &&
             g.handStartedClicking) {
    CheckCasts(uiCasts);
  }
  if (!g.running() || g.currentMinigame.get() != this) return;  // the hidden code went off
  // Digits past the length are dropped, so a full but wrong entry stays as it is until the clear
  // key empties it.
  if (current.size() > match.size()) current.resize(match.size());
  if (current == match) {
    toDestroy->SetHealth(0);
    g.EndMinigame();
    return;
  }
  if (inputText) inputText->SetText(AddDashes(current));
}
