/*
 * Drives two built-in mods, a species trait mod and a vital signs mod, through the mod manager's
 * switch and checks their effect on a real player body. The fixture registers the mod installers
 * and installs the manager; a test that needs a body then spawns the player and turns its mod on.
 * Traits are watched over stepped frames because they act on a timer, while vitals are mostly
 * advanced by calling their tick directly on a state the test picks. Body fields are shared by all
 * of those states, so each part sets the ones it depends on before it measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "items/ItemTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "mods/ZQBuiltinMods.h"
#include "mods/ZQKestrelGeneticsNative.h"
#include "mods/ZQModManager.h"
#include "mods/ZQVDLibCompat.h"
#include "mods/ZQVessrinVitalsNative.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace {

// pc and body stay null until SpawnPlayer runs, so a test that touches either, or calls Sweep, has
// to spawn first.
class NativeModsTest : public test::EngineTest {
 protected:
  PlayerCamera* pc = nullptr;
  Body* body = nullptr;
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterModInstallers();  // the manager's switches reach the mods
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    ZQModManager::Install();
  }
  void SpawnPlayer() {
    pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0);
    // The body is attached before the step, so the first frame already runs with a complete
    // player.
    pc->body = body;
    step(1);
  }
  // An id that is not in the manager's list changes nothing and reports nothing, so the tests
  // check the mod's own state afterwards.
  void Switch(const char* id, bool on) {
    for (auto& m : ZQModManager::Instance->Mods)
      if (m.id == id) ZQModManager::Instance->SetEnabled(&m, on);
  }
  // One vitals sweep with the body's own simulation held still around it.
  ZQVessrinVitalsState& Sweep(ZQVessrinVitalsState& s, int n = 1) {
    // Each pass stands for 0.1 s, so n = 83 is 8.3 s of vitals. No engine frame runs in between,
    // which leaves this tick as the sole source of change.
    for (int i = 0; i < n; ++i) ZQVessrinVitalsNative::Tick(body, s, 0.1f);
    return s;
  }
};

// ---- genetics ----

TEST_F(NativeModsTest, GeneticsSelectionFollowsTheListAndNeedsTheMod) {
  const auto& list = ZQKestrelGeneticsNative::Species();
  ASSERT_EQ(list.size(), 16u);
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectedSpecies(), list[0]);
  // Off (the default): the next name comes back, the choice stays.
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectNext(), list[1]);
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectedSpecies(), list[0]);
  // While the mod is off even a listed name is refused.
  EXPECT_FALSE(ZQKestrelGeneticsNative::SelectSpecies(list[3]));
  Switch(ZQBuiltinMods::KestrelGeneticsId, true);
  ASSERT_TRUE(ZQKestrelGeneticsNative::enabledModule);
  // The mod window's row goes through the manager's hooks.
  auto& a = ZQModAdapters::Get();
  ASSERT_TRUE(a.geneticsSelectNext && a.geneticsSelectedSpecies);
  a.geneticsSelectNext();
  EXPECT_EQ(a.geneticsSelectedSpecies(), list[1]);
  // Index 15 is the last of the 16, so the next step has to come round to index 0.
  EXPECT_TRUE(ZQKestrelGeneticsNative::SelectSpecies(list[15]));
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectNext(), list[0]) << "wraps";
  EXPECT_FALSE(ZQKestrelGeneticsNative::SelectSpecies("Nobody"));
  EXPECT_EQ(ZQPrefs::GetString("ZQKG.Species"), list[0]);
  // Writing the preference directly gets past the check in SelectSpecies. The unknown name then
  // counts as index -1, and -1 + 1 gives list[0].
  ZQPrefs::SetString("ZQKG.Species", "Nobody");
  EXPECT_EQ(ZQKestrelGeneticsNative::SelectNext(), list[0]) << "an unknown name counts as before the first";
}

TEST_F(NativeModsTest, GeneticsTraitsActOnThePlayerEveryFifthOfASecond) {
  const auto& list = ZQKestrelGeneticsNative::Species();
  SpawnPlayer();
  // Read before the mod is switched on, because every later expectation is a multiple of the
  // unmodified speed.
  const float baseJump = body->jumpSpeed;
  Switch(ZQBuiltinMods::KestrelGeneticsId, true);
  ASSERT_TRUE(ZQKestrelGeneticsNative::SelectSpecies(list[7]));  // position 8
  body->stamina = 50;
  body->hunger = 80;
  step(1);
  EXPECT_FLOAT_EQ(body->jumpSpeed, baseJump * 1.22f);
  EXPECT_FLOAT_EQ(body->bleedingSpeedMultiplier, 0.82f);
  // One tick adds 0.35 to the 50 set above; the tolerance leaves room for the body's own
  // simulation, which is still running here.
  EXPECT_NEAR(body->stamina, 50.35f, 0.05f);
  // Other code's changes last only until the next tick; the base stays the first one seen.
  body->jumpSpeed = 3;
  step(13);  // 0.22 s
  EXPECT_FLOAT_EQ(body->jumpSpeed, baseJump * 1.22f);

  // The table, one tick at a time, with the body's own simulation held still.
  body->SetEnabled(false);
  // position counts from 1, so the species is list[position - 1]. A null field means that the row
  // checks the bleeding factor and jump speed alone.
  struct Case {
    int position;
    float bleed;
    float* field;
    float before, after;
  };
  // Some rows pin limits: at position 6 a temperature of 34 rises by 0.012 but 36 stays, at
  // position 10 a pain shock of 0.05 stops at 0, and at position 13 a stamina of 99.9 stops at
  // 100.
  const Case cases[] = {
      {3, 1.0f, &body->bloodOxygen, 90, 90.08f},    {4, 0.62f, nullptr, 0, 0},
      {5, 1.0f, &body->thirst, 60, 60.025f},        {6, 1.0f, &body->temperature, 34, 34.012f},
      {6, 1.0f, &body->temperature, 36, 36},        {7, 0.72f, nullptr, 0, 0},
      {9, 1.12f, nullptr, 0, 0},                    {10, 1.0f, &body->painShock, 0.05f, 0},
      {13, 1.0f, &body->stamina, 99.9f, 100},       {14, 1.0f, &body->consciousness, 50, 50.04f},
      {1, 1.0f, &body->stamina, 40, 40},            {2, 1.0f, &body->stamina, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(list[size_t(c.position - 1)]);
    ASSERT_TRUE(ZQKestrelGeneticsNative::SelectSpecies(list[size_t(c.position - 1)]));
    // This first tick takes up the new species. The field is set only after it, so the measured
    // value holds one tick's gain and not two.
    step(1, 0.21f);
    if (c.field) *c.field = c.before;
    step(1, 0.21f);  // exactly one tick
    if (c.field) {
      EXPECT_NEAR(*c.field, c.after, 1e-4f);
    }
    EXPECT_FLOAT_EQ(body->bleedingSpeedMultiplier, c.bleed);
    // Position 8 is not in the table, so its jump bonus from the earlier part must be gone in
    // every row.
    EXPECT_FLOAT_EQ(body->jumpSpeed, baseJump);
  }
  // Another letter case: the multiplier, not the tick effect.
  ZQPrefs::SetString("ZQKG.Species", std::string("cLOTTER"));
  step(13);
  EXPECT_FLOAT_EQ(body->bleedingSpeedMultiplier, 0.65f);

  // Off: the remembered jump speed back, bleeding at 1, and nothing acts any more.
  ASSERT_TRUE(ZQKestrelGeneticsNative::SelectSpecies(list[7]));
  step(13);
  Switch(ZQBuiltinMods::KestrelGeneticsId, false);
  EXPECT_FLOAT_EQ(body->jumpSpeed, baseJump);
  EXPECT_FLOAT_EQ(body->bleedingSpeedMultiplier, 1);
  body->jumpSpeed = 7;
  // Twenty frames outlast the 0.2 s interval, so a tick that was still running would overwrite the
  // 7.
  step(20);
  EXPECT_FLOAT_EQ(body->jumpSpeed, 7);
}

TEST_F(NativeModsTest, GeneticsReadsItsUnlocksOnce) {
  // Set before the switch because the list is read once, when the mod starts. The text splits into
  // " Clotter", " ", "stoic " and an empty end; trimming, lower-casing and dropping blanks leaves
  // two names.
  ZQPrefs::SetString("ZQKG.Unlocks", " Clotter, ,stoic ,");
  Switch(ZQBuiltinMods::KestrelGeneticsId, true);
  ASSERT_TRUE(ZQKestrelGeneticsNative::instance);
  const auto& u = ZQKestrelGeneticsNative::Unlocked();
  EXPECT_EQ(u.size(), 2u);
  EXPECT_TRUE(u.count("clotter") && u.count("stoic"));
}

// ---- vitals ----

TEST_F(NativeModsTest, VitalsBloodGasesRhythmAndFeedback) {
  SpawnPlayer();
  EXPECT_EQ(ZQVessrinVitalsNative::Get(body), nullptr) << "off by default";
  Switch(ZQBuiltinMods::VessrinVitalsId, true);
  ZQVessrinVitalsState* s = ZQVessrinVitalsNative::Get(body);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->potassium, 4.2f);
  EXPECT_EQ(s->rhythm, "Sinus");

  // A body that stops breathing: PaCO2 40 -> 82 in about 8.4 s, then pH falls.
  body->bloodOxygen = 100;
  body->bloodVolume = 100;
  body->heartRate = 80;
  body->breathing = false;
  // PaCO2 climbs 0.5 a tick: 83 ticks give 40 + 41.5 = 81.5, just under the limit, and the 84th
  // reaches 82, where it stays.
  Sweep(*s, 83);
  EXPECT_LT(s->paCO2, 82);
  Sweep(*s, 2);
  EXPECT_FLOAT_EQ(s->paCO2, 82);
  EXPECT_FLOAT_EQ(s->paO2, 102);
  EXPECT_GT(s->acidosis, 0);
  // Acidosis grows by at most 0.035 a second, so 8.5 s allow no more than 0.2975, which keeps the
  // pH above about 7.2.
  EXPECT_LE(s->acidosis, 0.035f * 8.5f + 1e-4f);
  EXPECT_LT(s->bloodPh, 7.4f);
  EXPECT_NEAR(s->bloodPh, 7.4f - 0.65f * s->acidosis, 1e-4f);

  // Full vitals: no deficit, ischemia falls to 0, rhythm sinus; the rhythm table.
  ZQVessrinVitalsState fresh;
  body->breathing = true;
  fresh.ischemia = 0.05f;
  Sweep(fresh, 30);
  EXPECT_FLOAT_EQ(fresh.ischemia, 0);
  struct Rhythm {
    float fibrillation, heartRate, potassium, ischemia;
    const char* label;
  };
  // The rows also fix which rhythm wins. A heart rate of 1 beats a potassium of 8, and the sine
  // wave beats STEMI when high potassium and high ischemia come together, as the third and fourth
  // rows show.
  const Rhythm rhythms[] = {{99, 80, 4.2f, 0, "Ventricular fibrillation"}, {0, 1, 8, 0, "Asystole"},
                            {0, 80, 7.8f, 0.9f, "Hyperkalemic sine wave"}, {0, 80, 4.2f, 0.9f, "STEMI"},
                            {0, 80, 4.2f, 0, "Sinus"}};
  for (const Rhythm& r : rhythms) {
    ZQVessrinVitalsState t;
    body->fibrillationProgress = r.fibrillation;
    body->heartRate = r.heartRate;
    t.potassium = r.potassium;
    t.ischemia = r.ischemia;
    body->bloodOxygen = r.ischemia > 0.5f ? 0 : 100;  // keeps the ischemia high
    Sweep(t);
    EXPECT_EQ(t.rhythm, std::string(r.label));
  }
  // The table worked on the shared body, so its leftovers are cleared before the drug and
  // pacemaker parts.
  body->fibrillationProgress = 0;
  body->bloodOxygen = 100;

  // Adrenaline holds the body's pressure offsets for about 55 s.
  ZQVessrinVitalsState e;
  // ApplyTreatment finds the state through the body and cannot reach the local e, whose dose is
  // therefore set by hand below.
  ZQVessrinVitalsNative::ApplyTreatment(body, "Epinephrine", 1);  // on the player's own state
  EXPECT_FLOAT_EQ(s->drugEpinephrine, 1);
  e.drugEpinephrine = 1;
  body->heartRatePressureOffset = 0;
  body->bloodPressureChangeFromMedicine = 0;
  Sweep(e);
  EXPECT_GE(body->heartRatePressureOffset, 27.9f);
  EXPECT_GE(body->bloodPressureChangeFromMedicine, 17.9f);
  // With the tick above this makes 550 ticks, or 55 s, after which the dose has run out.
  Sweep(e, 549);
  EXPECT_NEAR(e.drugEpinephrine, 0, 0.002f);

  // A pacemaker pulls 40 to 74 within about 1.4 s; 74 and above is left alone.
  ZQVessrinVitalsState p;
  p.paced = true;
  body->heartRate = 40;
  Sweep(p, 14);
  EXPECT_NEAR(body->heartRate, 74, 0.01f);
  // Pacing only lifts a slow heart; it does not pull a fast one down to 74.
  body->heartRate = 90;
  Sweep(p, 3);
  EXPECT_FLOAT_EQ(body->heartRate, 90);
}

TEST_F(NativeModsTest, VitalsTreatmentsTable) {
  SpawnPlayer();
  Switch(ZQBuiltinMods::VessrinVitalsId, true);
  // Each row gives the values expected after one treatment, including the fields that must not
  // move.
  struct Case {
    const char* treatment;
    float dose;
    float potassium, calcium, acidosis, stamina, venom, radiation;
    bool paced;
  };
  // Start: potassium 4.2, calcium 9.5, acidosis 0.5, stamina 50, venom 60, radiation 30.
  const Case cases[] = {
      {"insulin", 1, 3.65f, 9.5f, 0.5f, 32, 60, 30, false},
      {"calcium_gluconate", 2, 4.2f, 10.2f, 0.5f, 50, 60, 30, false},
      {"dextrose", 1, 4.2f, 9.5f, 0.5f, 85, 60, 30, false},
      {"dextrose", 3, 4.2f, 9.5f, 0.5f, 100, 60, 30, false},
      {"calcitonin", 5, 4.2f, 7, 0.5f, 50, 60, 30, false},
      {"PACEMAKER", 1, 4.2f, 9.5f, 0.5f, 50, 60, 30, true},
      {"atropine", 1, 4.2f, 9.5f, 0.5f, 50, 15, 30, false},
      {"atropine", 2, 4.2f, 9.5f, 0.5f, 50, 0, 30, false},
      {"potassium_iodide", 1, 4.2f, 9.5f, 0.5f, 50, 60, 12, false},
      {"sodium_bicarbonate", 1, 4.0f, 9.5f, 0.2f, 50, 60, 30, false},
      {"albuterol", 1, 4.1f, 9.5f, 0.5f, 50, 60, 30, false},
      {"insulin", -2, 4.2f, 9.5f, 0.5f, 50, 60, 30, false},
      {"aspirin", 1, 4.2f, 9.5f, 0.5f, 50, 60, 30, false},
      {"", 1, 4.2f, 9.5f, 0.5f, 50, 60, 30, false},
  };
  // Effects scale with the dose and some stop at a limit. Dextrose adds 35 stamina, so one dose
  // gives 85 and three stop at 100 instead of 155; atropine takes 45 venom, so 60 becomes 15 and
  // then 0. A negative dose or an unknown name changes nothing, and letter case does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.treatment) + " x" + std::to_string(c.dose));
    ZQVessrinVitalsState* s = ZQVessrinVitalsNative::Get(body);
    *s = ZQVessrinVitalsState();
    // Raised from the default so that a treatment lowering acidosis has something to lower:
    // bicarbonate brings it to 0.2.
    s->acidosis = 0.5f;
    body->stamina = 50;
    body->venomCurrent = 60;
    body->radiationSickness = 30;
    ZQVessrinVitalsNative::ApplyTreatment(body, c.treatment, c.dose);
    EXPECT_NEAR(s->potassium, c.potassium, 1e-4f);
    EXPECT_NEAR(s->calcium, c.calcium, 1e-4f);
    EXPECT_NEAR(s->acidosis, c.acidosis, 1e-4f);
    EXPECT_NEAR(body->stamina, c.stamina, 1e-3f);
    EXPECT_NEAR(body->venomCurrent, c.venom, 1e-3f);
    EXPECT_NEAR(body->radiationSickness, c.radiation, 1e-3f);
    EXPECT_EQ(s->paced, c.paced);
  }
  // The limits come back at the next tick, not with the treatment.
  ZQVessrinVitalsState* s = ZQVessrinVitalsNative::Get(body);
  // At 0.55 a dose, ten doses take potassium from 4.2 to about -1.3. It stays below 2 until the
  // sweep runs.
  ZQVessrinVitalsNative::ApplyTreatment(body, "insulin", 10);
  EXPECT_LT(s->potassium, 2);
  Sweep(*s);
  EXPECT_FLOAT_EQ(s->potassium, 2);
}

// The ten items join the catalogue once a catalogue exists, work through the
// item's own use action, and leave the catalogue when the mod goes off.
TEST_F(NativeModsTest, VitalsItemsJoinAndLeaveTheCatalogue) {
  // The catalogue has to exist before the mod can add to it.
  Item::SetupItems();
  SpawnPlayer();
  EXPECT_FALSE(Item::GlobalItems.contains("vv_epinephrine"));
  Switch(ZQBuiltinMods::VessrinVitalsId, true);
  step(1);
  // The loop follows the mod's own table, so a new row is covered at once but must share this
  // weight, value and category.
  for (const auto& row : ZQVessrinVitalsNative::kItems) {
    SCOPED_TRACE(row.id);
    ASSERT_TRUE(Item::GlobalItems.contains(row.id));
    const ItemInfo& info = *Item::GlobalItems.find(row.id)->second;
    EXPECT_FLOAT_EQ(info.weight, 0.08f);
    EXPECT_EQ(info.value, 8);
    EXPECT_EQ(info.category, "medical");
    EXPECT_TRUE(info.usable && info.destroyAtZeroCondition && !info.combineable);
    EXPECT_TRUE(info.HasTag("medicine"));
    ASSERT_TRUE(ZQVDLibCompat::Definition(row.id));
    EXPECT_EQ(ZQVDLibCompat::Definition(row.id)->originPrefab, "bandage");
  }
  EXPECT_EQ(Item::GlobalItems.find("vv_atropine")->second->fullName, "Atropine auto-injector");
  // A made item: the bandage's body with its own picture; using it treats and uses it up.
  ItemTemplates::RegisterAll();
  // The item is built from the bandage's template, so the templates must be registered by now.
  eng::GameObject* go = ZQVDLibCompat::CreateCustomItem("vv_epinephrine", 0, 0, 0);
  ASSERT_TRUE(go);
  Item* item = go->GetComponent<Item>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, "vv_epinephrine");
  auto* sr = go->GetComponentInChildren<eng::SpriteRenderer>(true);
  ASSERT_TRUE(sr && sr->sprite);
  EXPECT_EQ(sr->sprite->name, "vv_epinephrine");
  Item::GlobalItems.find("vv_epinephrine")->second->useAction(body, item);
  EXPECT_FLOAT_EQ(ZQVessrinVitalsNative::Get(body)->drugEpinephrine, 1);
  // The dose shows straight after the action, while the used-up item is looked for one frame
  // later.
  step(1);
  for (Item* left : eng::Engine::FindObjectsOfType<Item>(true)) EXPECT_NE(left->id, "vv_epinephrine");
  // A new game scene's catalogue gets them again.
  Item::SetupItems();
  step(1);
  EXPECT_TRUE(Item::GlobalItems.contains("vv_dextrose"));
  Switch(ZQBuiltinMods::VessrinVitalsId, false);
  // No step comes before this check: leaving the catalogue happens within the switch itself.
  EXPECT_FALSE(Item::GlobalItems.contains("vv_dextrose"));
  EXPECT_EQ(ZQVessrinVitalsNative::Get(body), nullptr);
  Switch(ZQBuiltinMods::VessrinVitalsId, true);
  EXPECT_FLOAT_EQ(ZQVessrinVitalsNative::Get(body)->drugEpinephrine, 0) << "a fresh state after a switch-off";
}

TEST_F(NativeModsTest, VitalsMonitorLayoutAndText) {
  struct Case {
    float h;
    int font;
    float top, w, hgt;
  };
  // The scale is 1 at a height of 720 and is limited at both ends: 1440 gives 1.35 instead of 2,
  // and 480 gives 0.75 instead of 0.667. The font size is a whole number, so 14 * 1.35 = 18.9
  // becomes 19 and 10.5 becomes 10.
  for (const Case& c : {Case{720, 14, 92, 360, 80}, Case{1440, 19, 92 * 1.35f, 360 * 1.35f, 80 * 1.35f},
                        Case{480, 10, 92 * 0.75f, 270, 60}}) {
    auto l = ZQVessrinVitalsNative::Layout(c.h);
    EXPECT_EQ(l.fontSize, c.font) << c.h;
    EXPECT_FLOAT_EQ(l.x, 12);
    // y counts from the bottom edge, so the distance from the top is height minus y: 720 - 628 =
    // 92.
    EXPECT_NEAR(c.h - l.y, c.top, 1e-3f);
    EXPECT_NEAR(l.width, c.w, 1e-3f);
    EXPECT_NEAR(l.height, c.hgt, 1e-3f);
  }
  ZQVessrinVitalsState s;
  // Shown with one decimal, so 7.84 prints as 7.8. The fields not set here print their defaults.
  s.potassium = 7.84f;
  s.rhythm = "Hyperkalemic sine wave";
  EXPECT_EQ(ZQVessrinVitalsNative::MonitorText(s),
            "VV  Hyperkalemic sine wave\nK  7.8 mmol/L   Ca  9.5 mg/dL\npH 7.40   PaO\u2082 95   PaCO\u2082 40");
}

}  // namespace
