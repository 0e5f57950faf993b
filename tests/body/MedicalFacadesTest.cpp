// The port's medical and venom facades over the body's circulation fields,
// and the heal bridge that puts the medical state back after a heal.
#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "body/BodyTestSupport.h"
#include "body/ZQ701HealV1231Bridge.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/core/GameObject.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using bodytest::BodyTest;
using Med = ZQSevenMedicalSystem;
using Venom = ZQSevenVenomSystem;

// Holds a resting body with its two facades. The tests write through a facade and read the body's
// fields, or the other way round, which shows that both work on the same values.
class MedicalFacadesTest : public BodyTest {
 protected:
  Body* body = nullptr;
  Med* med = nullptr;
  Venom* venom = nullptr;
  void SetUp() override {
    BodyTest::SetUp();
    body = MakeRestingBody();
    med = Med::For(body);
    venom = Venom::For(body);
  }
};

TEST_F(MedicalFacadesTest, EveryBodyIsBoundOnceAndAMissingBodyReadsTheFallbacks) {
  ASSERT_NE(med, nullptr);
  EXPECT_EQ(med, body->gameObject()->GetComponent<Med>());
  // Asking again returns the component that is already there; a second one would show up in the
  // counts below.
  EXPECT_EQ(Med::For(body), med);
  EXPECT_EQ(body->gameObject()->GetComponents<Med>().size(), 1u);
  EXPECT_EQ(body->gameObject()->GetComponents<Venom>().size(), 1u);
  EXPECT_EQ(med->body, body);
  EXPECT_FLOAT_EQ(med->pulmonaryEmbolismSeverity, 0.4f);
  EXPECT_EQ(Med::For(nullptr), nullptr);
  EXPECT_EQ(Venom::For(nullptr), nullptr);

  // Detaches the facades while the body lives on. Reads must then give fixed defaults, such as 1
  // for viscosity and 0 for the heart rate.
  med->body = nullptr;
  venom->body = nullptr;
  EXPECT_FLOAT_EQ(med->bloodViscosity(), 1);
  EXPECT_FLOAT_EQ(med->heartRate(), 0);
  EXPECT_FALSE(med->cardiacArrest());
  EXPECT_FLOAT_EQ(med->ECGHeight(0.3f), 0);
  EXPECT_EQ(venom->Severity(), 0);
  // Read straight from the body, so the checks below can show that writes through a detached
  // facade never reach it. Each accessor comes in two forms: without an argument it reads, with
  // one it writes.
  const float rate = body->heartRate;
  med->heartRate(150);
  med->cardiacArrest(true);
  venom->venomCurrent(50);
  med->Defibrillate(1, true);
  EXPECT_FLOAT_EQ(body->heartRate, rate);
  EXPECT_FLOAT_EQ(body->venomCurrent, 0);
  // These calls have no result to compare; getting past them with a null body is the whole check.
  Venom::AddVenom(nullptr, 10);
  Venom::ApplyAntivenom(nullptr, 60);
  ZQ701HealV1231Bridge::Restore701MedicalState(nullptr);
}

TEST_F(MedicalFacadesTest, WritesAreClampedAndKeepThePressureReadout) {
  // Ending an arrest lifts the rate to 55 and holds fibrillation at 85 ...
  body->heartRate = 30, body->fibrillationProgress = 95;
  // The rate is raised from 30 to 55 and fibrillation lowered from 95 to 85. The second case, at
  // 80 and 20, is already on the good side of both limits.
  med->cardiacArrest(false);
  EXPECT_FLOAT_EQ(body->heartRate, 55);
  EXPECT_FLOAT_EQ(body->fibrillationProgress, 85);
  // ... and leaves a beating heart alone.
  body->heartRate = 80, body->fibrillationProgress = 20;
  med->cardiacArrest(false);
  EXPECT_FLOAT_EQ(body->heartRate, 80);
  EXPECT_FLOAT_EQ(body->fibrillationProgress, 20);
  med->cardiacArrest(true);
  EXPECT_FLOAT_EQ(body->heartRate, 0);
  EXPECT_FLOAT_EQ(body->fibrillationProgress, 100);
  EXPECT_TRUE(med->cardiacArrest());

  med->diastolicPressure(80);
  // The body stores the systolic value and diastolic is 0.66 of it, so setting 80 stores about
  // 121.2. The readout has to be rewritten with each pressure write, here to 121/80.
  EXPECT_FLOAT_EQ(body->bloodPressure, 80 / 0.66f);
  EXPECT_EQ(body->bloodPressureReadout, "121/80");
  med->systolicPressure(-5);
  EXPECT_FLOAT_EQ(body->bloodPressure, 0);
  EXPECT_EQ(body->bloodPressureReadout, "0/0");

  med->bloodVolumeLiters(5);
  // Five litres are a full 100, so one litre is worth 20 points of the body's blood volume.
  EXPECT_FLOAT_EQ(body->bloodVolume, 100);
  EXPECT_FLOAT_EQ(med->bloodVolumeLiters(), 5);
  med->bloodVolumeLiters(-1);
  EXPECT_FLOAT_EQ(body->bloodVolume, 0);

  med->fibrillationProgress(140);
  EXPECT_FLOAT_EQ(body->fibrillationProgress, 100);
  med->bloodOxygen(-3);
  EXPECT_FLOAT_EQ(body->bloodOxygen, 0);
  med->strokeAmount(-1), med->heartRate(-1), med->respiratoryRate(-1), med->bloodViscosity(-1);
  // All four got the same negative input, so a value that slipped through would pull the sum below
  // zero and nothing could cancel it.
  EXPECT_FLOAT_EQ(body->strokeAmount + body->heartRate + body->respiratoryRate + body->bloodViscosity, 0);

  venom->venomCurrent(200);
  // Venom has its own ceiling of 125, unlike fibrillation, which stops at 100.
  EXPECT_FLOAT_EQ(body->venomCurrent, 125);
  venom->venomTotal(-4);
  EXPECT_FLOAT_EQ(body->venomTotal, 0);
}

