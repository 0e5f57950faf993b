// The drug and medical liquids: their drink effects, every limb effect
// (applied or injected) and the stimulants' per-second steps. x is always the
// dose over the row's unit; m is x clamped to 0..1.
#include "body/Antidepressants.h"
#include "body/BodyServices.h"
#include "body/MindwipeScript.h"
#include "body/SleepingPills.h"
#include "engine/physics/Rigidbody2D.h"
#include "substances/LiquidEffectKit.h"
#include "substances/Painkillers.h"

namespace liquid_effects {
namespace {

// The opiates below all add to the one opiateAmount on this component, so doses of different drugs
// pile up together.
Painkillers* GetOrAddOpiates(Body* b) {
  auto* p = b->GetComponent<Painkillers>();
  return p ? p : b->gameObject()->AddComponent<Painkillers>();
}

// Added at most once; a further dose changes nothing while the component is there.
void AddMindwipe(Body* b) {
  if (!b->GetComponent<MindwipeScript>()) b->gameObject()->AddComponent<MindwipeScript>();
}

void Shake(Body* b, float amount) { b->miscShakeIntensity += amount; }
void ReverseControls(Body* b) { b->StartRoutine(b->BrainControlReverse()); }

// Bleeding shrinks by a share each step, so it fades without going below zero: after 20 steps
// about 36% of the internal bleeding and 44% of each limb's is left, if nothing adds to it.
void ProcoagulantStep(Body* b) {
  b->bloodViscosity += 1.75f;
  b->internalBleeding *= 0.95f;
  b->strokeAmount -= 10;
  for (Limb* l : b->limbs)
    if (l) l->bleedAmount *= 0.96f;
}

void EpinephrineStep(Body* b) {
  // Set, not added, so repeated steps hold adrenaline at 100.
  b->adrenaline = 100;
  if (b->alive() && b->inCardiacArrest() && Chance(0.05f)) {
    b->heartRate = 200;
    b->fibrillationProgress = 50;
    body_services::Achievement("DEADMANWALKING");
  }
  // Injection runs 6 seconds per ml, so a single dose passes 240 above 40 ml; a drink runs 1
  // second per ml and needs more than 240 ml.
  if (CoUtils::DurationOf("epinephrine") > 240) b->TryStartFibrillation(true);
}

void OxylineStep(Body* b) {
  b->respiratoryRate += 2.5f;
  b->stamina += 2.5f;
  b->fibrillationProgress -= 1.2f;
  b->bloodOxygen += 1.666f;
  b->bloodVolume += 0.1f;
}

void ChloroformStep(Body* b) { b->consciousness = std::max(0.0f, b->consciousness - 8); }

// Drinking and injecting both come here and share one timer name. 10 ml lasts 18 seconds, and 13
// steps are enough to bring consciousness from 100 to 0 if nothing restores it.
void Chloroform(float ml, Body* b) { TimedOnBody("chloroform", b, ChloroformStep, 1.8f * ml); }

// The id goes in as it is, without LimbTimer, because the step functions ask CoUtils for the
// duration under the same plain name.
void Stimulant(const char* id, Limb* l, void (*step)(Limb*), float seconds) {
  TimedOnLimb(id, l, step, seconds);
}

// The salves swallowed: a little sickness and, the more, the likelier vomiting.
void SwallowedSalve(float ml, Body* b) {
  b->sicknessAmount += 0.1f * ml;
  // 40 ml gives a chance of 0.5, and 80 ml reaches 1.
  if (Chance(ml / 80)) Vomit(b);
}

void Keratin(Body* b, float gain, float x) {
  // Past 3600 a dose sickens and gives a tenth of its gain. With 50 ml drinks from 0 and no time
  // passing, the time goes 1200, 2400, 3600, 4800, since 3600 itself is not over the limit; the
  // fifth drink adds just 120 and 10 sickness.
  if (b->clawRegrowTime > 3600) {
    b->sicknessAmount += 10 * x;
    gain *= 0.1f;
  }
  b->clawRegrowTime += gain;
}

void LocalAnesthetic(float ml, Limb* l) {
  // One timer per limb, so numbing an arm leaves a leg's timer alone. The lambda keeps its own
  // copy of the id because it runs long after this function has returned.
  const std::string id = LimbTimer("localanesthetic", l);
  TimedOnLimb(id, l, [id](Limb* t) {
    t->pain = 0;
    // The limb has no strength until the last steps, which put forceMult back to 1; without them
    // it would stay at 0 when the timer ends.
    t->forceMult = CoUtils::DurationOf(id) > 2 ? 0.0f : 1.0f;
  }, 6 * ml);
}

}  // namespace

// Fills the two tables by liquid name: d for drinking, h for a dose given to a limb. A liquid may
// have an entry in just one, as painkillers and saline do, and assigning a name again replaces its
// effect.
void AddDrugs(DrinkMap& d, LimbMap& h) {
  // Opiates and antagonists.
  d["morphine"] = [](float ml, Body* b) { GetOrAddOpiates(b)->opiateAmount += 0.4f * ml; };
  // A limb dose is stronger than a drunk one: 10 ml of morphine adds 9 here and 4 when swallowed.
  h["morphine"] = [](float ml, Limb* l) { GetOrAddOpiates(l->body)->opiateAmount += 0.9f * ml; };
  d["opium"] = [](float ml, Body* b) { GetOrAddOpiates(b)->opiateAmount += 0.2f * ml; };
  h["opium"] = [](float ml, Limb* l) { GetOrAddOpiates(l->body)->opiateAmount += 0.4f * ml; };
  d["painkillers"] = [](float ml, Body* b) { GetOrAddOpiates(b)->opiateAmount += 1.4f * ml; };
  d["heroin"] = [](float ml, Body* b) {
    GetOrAddOpiates(b)->opiateAmount += 0.6f * ml;
    b->sicknessAmount += 0.25f * ml;
  };
  h["heroin"] = [](float ml, Limb* l) {
    GetOrAddOpiates(l->body)->opiateAmount += 1.3f * ml;
    l->body->sicknessAmount += 0.5f * ml;
  };
  // 1 ml drunk equals 100 ml of drunk morphine.
  d["fentanyl"] = [](float ml, Body* b) { GetOrAddOpiates(b)->opiateAmount += 40 * ml; };
  h["fentanyl"] = [](float ml, Limb* l) { GetOrAddOpiates(l->body)->opiateAmount += 42 * ml; };
  d["naloxone"] = [](float, Body*) {};
  h["naloxone"] = [](float ml, Limb* l) {
    // The component is looked up, not added, so a dose given before any opiate leaves nothing
    // behind to block a later one.
    if (auto* p = l->body->GetComponent<Painkillers>()) p->antagonistAmount += 0.5f * ml;
  };
  d["naltrexone"] = [](float ml, Body* b) {
    const float x = ml / 20;
    TimedOnBody("naltrexone", b, [](Body* t) { t->sicknessAmount -= 1; }, 25 * x);
    if (Chance(0.15f * x)) Vomit(b);
    b->happiness -= 2 * x;
    // The sickness timer, vomiting and mood apply to anyone; the antagonist and the tolerance loss
    // need an opiate component. 10 ml is x = 0.5: 12.5 seconds of relief and 7.5 antagonist.
    if (auto* p = b->GetComponent<Painkillers>()) {
      p->antagonistAmount += 15 * x;
      p->opiateTolerance -= 15 * x;
    }
  };

  // Timed drugs.
  d["biochem"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->sicknessAmount += 40 * x;
    b->happiness -= 10 * x;
    Say(b, Remark::Bad);
    // The dose sets the strength of each step, not the length, which is fixed at 10 seconds. 50 ml
    // adds 2.5 pain to head and upper torso per step.
    TimedOnBody("biochem", b, [x](Body* t) {
      if (Limb* hd = Head(t)) {
        hd->pain += 5 * x;
        hd->muscleHealth -= 2.5f * x;
      }
      if (Limb* u = UpTorso(t)) {
        u->pain += 5 * x;
        u->muscleHealth -= 3 * x;
      }
    }, 10);
    if (Limb* hd = Head(b)) hd->SetDisinfect(Clamp01(x) * 200);
  };
  h["biochem"] = [](float ml, Limb* l) {
    const float x = ml / 100;
    l->SetDisinfect(30 * x);
    l->body->sicknessAmount += 100 * x;
    // Injected, it strikes the whole body at once: 50 ml costs each limb 5 muscle health and adds
    // 20 pain.
    for (Limb* o : l->body->limbs)
      if (o) {
        o->muscleHealth -= 10 * x;
        o->pain += 40 * x;
      }
  };
  d["chloroform"] = Chloroform;
  h["chloroform"] = [](float ml, Limb* l) { Chloroform(ml, l->body); };
  d["highgradestimulant"] = [](float ml, Body* b) {
    // The step uses the limb only to reach its body, so the head merely carries the timer; without
    // a head the drink does nothing. The overdose limit of 320 seconds is passed above 160 ml
    // drunk, or about 133 ml injected.
    if (Limb* hd = Head(b)) Stimulant("highgradestimulant", hd, Liquids::HighGradeStimulantStep, 2 * ml);
  };
  h["highgradestimulant"] = [](float ml, Limb* l) {
    Stimulant("highgradestimulant", l, Liquids::HighGradeStimulantStep, 2.4f * ml);
  };
  // Swallowed, this grade starts no timer and gives none of the stimulation, only sickness and
  // lower mood.
  d["midgradestimulant"] = [](float ml, Body* b) {
    const float x = ml / 100;
    b->happiness -= 2 * x;
    b->sicknessAmount += 10 * x;
    Say(b, Remark::Bad);
  };
  h["midgradestimulant"] = [](float ml, Limb* l) {
    Stimulant("midgradestimulant", l, Liquids::MidGradeStimulantStep, 3.6f * ml);
  };
  d["lowgradestimulant"] = [](float ml, Body* b) {
    // A single drink passes the crash limit of 50 seconds above 20 ml and the overdose limit of
    // 160 above 64 ml.
    if (Limb* u = UpTorso(b)) Stimulant("lowgradestimulant", u, Liquids::LowGradeStimulantStep, 2.5f * ml);
    b->happiness -= 0.6f * (ml / 40);
    Say(b, Remark::Mediocre);
  };
  h["lowgradestimulant"] = [](float ml, Limb* l) {
    Stimulant("lowgradestimulant", l, Liquids::LowGradeStimulantStep, 3.25f * ml);
  };
  h["reliefcream"] = [](float ml, Limb* l) {
    const float x = ml / 10;
    l->skinHealAmount += 3 * x;
    // Each step removes 13.5% of the pain that is left. 10 ml runs 15 seconds and leaves about 11%
    // of it, if nothing new hurts the limb.
    TimedOnLimb(LimbTimer("reliefcream", l), l, [](Limb* t) { t->pain -= 0.135f * t->pain; }, 1.5f * ml);
    l->SetDisinfect(Clamp01(x) * 300);
    PlayAt("cream", l->body);
  };
  h["localanesthetic"] = LocalAnesthetic;
  d["braingrow"] = [](float ml, Body* b) {
    const float t = ml / 20;
    // The length is fixed at 100 seconds and t scales the gain, so 20 ml restores about 10 brain
    // health in all. A body that dies meanwhile gets nothing from the remaining steps.
    TimedOnBody("braingrow", b, [t](Body* s) {
      if (!s->alive()) return;
      s->brainHealth += 0.1f * t;
      s->strokeAmount -= 1.5f;
    }, 100);
    b->sicknessAmount += 20 * t;
    Say(b, Remark::Bad);
    PlayAt("pills", b);
    // Must be tested before brainGrowSickness is set below, or the first small dose would already
    // count as a repeat. More than 40 ml, or a dose while the sickness from an earlier one lasts,
    // knocks the body down and adds the mindwipe.
    if (ml > 40 || b->brainGrowSickness > 0) {
      b->shock = 10 * t;
      b->Ragdoll();
      AddMindwipe(b);
    }
    b->brainGrowSickness = 1200 * t;
    if (Chance(0.5f * t)) Vomit(b);
  };
  d["antirad"] = [](float ml, Body* b) {
    TimedOnBody("antirad", b, [](Body* t) {
      t->radiationSickness -= 0.2f;
      // The harm comes first and wears off: 50 ml starts at 225 seconds, so about the first 45
      // cause sickness and pain, and the remaining 180 only lower the radiation. Up to 40 ml in a
      // single dose does no such harm.
      if (CoUtils::DurationOf("antirad") > 180) {
        t->sicknessAmount += 0.6f;
        if (Limb* u = UpTorso(t)) u->pain += 1.5f;
        t->overdoseIndex = 3;
      }
    }, 4.5f * ml);
    PlayAt("pills", b);
  };
  d["procoagulant"] = [](float ml, Body* b) {
    const float x = ml / 33.34f;
    TimedOnBody("procoagulant", b, ProcoagulantStep, 12 * x);
    b->happiness -= 2 * x;
  };
  h["procoagulant"] = [](float ml, Limb* l) {
    // Same timer name as the drink; a full 33.34 ml runs 20 seconds here and 12 when drunk.
    TimedOnBody("procoagulant", l->body, ProcoagulantStep, 20 * (ml / 33.34f));
  };
  d["epinephrine"] = [](float ml, Body* b) { TimedOnBody("epinephrine", b, EpinephrineStep, ml); };
  h["epinephrine"] = [](float ml, Limb* l) { TimedOnBody("epinephrine", l->body, EpinephrineStep, 6 * ml); };
  h["oxyline"] = [](float ml, Limb* l) { TimedOnBody("oxyline", l->body, OxylineStep, 2 * ml); };
  d["oxyline"] = [](float ml, Body* b) {
    // A name of its own keeps this harmful step apart from the injection's helpful one.
    TimedOnBody("oxylinedrink", b, [](Body* t) {
      if (Limb* u = UpTorso(t)) {
        u->pain += 8;
        u->muscleHealth -= 2.5f;
      }
      t->shock += 28;
      if (t->standing) return;
      // Only a body that is not standing is thrown about: each limb with a rigidbody gets a random
      // push of up to 3.5 added to its velocity.
      for (Limb* l : t->limbs)
        if (l && l->rb) l->rb->SetVelocity(l->rb->velocity() + eng::Random::insideUnitCircle() * 3.5f);
    }, 10 * (ml / 30));
  };
  h["amiodarone"] = [](float ml, Limb* l) {
    TimedOnBody("amiodarone", l->body, [](Body* t) {
      // The test leaves a value already below 0 as it is; max alone would raise it to 0.
      if (t->fibrillationProgress > 0) t->fibrillationProgress = std::max(0.0f, t->fibrillationProgress - 2);
      // The cost to the trunk and head grows with the dose: 10 ml runs 30 seconds and takes 7.5
      // muscle health from each of the three.
      for (Limb* m : {Head(t), UpTorso(t), DownTorso(t)})
        if (m) m->muscleHealth -= 0.25f;
    }, 3 * ml);
  };

  // Other drug drinks.
  d["mindwipe"] = [](float, Body* b) { AddMindwipe(b); };
  d["antidepressants"] = [](float ml, Body* b) {
    const float x = ml / 20;
    auto* a = b->GetComponent<Antidepressants>();
    if (!a) a = b->gameObject()->AddComponent<Antidepressants>();
    a->TakeDose(100 * x);
    b->happiness += x;
    PlayAt("pills", b);
  };
  d["sleepingpills"] = [](float ml, Body* b) {
    auto* s = b->GetComponent<SleepingPills>();
    if (!s) s = b->gameObject()->AddComponent<SleepingPills>();
    s->amount += 60 * ml;
    PlayAt("pills", b);
  };
  d["antibiotics"] = [](float ml, Body* b) {
    const float x = ml / 10;
    b->happiness -= 0.5f * x;
    b->septicShock -= 2.5f * x;
    b->antibioticImmunityTime += 250 * x;
    PlayAt("pills", b);
  };
  d["antiserum"] = [](float ml, Body* b) {
    const float x = ml / 50;
    b->antibioticImmunityTime += 50 * x;
    b->sicknessAmount += 15 * x;
  };
  d["antivenom"] = [](float ml, Body* b) { b->sicknessAmount += 0.24f * ml; };
  // Gain and sickness dose are passed apart because the injection raises the gain to 1400 per 50
  // ml while the sickness stays the same.
  d["keratinbooster"] = [](float ml, Body* b) { Keratin(b, 1200 * (ml / 50), ml / 50); };
  d["amiodarone"] = [](float ml, Body* b) { b->sicknessAmount += 0.1f * ml; };
  d["sodiumnitroprusside"] = [](float ml, Body* b) { b->sicknessAmount += 0.05f * ml; };
  d["vasopressin"] = [](float ml, Body* b) { b->bloodPressureChangeFromMedicine -= 0.5f * ml; };
  d["streptokinase"] = [](float ml, Body* b) {
    const float x = ml / 33.334f;
    b->bloodViscosity -= 25 * x;
    b->sicknessAmount += 10 * x;
    PlayAt("drink", b);
  };
  d["reliefcream"] = SwallowedSalve;
  d["localanesthetic"] = SwallowedSalve;
  d["woundglue"] = [](float ml, Body* b) {
    SwallowedSalve(ml, b);
    Say(b, Remark::Bad);
  };
  d["ceftriaxone"] = [](float, Body*) {};

  // Injections without a timer.
  h["ceftriaxone"] = [](float ml, Limb* l) {
    const float x = ml / 100;
    l->body->antibioticImmunityTime += 1125 * x;
    l->pain += 80 * x;
  };
  h["antivenom"] = [](float ml, Limb* l) { l->body->venomTotal -= 1.2f * ml; };
  h["antiserum"] = [](float ml, Limb* l) {
    // x drives the amounts that pile up, m the disinfection, which stops growing at 50 ml. 100 ml
    // takes 20 septic shock, yet disinfects this limb with 180 and its neighbours with 150, as 50
    // ml does.
    const float x = ml / 50, m = Clamp01(x);
    Body* b = l->body;
    b->septicShock -= 10 * x;
    b->bloodVolume += 3 * x;
    b->antibioticImmunityTime += 300 * x;
    l->SetDisinfect(180 * m);
    for (Limb* c : l->connectedLimbs)
      if (c) c->SetDisinfect(150 * m);
  };
  h["keratinbooster"] = [](float ml, Limb* l) { Keratin(l->body, 1400 * (ml / 50), ml / 50); };
  h["sodiumnitroprusside"] = [](float ml, Limb* l) { l->body->bloodPressureChangeFromMedicine += 120 * (ml / 20); };
  h["vasopressin"] = [](float ml, Limb* l) { l->body->bloodPressureChangeFromMedicine -= 120 * (ml / 20); };
  h["streptokinase"] = [](float ml, Limb* l) {
    const float x = ml / 33.334f;
    l->body->bloodViscosity -= 50 * x;
    l->body->sicknessAmount += 5 * x;
    PlayAt("syringe", l->body);
  };
  h["saline"] = [](float ml, Limb* l) {
    const float x = ml / 750;
    l->body->bloodVolume += 40 * x;
    l->body->bloodViscosity -= 50 * x;
    l->body->thirst += 70 * x;
  };
  h["ringersolution"] = [](float ml, Limb* l) {
    const float x = ml / 700;
    l->body->bloodVolume += 35 * x;
    l->body->bloodViscosity -= 40 * x;
    l->body->thirst += 60 * x;
  };
  h["blood"] = [](float ml, Limb* l) { l->body->bloodVolume += 30 * (ml / 750); };
  h["redblood"] = [](float ml, Limb* l) {
    const float x = ml / 750;
    l->body->bloodVolume += 30 * x;
    l->body->sicknessAmount += 50 * x;
    l->body->septicShock += 40 * x;
    l->muscleHealth -= 30 * x;
  };
  h["alienblood"] = [](float ml, Limb* l) {
    const float x = ml / 750;
    l->body->bloodVolume += 26 * x;
    l->body->septicShock += 10 * x;
    l->body->sicknessAmount += 20 * x;
  };

  // Applied to a limb.
  h["alcohol"] = [](float ml, Limb* l) {
    const float x = ml / 100;
    l->pain += 10 * x;
    // Pain keeps rising with the dose, but disinfection stops at 350 from 100 ml on.
    l->SetDisinfect(350 * Clamp01(x));
  };
  h["bleach"] = [](float ml, Limb* l) {
    const float x = ml / 100;
    l->muscleHealth -= 15 * x;
    l->skinHealAmount -= 20 * x;
    l->infectionAmount -= 5 * x;
    l->pain += 25 * x;
    l->SetDisinfect(400 * Clamp01(x));
  };
  h["disinfectant"] = [](float ml, Limb* l) {
    const float x = ml / 10;
    l->pain += 10 * Clamp01(x);
    // Pain and disinfection both level off at 10 ml, so pouring on more changes neither.
    l->SetDisinfect(std::min(240 * x, 240.0f));
  };
  h["soap"] = [](float ml, Limb* l) {
    const float x = ml / 100;
    l->SetDisinfect(30 * Clamp01(x));
    l->body->dirtyness -= 25 * x;
  };
  h["woundglue"] = [](float ml, Limb* l) {
    const float x = ml / 20, m = Clamp01(x);
    PlayAt("cream", l->body);
    l->muscleHealth += 5 * x;
    l->infectionAmount -= 5 * x;
    l->bandageSlowAmount += 30 * x;
    l->skinHealAmount += 10 * x;
    l->SetDisinfect(300 * m);
    l->pain *= 0.9f * m;
    l->body->bloodViscosity += 15 * m;
    l->body->sicknessAmount += 2.5f * x;
  };
}

}  // namespace liquid_effects

