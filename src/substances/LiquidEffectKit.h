#pragma once
// What the liquids' drink and limb effects share: the body's limbs by number,
// remarks, vomiting, chances and the named timers they run.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/Vomiter.h"
#include "core/CoUtils.h"
#include "core/Sound.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "substances/Liquids.h"

namespace liquid_effects {

enum class Remark { None, Good, Mediocre, Bad };

inline Limb* Head(Body* b) { return b->limb(Body::LimbNum::Head); }
inline Limb* UpTorso(Body* b) { return b->limb(Body::LimbNum::UpTorso); }
inline Limb* DownTorso(Body* b) { return b->limb(Body::LimbNum::DownTorso); }

inline void Say(Body* b, Remark r) {
  if (!b->talker) return;
  switch (r) {
    case Remark::Good: b->talker->EatGood(); break;
    case Remark::Mediocre: b->talker->EatMediocre(); break;
    case Remark::Bad: b->talker->EatBad(); break;
    case Remark::None: break;
  }
}

inline void Vomit(Body* b) {
  if (b->vomiter) b->vomiter->Vomit();
}

// A uniform value in 0..1 below p.
inline bool Chance(float p) { return eng::Random::value() < p; }
inline float Rand(float a, float b) { return eng::Random::Range(a, b); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline eng::Vector2 PosOf(const eng::Component* c) {
  return c && c->gameObject() ? eng::Vector2(c->gameObject()->transform().position()) : eng::Vector2{};
}
inline void PlayAt(const char* clip, const Body* b) { Sound::Play(clip, PosOf(b)); }

inline std::string LimbTimer(const char* id, const Limb* l) {
  return std::string(id) + (l->gameObject() ? l->gameObject()->name() : l->fullName);
}

// A named timer acting on the body it captured; a repeat dose only adds time.
inline void TimedOnBody(const std::string& id, Body* b, std::function<void(Body*)> step, float seconds) {
  CoUtils::DoTimedOp(id, [h = eng::Handle<Body>(b), step = std::move(step)] {
    if (h) step(h.get());
  }, seconds);
}
inline void TimedOnLimb(const std::string& id, Limb* l, std::function<void(Limb*)> step, float seconds) {
  CoUtils::DoTimedOp(id, [h = eng::Handle<Limb>(l), step = std::move(step)] {
    if (h) step(h.get());
  }, seconds);
}

using DrinkMap = std::map<std::string, std::function<void(float, Body*)>>;
using LimbMap = std::map<std::string, std::function<void(float, Limb*)>>;

// The foods, drinks, world fluids and household liquids (drink effects only).
void AddFoodAndDrink(DrinkMap& drinks);
// The drugs and medical liquids: their drink effects and every limb effect.
void AddDrugs(DrinkMap& drinks, LimbMap& limbs);

}  // namespace liquid_effects