TEST_F(MedicalFacadesTest, SeverityFollowsTheCurrentVenom) {
  // The values sit on both sides of the steps. 17.9 and 18, like 74.9 and 75, show that a level
  // begins exactly at its bound, while 0.5 still counts as no venom.
  const struct {
    float current;
    int severity;
  } cases[] = {{0, 0}, {0.5f, 0}, {0.6f, 1}, {17.9f, 1}, {18, 2}, {45, 3}, {74.9f, 3}, {75, 4}, {125, 4}};
  for (const auto& c : cases) {
    body->venomCurrent = c.current;
    EXPECT_EQ(venom->Severity(), c.severity) << c.current;
  }
}

TEST_F(MedicalFacadesTest, AntivenomGoesThroughTheBodyAndConfirmsWithAHapticCue) {
  Venom::AddVenom(body, 40);
  const float current = body->venomCurrent;
  const float total = body->venomTotal;
  // The sum is compared because the test leaves open how a dose is divided between the two fields.
  EXPECT_GT(current + total, 0);
  // Without this an earlier cue could pass for the antivenom's confirmation.
  body_services::ClearRecent();
  Venom::ApplyAntivenom(body, 60);
  EXPECT_LT(body->venomCurrent + body->venomTotal, current + total);
  ASSERT_FALSE(body_services::RecentHaptics().empty());
  EXPECT_EQ(body_services::RecentHaptics().back(), "Confirm");
}

TEST_F(MedicalFacadesTest, TheMultiplayerHealRestoresTheMedicalStateThroughTheBridge) {
  ZQMultiplayerExtensions::Install();
  // Moves the fields off their resting values first, so a field the heal fails to touch is caught
  // below.
  body->fibrillationProgress = 70, body->fibrillationForced = true, body->bloodPressure = 60;
  body->hasPulmonaryEmbolism = true, body->strokeAmount = 30, body->venomCurrent = 40, body->venomTotal = 20;
  body->venomFake = 12, body->heartRate = 140, body->respiratoryRate = 40, body->bloodViscosity = 3;
  body->painShock = 50, body->averagePain = 40, body->adrenaline = 30, body->hemothorax = 20;
  body->lastStandTime = 5, body->succesfullyRolledLastStand = true, body->defibShockedFrames = 10;
  body->bleedClottingSpeed = 0.2f, body->bleedingSpeedMultiplier = 3, body->bloodVesselSize = 0.5f;
  ZQMultiplayerExtensions::HealBody(body);
  EXPECT_FLOAT_EQ(body->fibrillationProgress, 0);
  EXPECT_FALSE(body->fibrillationForced);
  EXPECT_FLOAT_EQ(body->bloodPressure, 120);
  EXPECT_EQ(body->bloodPressureReadout, "120/80");  // the readout of 120 would say 120/79
  EXPECT_FALSE(body->hasPulmonaryEmbolism);
  EXPECT_FLOAT_EQ(body->heartRate, 72);
  EXPECT_FLOAT_EQ(body->respiratoryRate, 14);
  EXPECT_FLOAT_EQ(body->bloodViscosity, 1);
  EXPECT_FLOAT_EQ(body->bloodVesselSize, 1);
  EXPECT_FLOAT_EQ(body->strokeAmount + body->venomCurrent + body->venomTotal, 0);
  // The one value meant to survive: the heal clears the real venom but leaves this field as it
  // was.
  EXPECT_FLOAT_EQ(body->venomFake, 12);
  EXPECT_FLOAT_EQ(body->painShock + body->averagePain + body->adrenaline + body->hemothorax, 0);
  EXPECT_FLOAT_EQ(body->lastStandTime, -1000);
  EXPECT_FALSE(body->succesfullyRolledLastStand);
  EXPECT_EQ(body->defibShockedFrames, 0);
  EXPECT_FLOAT_EQ(body->bleedClottingSpeed, 1);
  EXPECT_FLOAT_EQ(body->bleedingSpeedMultiplier, 1);
  // Recomputing from the pressure gives 0.66 · 120 = 79.2, shown as 79. The 80 after the heal is
  // therefore text written by the heal itself, and it lasts only until the next update of the
  // readout.
  Med::UpdatePressureReadout(body);
  EXPECT_EQ(body->bloodPressureReadout, "120/79");
}

}  // namespace