// The stimulants' steps, once a second while their timers run.

void Liquids::HighGradeStimulantStep(Limb* limb) {
  using namespace liquid_effects;
  Body* b = limb ? limb->body : nullptr;
  if (!b) return;
  const float a = CoUtils::DurationOf("highgradestimulant");
  b->stamina += 3;
  b->consciousness += 3.5f;
  b->adrenaline += 25;
  if (Chance(0.1f)) Shake(b, 3);
  // Tested before adding, so the value can end a little over the limit: from 0 it climbs by 0.05
  // to about 0.35 in seven steps.
  if (b->stimulantMultiplier < 0.32f) b->stimulantMultiplier += 0.05f;
  if (a > 320) {
    if (Chance(0.18f)) Shake(b, 3);
    if (Chance(0.06f)) b->Ragdoll();
    if (Chance(0.05f)) b->consciousness -= 50;
    if (Chance(0.05f)) b->temperature -= 1;
    if (Chance(0.03f)) ReverseControls(b);
    // This outweighs the 0.05 gained above, so during an overdose the multiplier sinks to about
    // -0.5 and the stimulant works against the body.
    if (b->stimulantMultiplier > -0.5f) b->stimulantMultiplier -= 0.1f;
    b->overdoseIndex = 3;
  }
  // By the end the current duration is near 1 whatever the dose was, so the crash is judged by the
  // highest one. A peak of 100 costs 10 energy; a peak of 330 costs 40 and brings vomiting.
  const float peak = CoUtils::HighestDurationOf("highgradestimulant");
  if (a <= 1 && peak > 80) {
    b->energy -= 10;
    if (peak > 320) {
      b->energy -= 30;
      Vomit(b);
    }
  }
}

