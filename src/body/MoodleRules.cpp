// The status icons' rule table: which icons a body shows, at which level, in row order.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/MoodleManager.h"
#include "body/SelfHarmer.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "substances/Painkillers.h"

namespace {
// Halves to even, as the level and number rules want.
int R(float x) { return int(std::nearbyint(x)); }

// Rounds before printing, with halves going to the even number under the default rounding mode:
// 14.5 gives "14" and 15.5 gives "16".
std::string Whole(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", std::nearbyint(v));
  return b;
}
// Hours without days, minutes without leading zero, seconds with two digits: 1:5:07.
std::string HourMinSec(float secs) {
  // Negative times count as zero and the fraction is cut off, so 59.9 shows as 0:0:59.
  const long t = long(std::max(0.0f, secs));
  char b[48];
  // Hours wrap at a full day: 90000 seconds are 25 hours and print as 1:0:00.
  std::snprintf(b, sizeof b, "%ld:%ld:%02ld", (t / 3600) % 24, (t / 60) % 60, t % 60);
  return b;
}
// Total hours (all digits), minutes and seconds with at least two digits: 01:05:07.
std::string TotalHourMinSec(float secs) {
  const long t = long(std::max(0.0f, secs));
  char b[48];
  // The hours are not wrapped here, so 90000 seconds print as 25:00:00.
  std::snprintf(b, sizeof b, "%02ld:%02ld:%02ld", t / 3600, (t / 60) % 60, t % 60);
  return b;
}

// Collects the entries of one BuildRow call. It holds references to that call's output vector and
// context, so it must not outlive them.
struct Row {
  std::vector<MoodleEntry>& out;
  const MoodleContext& ctx;
  bool side = false;
  // Appends an entry and returns it so that the caller can still set descKey or descValue. The
  // reference holds only until the next Add, because push_back may move the whole vector.
  MoodleEntry& Add(const std::string& icon, int level, const std::string& key, bool crit = false, bool chip = false) {
    MoodleEntry e;
    e.icon = icon;
    e.level = level;
    e.nameKey = key;
    e.critical = crit;
    e.chippedOnly = chip;
    e.side = side;
    out.push_back(e);
    return out.back();
  }
};
}  // namespace

