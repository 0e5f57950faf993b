// The death report: the direct-cause ledger's decaying scores and the ordered
// rules that name the physiological cause from the body's state.
#include <gtest/gtest.h>

#include <cmath>

#include "body/BodyTestSupport.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "body/ZQSevenDeathReport.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "substances/Painkillers.h"

namespace {

using bodytest::BodyTest;
using T = ZQDirectDeathCauseTracker;

// SetUp runs the base fixture first and then makes a fresh resting body. The ledger is queried by
// body pointer, so the tests pass this one to both Record and the readers.
class DeathReportTest : public BodyTest {
 protected:
  Body* body = nullptr;
  void SetUp() override {
    BodyTest::SetUp();
    body = MakeRestingBody();
  }
  // Lets `seconds` of unscaled time pass in a few frames.
  void wait(float seconds) {
    // Frames are cut to at most 5 s and the last one covers just the remainder: wait(181) is 36
    // frames of 5 s and one of 1 s. The small tolerance keeps rounding in the clock from adding a
    // sliver of a frame. The loop ends because step advances the unscaled clock.
    const float until = eng::Time::unscaledTime() + seconds;
    while (eng::Time::unscaledTime() < until - 1e-4f) step(1, std::min(5.0f, until - eng::Time::unscaledTime()));
  }
  // Reads the score as stored, without ageing it to the present. A missing ledger and a missing
  // source both give -1, which no recorded source can have, since a severity of zero or less
  // leaves no entry.
  float score(const char* source) {
    if (const auto* list = T::EntriesOf(body))
      for (const auto& e : *list)
        if (e.Source == source) return e.Score;
    return -1;
  }
};

TEST_F(DeathReportTest, RepeatedHitsAccumulateAndAgeWithTheirTimeConstants) {
  T::Record(body, "Trap", "Bear trap", 95, "limb caught by bear trap");
  wait(10);
  T::Record(body, "Trap", "Bear trap", 95, "");
  // The old score is aged before the new severity is added: 95·e^(−10/75) ≈ 83.1, and 95 more
  // makes 178.1.
  EXPECT_NEAR(score("Bear trap"), 95 + 95 * std::exp(-10.0f / 75), 0.2f);  // about 178.1
  // These 30 s do not alter the 178.1 printed below: Details shows the score as it stood at the
  // last event, while ageing counts when sources are weighed against each other.
  wait(30);
  EXPECT_EQ(T::DirectCause(body), "Bear trap");
  EXPECT_EQ(T::Category(body), "Trap");
  // The detail of the first event stays: the second carried none.
  EXPECT_EQ(T::Details(body), "limb caught by bear trap; contribution score 178.1");

  // Severity clamps, and nothing at all for zero or less.
  T::Record(body, "Trap", "Spikes", 1000);
  // One event adds at most 250, however large its severity. No time passes between the record and
  // the read, so the value is exact.
  EXPECT_FLOAT_EQ(score("Spikes"), 250);
  T::Record(body, "Trap", "Nothing", 0);
  T::Record(body, "Trap", "Nothing", -5);
  // The -1 shows that no entry was made at all, as opposed to an entry with a score of 0.
  EXPECT_FLOAT_EQ(score("Nothing"), -1);
  T::Record(nullptr, "Trap", "Bear trap", 10);  // a missing body is ignored
}

TEST_F(DeathReportTest, TheRecentBiteLosesToTheOlderHeavierSawBlade) {
  // Each source ages from its own last event, so at the end the saw blade is 60 s old and the
  // spider 5 s.
  T::Record(body, "Trap", "Saw blade", 100);
  wait(55);
  T::Record(body, "Enemy", "Spider", 20);
  wait(5);
  // Weights 100·e^(−60/90) ≈ 51.3 against 20·e^(−5/90) ≈ 18.9.
  EXPECT_EQ(T::DirectCause(body), "Saw blade");
  // Ageing picks the winner but is not printed: the text has the stored 100.0, not 51.3. No detail
  // was passed to Record, so the text starts directly with the score.
  EXPECT_EQ(T::Details(body), "contribution score 100.0");
}

TEST_F(DeathReportTest, EqualWeightsGoToTheFirstRecordedAndSourcesAreCleaned) {
  T::Record(body, "Trap", "Bear trap", 50);
  // Recorded at the same moment with the same severity, so neither source outweighs the other and
  // the order of recording decides.
  T::Record(body, "  ", " Saw blade\n", 50);
  EXPECT_EQ(T::DirectCause(body), "Bear trap");
  // With no time passed the merge is plainly 50 + 1 = 51. Had the source kept its blank and
  // newline, this call would have made a third entry with a score of 1.
  T::Record(body, "Other", "Saw blade", 1);
  ASSERT_NE(T::EntriesOf(body), nullptr);
  EXPECT_EQ(T::EntriesOf(body)->size(), 2u);  // the blank category became "Other", the source was trimmed
  EXPECT_EQ(T::EntriesOf(body)->back().Category, "Other");
  EXPECT_NEAR(score("Saw blade"), 51, 0.01f);
}

TEST_F(DeathReportTest, AnEventOlderThanThreeMinutesIsForgotten) {
  T::Record(body, "Trap", "Bear trap", 95);
  // Just past the limit of 180 s. Decay alone would still leave 95·e^(−181/75) ≈ 8.5, so it is the
  // age limit that drops the event, not a score of zero.
  wait(181);
  EXPECT_EQ(T::DirectCause(body), "Unknown direct cause");
  EXPECT_EQ(T::Category(body), "Unknown");
  EXPECT_EQ(T::Details(body), "No recent attributable damage event.");
  // Gives Clear a live entry to remove. Afterwards EntriesOf returns null and not an empty list,
  // so callers have to test the pointer, as score does.
  T::Record(body, "Trap", "Bear trap", 5);
  T::Clear(body);
  EXPECT_EQ(T::EntriesOf(body), nullptr);
  EXPECT_EQ(T::DirectCause(nullptr), "Unknown direct cause");
}

TEST_F(DeathReportTest, AHardLandingRecordsItsCause) {
  // Nothing is recorded by hand here: the landing damage itself has to write the entry, with its
  // source, category and detail.
  body->limbs[3]->ImpactDamage(body->jumpSpeed * 2, {0, -1});
  EXPECT_EQ(T::DirectCause(body), "Fall or high-speed impact");
  EXPECT_EQ(T::Category(body), "Fall / impact");
  // Only the wording before the number is checked, which leaves the force figure free to change.
  EXPECT_NE(T::Details(body).find("impact force "), std::string::npos);
  body->limbs[3]->ImpactDamage(body->jumpSpeed * 0.5f, {0, -1});  // below the jump speed: no harm, no record
  EXPECT_EQ(T::EntriesOf(body)->size(), 1u);
}

// One row of the cause table. The setter is a plain function pointer, so its lambda can't capture
// anything and works on the body it is handed. With facades false, the medical and venom
// components are removed before the setter runs.
struct CauseCase {
  const char* name;
  void (*set)(Body&);
  bool facades;
  const char* cause;
};

TEST_F(DeathReportTest, TheFirstRuleThatHoldsNamesTheCause) {
  // Rows that satisfy two rules pin the order. Oxygen 5 reads as hypoxic brain injury alone, as
  // drowning in water, and as fibrillation once that stands at 95. Moving a rule in GetCause can
  // therefore break a row whose own threshold is unchanged.
  const CauseCase cases[] = {
      {"healthy", [](Body&) {}, true, "Unknown"},
      {"venom crisis", [](Body& b) { b.venomCurrent = 80; }, true, "Toxic crisis / hemotoxin"},
      {"stroke", [](Body& b) { b.strokeAmount = 100; }, true, "Stroke"},
      {"stopped heart", [](Body& b) { b.heartRate = 0; }, true, "Cardiac arrest"},
      {"fibrillation before drowning",
       [](Body& b) { b.fibrillationProgress = 95, b.inWater = true, b.bloodOxygen = 5; }, true,
       "Ventricular fibrillation"},
      {"drowning", [](Body& b) { b.inWater = true, b.bloodOxygen = 5; }, true, "Drowning"},
      {"not breathing", [](Body& b) { b.breathing = false, b.bloodOxygen = 12; }, true, "Asphyxiation"},
      {"bleed speed must exceed 0.02", [](Body& b) { b.bloodVolume = 25, b.totalBleedSpeed = 0.02f; }, true, "Unknown"},
      {"bled out", [](Body& b) { b.bloodVolume = 25, b.totalBleedSpeed = 0.03f; }, true, "Exsanguination"},
      {"bled out with venom", [](Body& b) { b.bloodVolume = 25, b.totalBleedSpeed = 0.03f, b.venomCurrent = 30; },
       true, "Hemotoxin-induced exsanguination"},
      {"no blood left", [](Body& b) { b.bloodVolume = 12; }, true, "Exsanguination"},
      {"heat", [](Body& b) { b.temperature = 41.5f; }, true, "Hyperthermia"},
      {"cold", [](Body& b) { b.temperature = 28; }, true, "Hypothermia"},
      {"sepsis", [](Body& b) { b.septicShock = 82.5f; }, true, "Septic shock"},
      {"radiation", [](Body& b) { b.radiationSickness = 60; }, true, "Radiation sickness"},
      {"thirst", [](Body& b) { b.thirst = 0; }, true, "Severe dehydration"},
      {"too much water", [](Body& b) { b.thirst = 150; }, true, "Water intoxication"},
      {"hunger", [](Body& b) { b.hunger = 0; }, true, "Starvation"},
      {"internal bleeding", [](Body& b) { b.hemothorax = 35; }, true, "Internal hemorrhage"},
      {"low oxygen", [](Body& b) { b.bloodOxygen = 5; }, true, "Hypoxic brain injury"},
      {"broken skull", [](Body& b) { b.limbs[0]->broken = true; }, true, "Severe head trauma"},
      {"brain", [](Body& b) { b.brainHealth = 0; }, true, "Fatal brain injury"},
      {"toxicosis", [](Body& b) { b.venomCurrent = 45; }, true, "Severe toxicosis"},
      {"embolism below the severity threshold", [](Body& b) { b.hasPulmonaryEmbolism = true; }, true, "Unknown"},
      {"severe embolism before a stopped heart",
       [](Body& b) {
         b.hasPulmonaryEmbolism = true, b.heartRate = 0;
         // The severity lives in the facade, not in the body. A new facade starts at 0.4, which is
         // why the row above stays Unknown; 0.7 is enough, and it wins over the stopped heart.
         ZQSevenMedicalSystem::For(&b)->pulmonaryEmbolismSeverity = 0.7f;
       },
       true, "Pulmonary embolism"},
      // Without the facades the circulation and venom rules are skipped.
      {"no facades: fibrillation", [](Body& b) { b.fibrillationProgress = 95; }, false, "Unknown"},
      {"no facades: bled out with venom", [](Body& b) { b.bloodVolume = 10, b.venomCurrent = 80; }, false,
       "Exsanguination"},
  };
  for (const CauseCase& c : cases) {
    // A new body for each row keeps one row's condition from deciding the next.
    Body* b = MakeRestingBody();
    // The healthy baseline, written before the row's setter so that the setter has the last word.
    // The first row proves that these values alone trigger no rule.
    b->temperature = 37, b->heartRate = 70, b->bloodOxygen = 100, b->bloodVolume = 100;
    // Bodies of the game carry both facades from their creation.
    if (!c.facades) {
      // Removed at once, because GetCause runs a few lines below in the same frame and must not
      // find the components any more.
      eng::Engine::DestroyImmediate(b->gameObject()->GetComponent<ZQSevenMedicalSystem>());
      eng::Engine::DestroyImmediate(b->gameObject()->GetComponent<ZQSevenVenomSystem>());
    }
    c.set(*b);
    EXPECT_EQ(ZQSevenDeathReport::GetCause(b), c.cause) << c.name;
    eng::Engine::Destroy(b->gameObject());
  }
  EXPECT_EQ(ZQSevenDeathReport::GetCause(nullptr), "Unknown");
}

TEST_F(DeathReportTest, AnOpiateOverdoseIsReadFromTheOpiateComponent) {
  body->temperature = 37, body->heartRate = 70;
  auto* p = body->gameObject()->AddComponent<Painkillers>();
  // The dose is held by the component, so the report has to look it up on the body's game object;
  // no field of the body is changed to hint at opiates.
  p->actualOpiateReception = 80;
  EXPECT_EQ(ZQSevenDeathReport::GetCause(body), "Opioid overdose / respiratory depression");
}

}  // namespace