void Liquids::MidGradeStimulantStep(Limb* limb) {
  using namespace liquid_effects;
  Body* b = limb ? limb->body : nullptr;
  if (!b) return;
  const float a = CoUtils::DurationOf("midgradestimulant");
  b->consciousness += 2;
  b->stamina += 2;
  b->energy += 0.1f;
  b->sicknessAmount += 0.1f;
  b->internalBleeding += 0.06f;
  b->adrenaline += 7;
  if (Chance(0.1f)) Shake(b, 1.5f);
  if (b->stimulantMultiplier < 0.25f) b->stimulantMultiplier += 0.035f;
  if (a > 220) {
    if (Chance(0.18f)) Shake(b, 1.5f);
    if (Chance(0.1f)) b->stamina -= 35;
    if (Chance(0.06f)) b->Ragdoll();
    b->internalBleeding += 0.15f;
    b->brainHealth -= 0.05f;
    // The test stops the pain from building without end: this line cannot lift it to 64 or more.
    if (Limb* u = UpTorso(b); u && u->pain < 60) u->pain += 4;
    b->overdoseIndex = 3;
  }
  // A single injection passes 59 seconds above about 16.4 ml. The last 30 seconds may then cost
  // stamina, and the final step takes the energy.
  if (CoUtils::HighestDurationOf("midgradestimulant") > 59) {
    if (a < 30 && Chance(0.1f)) b->stamina -= 25;
    if (a <= 1) {
      b->energy -= 30;
      Vomit(b);
    }
  }
}