// Tests the conditions in a fixed sequence, and the order of the Add calls is the order of the
// row. Within an else-if chain the most extreme tier comes first and the first match wins, so a
// chain adds at most one icon. Reordering the tests of a chain would let a mild tier hide a severe
// one.
std::vector<MoodleEntry> MoodleManager::BuildRow(const Body& b, const MoodleContext& ctx) {
  std::vector<MoodleEntry> out;
  // A dead body or a cutscene gives an empty row, not an error.
  if (!b.alive() || ctx.cutscene) return out;
  Row r{out, ctx};
  const bool arrest = b.inCardiacArrest();

  if (b.hasCargo) r.Add("cargo", 4, "cargo");
  {
    // A value of 55 passes the test for 30 and gets level 1, critical because it is above 50. The
    // two lower tiers are chip-only, while those above 65 show in every run.
    const float v = b.barotrauma;
    if (v > 100) r.Add("barotrauma", 3, "barotrauma4", true);
    else if (v > 65) r.Add("barotrauma", 2, "barotrauma3", true);
    else if (v > 30) r.Add("barotrauma", 1, "barotrauma2", v > 50, true);
    else if (v > 0) r.Add("barotrauma", 0, "barotrauma1", false, true);
  }
  // Being focused hides both horror icons. The description key is set through the reference Add
  // returns, replacing the default of nameKey plus "dsc".
  if (b.focusedLevel > 0) r.Add("focused", 8, "focused", true).descKey = ctx.biomeDepth == 11 ? "focuseddscalt" : "focuseddsc";
  else if (b.horrifiedLevel > 50) r.Add("horrified", 3, "horrified", true);
  else if (b.horrifiedLevel > 0) r.Add("impendingdoom", 1, "impendingdoom");
  // Plain heart icons for unchipped runs, which lose the chip-only arrythmia entries further down.
  // In cardiac arrest they give way to the arrest icon.
  if (ctx.unchipped && !arrest) {
    const float hr = b.heartRate;
    // The upper bounds are inclusive: 160 is still level 0, 200 is level 1 and 201 is level 2.
    if (hr > 110) r.Add("tachycardia", hr <= 160 ? 0 : hr <= 200 ? 1 : 2, "tachycardia");
    else if (hr < 60) r.Add("bradycardia", hr < 40 ? 1 : 0, "bradycardia");
    // A separate test, so this icon can join the one above: a rate of 250 gives tachycardia at
    // level 2 and palpitations.
    if (b.fibrillationProgress > 50 || hr > 240) r.Add("palpitations", 3, "palpitations");
  }
  if (b.lastStandTime > 0) r.Add("lastleg", 8, "laststand");
  {
    // Low values are the bad ones here, so the limits rise down the chain: 50 fails the test for
    // 30, passes the one for 60 and gets level 2.
    const float v = b.brainHealth;
    if (v < 30) r.Add("braindamage", 3, "braindamage4", true, true);
    else if (v < 60) r.Add("braindamage", 2, "braindamage3", false, true);
    else if (v < 80) r.Add("braindamage", 1, "braindamage2", false, true);
    else if (v < 95) r.Add("braindamage", 0, "braindamage1", false, true);
  }
  if (b.strokeAmount > 70) r.Add("stroke", 3, "stroke", true, true);
  // Arrest outranks any fibrillation progress and shows without a chip; the arrythmia tiers need
  // one. Progress of 60 gives level 2.
  if (arrest) r.Add("cardiacarrest", 3, "cardiacarrest", true);
  else if (b.fibrillationProgress > 75) r.Add("arrythmia", 3, "fibrillation3", true, true);
  else if (b.fibrillationProgress > 50) r.Add("arrythmia", 2, "fibrillation2", true, true);
  else if (b.fibrillationProgress > 15) r.Add("arrythmia", 1, "fibrillation1", false, true);
  // Blood pressure icons are left out during arrest.
  if (!arrest) {
    const float p = b.bloodPressure;
    // A pressure of 65 is level 2 and critical, because that tier turns critical below 70.
    if (p < 60) r.Add("hypotension", 3, "hypotension4", true, true);
    else if (p < 83) r.Add("hypotension", 2, "hypotension3", p < 70, true);
    else if (p < 96) r.Add("hypotension", 1, "hypotension2", false, true);
    else if (p < 110) r.Add("hypotension", 0, "hypotension1", false, true);
    // Starts a second chain on the same value. From 110 to 130, both included, neither chain adds
    // an icon.
    if (p > 180) r.Add("hypertension", 3, "hypertension4", true, true);
    else if (p > 162) r.Add("hypertension", 2, "hypertension3", false, true);
    else if (p > 145) r.Add("hypertension", 1, "hypertension2", false, true);
    else if (p > 130) r.Add("hypertension", 0, "hypertension1", false, true);
  }
  // The respiratory rate counts only while the body breathes; otherwise one critical icon takes
  // the place of both tiers.
  if (b.breathing) {
    if (b.respiratoryRate < 50) r.Add("hypoventilation", 1, "hypoventilation2");
    else if (b.respiratoryRate < 90) r.Add("hypoventilation", 0, "hypoventilation1");
  } else {
    r.Add("cantbreathe", 3, "cantbreathe", true);
  }
  // Either pointer may be null, so each use of head and chest below, including those after the
  // limb pass, checks it first.
  const Limb* head = b.limbs[size_t(Body::LimbNum::Head)];
  const Limb* chest = b.limbs[size_t(Body::LimbNum::UpTorso)];
  if (chest && chest->muscleHealth < 4) r.Add("thoraxdestroyed", 3, "thoraxdestroyed", true);
  // The level stays at 1 for any amount above 40; only the critical flag changes, above 70.
  if (b.hemothorax > 40) r.Add("hemothorax", 1, "hemothorax", b.hemothorax > 70, true);
  if (b.hasPulmonaryEmbolism) r.Add("pulmonaryembolism", 3, "pulmonaryembolism", true, true);
  {
    const float v = b.bloodOxygen;
    if (v < 45) r.Add("oxygen", 3, "oxygen4", false, true);
    else if (v < 60) r.Add("oxygen", 2, "oxygen3", false, true);
    else if (v < 75) r.Add("oxygen", 1, "oxygen2", false, true);
    else if (v < 90) r.Add("oxygen", 0, "oxygen1", false, true);
  }
  {
    const float v = b.radiationSickness;
    if (v > 80) r.Add("irradiated", 3, "irradiated4", true, true);
    else if (v > 50) r.Add("irradiated", 2, "irradiated3", true, true);
    else if (v > 30) r.Add("irradiated", 1, "irradiated2", false, true);
    else if (v > 10) r.Add("irradiated", 0, "irradiated1", false, true);
  }
  {
    const float v = b.averagePain;
    if (v > 80) r.Add("pain", 3, "pain4", true);
    else if (v > 55) r.Add("pain", 2, "pain3");
    else if (v > 30) r.Add("pain", 1, "pain2");
    else if (v > 10) r.Add("pain", 0, "pain1");
  }
  if (b.painShock > 0.3f) r.Add("shock", 3, "shock");
  // The component is looked up only when the body has a game object. Without the object or the
  // component, both overdose and withdrawal are skipped.
  if (const auto* pk = b.gameObject() ? b.GetComponent<Painkillers>() : nullptr) {
    const float v = pk->actualOpiateReception;
    if (v > 80) r.Add("overdose", 3, "overdose4", true, true);
    else if (v > 50) r.Add("overdose", 2, "overdose3", false, true);
    else if (v > 20) r.Add("overdose", 1, "overdose2", false, true);
    else if (v > 5) r.Add("overdose", 0, "overdose1", false, true);
    // The value is signed: positive means overdose, negative withdrawal, and -5 to 5 shows
    // neither. A value of -30 is below -25 but not below -34, so it gets level 2.
    if (v < -34) r.Add("withdrawal", 3, "withdrawal4", true, true);
    else if (v < -25) r.Add("withdrawal", 2, "withdrawal3", false, true);
    else if (v < -15) r.Add("withdrawal", 1, "withdrawal2", false, true);
    else if (v < -5) r.Add("withdrawal", 0, "withdrawal1", false, true);
  }
  if (b.onHardStimulants) r.Add("stimulants", 6, "stimulated", false, true);
  {
    const float c = b.consciousness;
    // A badly hurt head replaces the whole consciousness chain, the asleep icon included. The
    // entry is chip-only, so an unchipped run then shows nothing from this chain.
    if (head && head->muscleHealth < 14.4f) r.Add("concussion", 3, "concussion", true, true);
    else if (c <= 20) {
      // At 20 or less, the sleeping flag alone decides between rest and unconsciousness.
      if (b.sleeping) r.Add("asleep", 4, "asleep");
      else r.Add("unconscious", 3, "unconscious");
    } else if (c < 30) r.Add("confused", 3, "incapacitated");
    else if (c < 55) r.Add("confused", 2, "confused3");
    else if (c < 72) r.Add("confused", 1, "confused2");
    else if (c < 90) r.Add("confused", 0, "confused1");
  }
  if (b.overdoseIndex > 0) r.Add("drugoverdose", 3, "drugoverdose", true, true);
  // The level comes from a truncated division: 60 gives 59 / 25 = 2.36, so level 2, and critical
  // because it is above 50. Subtracting one keeps exactly 100 at level 3.
  if (b.internalBleeding > 5)
    r.Add("internalBleed", int((b.internalBleeding - 1) / 25), "internalBleed", b.internalBleeding > 50, true);
  {
    // Here the icon name changes with the tier as well as the level and the text key.
    const float v = b.totalBleedSpeed;
    if (v > 0.3f) r.Add("maxbleeding", 3, "bleeding4", true);
    else if (v > 0.15f) r.Add("heavybleeding", 2, "bleeding3", true);
    else if (v > 0.06f) r.Add("bleeding", 1, "bleeding2");
    else if (v > 0) r.Add("smallbleeding", 0, "bleeding1");
  }
  {
    const float v = b.stamina;
    // Remembers the entry of whichever tier matched, or null for none, so the number is filled in
    // once. It has to be used before the next Add.
    MoodleEntry* e = nullptr;
    if (v <= 15) e = &r.Add("exertion", 3, "exertion4", true);
    else if (v < 35) e = &r.Add("exertion", 2, "exertion3");
    else if (v < 50) e = &r.Add("exertion", 1, "exertion2");
    else if (v < 70) e = &r.Add("exertion", 0, "exertion1");
    if (e) e->descValue = Whole(v);
  }

  // One pass over the limbs serves the bone, joint, infection, prosthesis and amputation rows.
  bool anyDismembered = false, anyProsthesis = false, bent = false, loose = false, materialLoss = false,
       infectionShown = false;
  // These keep the worst value over the natural limbs; zero means that no limb contributed.
  float infection = 0, boneTimer = 0, dislocTimer = 0;
  for (int i = 0; i < Body::kLimbCount; ++i) {
    const Limb* l = b.limbs[size_t(i)];
    if (!l) continue;
    // The three cases exclude each other: a lost limb counts only towards amputation, and a
    // prosthesis never adds infection or healing time.
    if (l->dismembered) {
      anyDismembered = true;
    } else if (l->prostheticInfo.hasProsthetic) {
      anyProsthesis = true;
      if (l->dislocated) bent = true;
      // A broken prosthesis raises both the loose screws and the material loss icon, shrapnel
      // alone only the first.
      if (l->broken || l->hasShrapnel()) loose = true;
      if (l->broken) materialLoss = true;
    } else {
      infection = std::max(infection, l->infectionAmount);
      if (l->broken) boneTimer = std::max(boneTimer, l->boneHealTimer);
      if (l->dislocated) dislocTimer = std::max(dislocTimer, l->dislocationTimer);
      // The flag list is optional and may be shorter than the limb array, so pointer and size are
      // tested before the read.
      if (ctx.showInfection && size_t(i) < ctx.showInfection->size() && (*ctx.showInfection)[size_t(i)])
        infectionShown = true;
    }
  }
  // The level follows the longest remaining timer: 100 gives 3 and 10 rounds down to 0. A broken
  // limb whose timer is zero adds nothing here.
  if (boneTimer > 0) r.Add("brokenbone", R(0.03f * boneTimer), "brokenbone");
  if (dislocTimer > 0) r.Add("dislocation", R(0.03f * dislocTimer), "dislocation");
  // Shown in addition to the general bone icon, since a natural head also fed the maximum above.
  // The broken flag alone decides, so a zero timer still gives a level 0 icon.
  if (head && head->broken) r.Add("brokenneck", R(0.03f * head->boneHealTimer), "brokenneck", false, true);
  if (chest && chest->broken) r.Add("brokenribs", R(0.03f * chest->boneHealTimer), "brokenribs", false, true);
  if (head && head->dislocated) r.Add("dislocatedjaw", R(0.03f * head->dislocationTimer), "dislocatedjaw");
  if (chest && chest->dislocated)
    r.Add("dislocatedspine", R(0.03f * chest->dislocationTimer), "dislocatedspine", false, true);
  // The lowest tier also appears when a limb's infection is flagged as shown, even if the amount
  // is 25 or less.
  if (infection > 80) r.Add("infected", 3, "infected4");
  else if (infection > 60) r.Add("infected", 2, "infected3");
  else if (infection > 40) r.Add("infected", 1, "infected2");
  else if (infection > 25 || infectionShown) r.Add("infected", 0, "infected1", false, true);
  // This scale starts at level 1; there is no level 0 tier.
  if (b.septicShock > 80) r.Add("sepsis", 3, "sepsis3", true, true);
  else if (b.septicShock > 50) r.Add("sepsis", 2, "sepsis2", false, true);
  else if (b.septicShock > 10) r.Add("sepsis", 1, "sepsis1", false, true);
  {
    // Real and fake venom are added before the tiers: 20 and 10 make 30, which is level 1.
    const float v = b.venomCurrent + b.venomFake;
    if (v > 90) r.Add("venom", 3, "venom4", true);
    else if (v > 55) r.Add("venom", 2, "venom3");
    else if (v > 25) r.Add("venom", 1, "venom2");
    else if (v > 2) r.Add("venom", 0, "venom1");
  }
  {
    const float v = b.energy;
    if (v <= 7) r.Add("tired", 3, "tired4", true);
    else if (v < 15) r.Add("tired", 2, "tired3");
    else if (v < 25) r.Add("tired", 1, "tired2");
    else if (v < 35) r.Add("tired", 0, "tired1");
  }
  {
    // Unhappiness shrinks the hunger limits. At happiness -50 the factor is 0.75, so the first
    // limit drops from 80 to 60 and a hunger of 65 shows nothing. Happiness above zero changes
    // nothing, and at -200 or lower the factor is 0.
    const float h = b.hunger, m = std::clamp(1 + 0.005f * b.happiness, 0.0f, 1.0f);
    if (h <= 17.5f * m) r.Add("hunger", 3, "hunger4", h <= 0);
    else if (h < 40 * m) r.Add("hunger", 2, "hunger3");
    else if (h < 60 * m) r.Add("hunger", 1, "hunger2");
    else if (h < 80 * m) r.Add("hunger", 0, "hunger1");
    // Overeating uses the same icon with levels 4 and 5. The factor never exceeds 1, so the limits
    // above stay at 80 or less and both chains cannot match together.
    if (h > 120) r.Add("hunger", 5, "hunger6");
    else if (h > 100) r.Add("hunger", 4, "hunger5");
  }
  {
    const float t = b.thirst;
    if (t <= 20) r.Add("thirst", 3, "thirst4", t <= 0);
    else if (t < 40) r.Add("thirst", 2, "thirst3");
    else if (t < 60) r.Add("thirst", 1, "thirst2");
    else if (t < 75) r.Add("thirst", 0, "thirst1");
    // The levels go 0, 1, 3, skipping 2. These limits lie above 100, so this icon never appears
    // beside the thirst one.
    if (t > 175) r.Add("overhydrated", 3, "overhydrated3", true);
    else if (t > 125) r.Add("overhydrated", 1, "overhydrated2");
    else if (t > 100) r.Add("overhydrated", 0, "overhydrated1");
  }
  {
    const float v = b.sicknessAmount;
    if (v > 75) r.Add("sick", 3, "sick4", v > 95);
    else if (v > 50) r.Add("sick", 2, "sick3");
    else if (v > 30) r.Add("sick", 1, "sick2");
    else if (v > 10) r.Add("sick", 0, "sick1");
  }
  {
    // From 35.5 to 38, both included, neither the hot nor the cold chain adds an icon.
    const float t = b.temperature;
    if (t > 41.5f) r.Add("hot", 3, "hot4", true);
    else if (t > 40.25f) r.Add("hot", 2, "hot3");
    else if (t > 39) r.Add("hot", 1, "hot2");
    else if (t > 38) r.Add("hot", 0, "hot1");
    if (t < 28) r.Add("cold", 3, "cold4", true);
    else if (t < 32.5f) r.Add("cold", 2, "cold3");
    else if (t < 34) r.Add("cold", 1, "cold2");
    else if (t < 35.5f) r.Add("cold", 0, "cold1");
  }
  {
    const float v = b.totalHappiness();
    // A building low-mood event marks the two worst levels critical.
    const bool dread = b.harmer && b.harmer->timeWasStill > SelfHarmer::kWarningAt;
    // The outer limits, -75 here and 75 below, belong to the strongest tier, while the inner ones
    // are exclusive. Between -10 and 10 no mood icon shows.
    if (v <= -75) r.Add("miserable", 3, "depression4", dread);
    else if (v < -50) r.Add("depression", 2, "depression3", dread);
    else if (v < -30) r.Add("gloomy", 1, "depression2");
    else if (v < -10) r.Add("sad", 0, "depression1");
    // Good moods use background levels 4 to 7, apart from the 0 to 3 of the bad ones.
    if (v >= 75) r.Add("happy", 7, "happy4");
    else if (v > 50) r.Add("happy", 6, "happy3");
    else if (v > 30) r.Add("happy", 5, "happy2");
    else if (v > 10) r.Add("happy", 4, "happy1");
  }
  if (b.clawHealth < 25) r.Add("clawdamage", 1, "clawdamage2");
  else if (b.clawHealth < 60) r.Add("clawdamage", 0, "clawdamage1");
  if (b.hearingLoss > 70) r.Add("hearingloss", 2, "deaf4");
  else if (b.hearingLoss > 40) r.Add("hearingloss", 1, "deaf3");
  else if (b.hearingLoss > 15) r.Add("hearingloss", 0, "deaf2");
  {
    MoodleEntry* e = nullptr;
    if (b.dirtyness > 80) e = &r.Add("dirty", 1, "dirty2");
    else if (b.dirtyness > 50) e = &r.Add("dirty", 0, "dirty1");
    if (e) e->descValue = Whole(b.dirtyness);
  }
  {
    const float v = b.overEncumberance;
    MoodleEntry* e = nullptr;
    if (v > 0.85f) e = &r.Add("encumbered", 3, "encumbered4", true);
    else if (v > 0.55f) e = &r.Add("encumbered", 2, "encumbered3");
    else if (v > 0.3f) e = &r.Add("encumbered", 1, "encumbered2");
    else if (v > 0) e = &r.Add("encumbered", 0, "encumbered1");
    // The stored value is a fraction shown as a percentage: 0.42 is level 1 and reads "42%".
    if (e) e->descValue = Whole(v * 100) + "%";
  }
  if (b.wetness > 70) r.Add("wet", 3, "wet4");
  else if (b.wetness > 45) r.Add("wet", 2, "wet3");
  else if (b.wetness > 20) r.Add("wet", 1, "wet2");
  else if (b.wetness > 5) r.Add("wet", 0, "wet1");
  // These three flags come from the limb pass, so each icon appears once however many prostheses
  // are affected.
  if (loose) r.Add("loosescrews", 9, "loosescrews", false, true);
  if (bent) r.Add("bentprosthesis", 9, "bentprosthesis");
  if (materialLoss) r.Add("severematerialloss", 9, "materialloss");

  // Add copies this flag into each entry, so moving a rule across this line changes its group as
  // well as its place.
  r.side = true;  // the less urgent icons
  if (anyProsthesis) r.Add("prosthetic", 9, "prosthesis");
  if (b.immunity > 150) r.Add("highimmunity", 5, "highimmunity", false, true);
  else if (b.immunity < 55) r.Add("lowimmunity", 1, "lowimmunity", false, true);
  // Uses the format that wraps at 24 hours: 3907 seconds read 1:5:07.
  if (b.clawRegrowTime > 0) r.Add("keratinbooster", 5, "keratinbooster", false, true).descValue = HourMinSec(b.clawRegrowTime);
  {
    // A signed offset: -15 to 15 shows nothing, and on both sides the two stronger tiers show
    // without a chip.
    const float w = b.weightOffset;
    if (w <= -50) r.Add("underweight", 3, "underweight4");
    else if (w < -40) r.Add("underweight", 2, "underweight3");
    else if (w < -30) r.Add("underweight", 1, "underweight2", false, true);
    else if (w < -15) r.Add("underweight", 0, "underweight1", false, true);
    if (w >= 50) r.Add("overweight", 3, "overweight4");
    else if (w > 40) r.Add("overweight", 2, "overweight3");
    else if (w > 30) r.Add("overweight", 1, "overweight2", false, true);
    else if (w > 15) r.Add("overweight", 0, "overweight1", false, true);
  }
  if (b.traumaAmount > 80) r.Add("trauma", 3, "trauma4");
  else if (b.traumaAmount > 45) r.Add("trauma", 2, "trauma3");
  else if (b.traumaAmount > 25) r.Add("trauma", 1, "trauma2");
  // Uses the format that keeps all hours, so a time beyond one day stays readable in full.
  if (b.caffeinated > 0) r.Add("energized", 5, "energized", false, true).descValue = TotalHourMinSec(b.caffeinated);
  if (b.badSleepAmount > 0) r.Add("badsleep", 0, "badsleep", false, true);
  // Needs a conscious body and a talker; without either the icon is left out.
  if (b.conscious() && b.talker && b.talker->impairedSpeech()) r.Add("impairedspeech", 0, "impairedspeech");
  if (b.brainGrowSickness > 0) r.Add("rnrs", 0, "rnrs", false, true).descValue = TotalHourMinSec(b.brainGrowSickness);
  if (b.disfigured) r.Add("rippedjaw", 3, "rippedjaw");
  if (anyDismembered) r.Add("amputation", 3, "amputation");
  if (b.bothEyesGone) r.Add("rippedeye", 3, "rippedeyes");
  else if (b.eyeGone) r.Add("rippedeye", 2, "rippedeye");
  if (b.curAdrenaline > 20) r.Add("fightorflight", b.curAdrenaline > 65 ? 1 : 0, "adrenaline", false, true);
  if (b.mindWipe && b.mindWipe->active) r.Add("hollow", 0, "hollow");

  // Filtering last lets the chains above work the same for both kinds of run. remove_if keeps the
  // order of the remaining entries. Barotrauma of 20 loses its icon here, while 80 keeps it.
  if (ctx.unchipped)
    out.erase(std::remove_if(out.begin(), out.end(), [](const MoodleEntry& e) { return e.chippedOnly; }), out.end());
  return out;
}
