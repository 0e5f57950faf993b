#pragma once
// A body in a headless engine with the "normal" run settings.
#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace bodytest {

class BodyTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  }
  // A new body after its first frame, with the new-run draws set back to the
  // defaults so that values are exact.
  Body* MakeRestingBody(int charType = 0) {
    Body* b = BodyTemplate::CreateBody(charType);
    step(1);
    b->hunger = 100, b->thirst = 100, b->weightOffset = 0, b->happiness = 0, b->energy = 100;
    return b;
  }
  void SetRunSetting(const std::string& k, RunSettingValue v) { WorldGeneration::runSettings[k] = v; }
  // Steps `seconds` of game time in frames of 1/60 s.
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
};

}  // namespace bodytest