void Liquids::LowGradeStimulantStep(Limb* limb) {
  using namespace liquid_effects;
  Body* b = limb ? limb->body : nullptr;
  if (!b) return;
  const float a = CoUtils::DurationOf("lowgradestimulant");
  b->consciousness += 1;
  b->sicknessAmount += 0.18f;
  b->adrenaline += 20;
  b->stamina += 1.5f;
  b->energy += 0.025f;
  b->temperature += 0.03f;
  if (Chance(0.2f)) Shake(b, 1.5f);
  if (b->stimulantMultiplier < 0.175f) b->stimulantMultiplier += 0.035f;
  // These chances are rolled separately, so one step can bring several of the effects or none; the
  // temperature, brain and pain changes further down need no roll.
  if (a > 160) {
    if (Chance(0.2f)) Shake(b, 1.5f);
    if (Chance(0.1f)) b->stamina -= 25;
    if (Chance(0.04f)) b->energy -= 10;
    if (Chance(0.075f)) b->bloodOxygen -= 3;
    if (Chance(0.1f)) b->Ragdoll();
    if (Chance(0.06f)) b->consciousness = 0;
    if (Chance(0.035f)) Vomit(b);
    if (Chance(0.02f)) b->adrenaline = 0;
    if (Chance(0.03f)) ReverseControls(b);
    b->temperature += 0.04f;
    b->brainHealth -= 0.08f;
    if (Limb* u = UpTorso(b); u && u->pain < 60) u->pain += 4;
    if (Limb* hd = Head(b); hd && hd->pain < 60) hd->pain += 4;
    b->overdoseIndex = 3;
  }
  if (CoUtils::HighestDurationOf("lowgradestimulant") > 50) {
    // Consciousness fades out with the timer: at most 80 with 20 seconds left, 20 with 5. It has
    // to follow the gain at the top of the step, which would otherwise lift it over the cap.
    if (a < 25) b->consciousness = std::min(b->consciousness, 4 * a);
    if (a <= 1) {
      b->energy -= 50;
      b->consciousness = 0;
      Vomit(b);
    }
  }
}
