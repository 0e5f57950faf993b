// Damaged and hostile save files are refused whole or lose only the piece at
// fault; the mends of the load order each keep a continued run intact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "additions/SteamManager.h"
#include "core/ConsoleScript.h"
#include "run/SaveFields.h"
#include "run/SaveFixture.h"
#include "run/Saveable.h"

namespace savetest {
namespace {

// Puts damaged, extreme and oddly timed saves through the continue path and checks how much of the
// run survives. A case usually takes a record of the rich run, edits its JSON, writes it back
// gzipped and continues. A loadedRun flag still set afterwards means the load went through, and a
// cleared one means it was cancelled. Alerts are matched by a fragment of their text, so the
// wording of the messages is part of what is tested. The later tests continue or save again to
// show that effects, components and settings are not applied twice.
bool AnyAlert(const std::string& part) {
  for (const auto& a : SaveSystem::RecentAlerts())
    if (a.find(part) != std::string::npos) return true;
  return false;
}

class SaveFaultTest : public SaveTest {
 protected:
  // A valid record of the rich run, to be damaged by each case.
  eng::json ValidRecord() {
    // The record has to be built before the restart, which replaces the rich body and world. After
    // it the scene holds a new body, so a blood volume of 61.25 seen later can come from nothing
    // but a loaded file.
    MakeRichRun();
    eng::json r = SaveSystem::BuildRecord();
    Restart();
    return r;
  }
  void Continue() {
    // ApplyRunStart reads the save when this flag is set and starts a new run otherwise, so the
    // flag must be set first.
    SaveSystem::loadedRun = true;
    world->ApplyRunStart();
  }
  // Takes a refusal as whole when the flag is cleared, the save is gone from its path, the same
  // bytes lie under the corrupt suffix, and neither the bandage in hand 0 nor the blood volume of
  // the rich run arrived. The exact float comparison is sound because 61.25 has an exact binary
  // form. It needs a scene into which no rich run was loaded before.
  bool RefusedWhole(const std::string& originalBytes) {
    return !SaveSystem::loadedRun && !SaveSystem::HasSave() &&
           eng::Files::ReadText(savePath() + SaveSystem::kCorruptSuffix) == originalBytes && body->GetItem(0) == nullptr &&
           body->bloodVolume != 61.25f;
  }
};

TEST_F(SaveFaultTest, ASaveTruncatedAtEveryTenthByteIsRefusedWholeAndKeptAside) {
  std::string full = eng::GzipCompress(ValidRecord().dump());
  // The cuts fall at 0, 10, 20 and so on below the full size, so the first is an empty file and
  // the complete file is not among them. The file is written anew in each round because a refusal
  // moves it aside. The scene is reused, which works as long as a refused load leaves no trace in
  // it.
  for (size_t n = 0; n < full.size(); n += 10) {
    std::string cut = full.substr(0, n);
    writeSave(cut);
    Continue();
    ASSERT_TRUE(RefusedWhole(cut)) << "cut at " << n;
  }
  EXPECT_TRUE(AnyAlert("could not be parsed"));
}

TEST_F(SaveFaultTest, HostileSavesAreRefusedWhole) {
  eng::json valid = ValidRecord();
  struct Case {
    const char* what;
    std::function<std::string(eng::json)> make;
  };
  // Turns an in-place edit into a function from record to text. The record comes in by value, so
  // an edit changes a copy and the valid record stays whole for the next case.
  auto edit = [](std::function<void(eng::json&)> f) {
    return [f](eng::json r) {
      f(r);
      return r.dump();
    };
  };
  // These faults are in the shape of the record, or are values of a wrong kind or size within the
  // item lists, and they cost the whole file. Compare the slot here, which does not fit an
  // integer, with slot 9999 in the next test, which costs one item.
  std::vector<Case> cases = {
      {"not JSON", [](eng::json) { return std::string("{\"body\":"); }},
      {"an array", [](eng::json) { return std::string("[1,2]"); }},
      {"no body", edit([](eng::json& r) { r.erase("body"); })},
      {"body is a number", edit([](eng::json& r) { r["body"] = 3; })},
      {"sixteen limbs", edit([](eng::json& r) { r["limbs"].push_back(eng::json::object()); })},
      {"items not a list", edit([](eng::json& r) { r["items"] = "oops"; })},
      {"huge item count", edit([](eng::json& r) {
         // The six items of the rich run become 5006, while itemComponents keeps its six maps.
         for (int i = 0; i < 5000; ++i) r["items"].push_back(r["items"][0]);
       })},
      {"item of the wrong type", edit([](eng::json& r) { r["items"][1] = 7; })},
      {"condition of the wrong type", edit([](eng::json& r) { r["items"][0]["condition"] = "x"; })},
      {"slot beyond an integer", edit([](eng::json& r) { r["items"][0]["slot"] = 1e12; })},
      {"no such label colour", edit([](eng::json& r) { r["items"][0]["swatch"] = 99; })},
      {"huge label", edit([](eng::json& r) { r["items"][0]["label"] = std::string(100000, 'a'); })},
      {"fewer component maps", edit([](eng::json& r) { r["itemComponents"].erase(r["itemComponents"].size() - 1); })},
      {"component map of numbers", edit([](eng::json& r) { r["itemComponents"][0]["X"] = 1; })},
      {"deep nesting", edit([](eng::json& r) {
         // An empty array wrapped a hundred times gives 101 nested arrays. An unknown body field
         // alone would be skipped with an alert, as the next test shows for "wingspan", so it is
         // the depth that has the file refused.
         eng::json deep = eng::json::array();
         for (int i = 0; i < 100; ++i) deep = eng::json::array({deep});
         r["body"]["extra"] = deep;
       })},
  };
  // No restart between cases: had one case put an item in hand 0, the later ones would fail as
  // well.
  for (const Case& c : cases) {
    std::string bytes = eng::GzipCompress(c.make(valid));
    writeSave(bytes);
    Continue();
    EXPECT_TRUE(RefusedWhole(bytes)) << c.what;
  }
  // A small file that inflates past the limit.
  std::string bomb = eng::GzipCompress(std::string(SaveReader::kMaxTextBytes + 1, ' '));
  writeSave(bomb);
  Continue();
  EXPECT_TRUE(RefusedWhole(bomb)) << "gzip bomb";
}

TEST_F(SaveFaultTest, APieceAtFaultIsSkippedWithAnAlertAndTheRestLoads) {
  eng::json valid = ValidRecord();
  struct Case {
    const char* what;
    std::function<void(eng::json&)> damage;
    const char* alert;
  };
  // The damage stays clear of what is checked after the load: the blood volume, the pouch in hand
  // 1 and the worn pack. Component map 4 belongs to the water bottle inside that pack, and setting
  // 7 is the time limit.
  std::vector<Case> cases = {
      {"unknown item id", [](eng::json& r) { r["items"][0]["id"] = "nosuchthing"; }, "creating item \"nosuchthing\""},
      {"no such slot", [](eng::json& r) { r["items"][0]["slot"] = 9999; }, "has no inventory slot 9999"},
      {"unknown body field", [](eng::json& r) { r["body"]["wingspan"] = 3.0; }, "body field \"wingspan\""},
      {"body field of the wrong type", [](eng::json& r) { r["body"]["heartRate"] = "fast"; }, "setting body field \"heartRate\""},
      {"unknown component class", [](eng::json& r) { r["itemComponents"][4]["Nope, X"] = eng::json::object(); },
       "\"Nope, X\" is not a valid type"},
      {"no such layer", [](eng::json& r) { r["biome"] = 1000000; }, "is no layer"},
      {"endless rarity", [](eng::json& r) { r["lootRarity"] = "Infinity"; }, "rarity multiplier"},
      {"setting out of range", [](eng::json& r) { r["runSettings"][7]["Item2"] = 1e30; }, "outside its range"},
      {"more recipes than the table",
       [](eng::json& r) {
         // The list is rebuilt with 138 entries, indexes 0 to 137. The recipe table has 137 rows,
         // 0 to 136, so the last entry is the one the alert names.
         r["savedRecipeData"]["saved"] = eng::json::array();
         for (int i = 0; i < 138; ++i) r["savedRecipeData"]["saved"].push_back({{"Item1", false}, {"Item2", 1}});
       },
       "recipe 137, which this build does not have"},
      {"a recipe entry of the wrong kind", [](eng::json& r) { r["savedRecipeData"]["saved"][0] = "made"; },
       "not a (made, INT) pair"},
  };
  for (const Case& c : cases) {
    // Loads succeed in this test and fill the hands and the body, so each case needs a new scene.
    // Otherwise the checks below could pass on what an earlier case left behind.
    Restart();
    eng::json r = valid;
    c.damage(r);
    writeSaveText(r.dump());
    Continue();
    // The flag stays set, unlike after a refusal of the whole file.
    EXPECT_TRUE(SaveSystem::loadedRun) << c.what;
    EXPECT_TRUE(AnyAlert(c.alert)) << c.what;
    EXPECT_FLOAT_EQ(body->bloodVolume, 61.25f) << c.what;
    EXPECT_NE(body->GetItem(1), nullptr) << c.what;
    EXPECT_NE(body->GetWearableBySlotID("back"), nullptr) << c.what;
  }
}

TEST_F(SaveFaultTest, ImpossibleVitalsAreRefusedFieldByFieldAndTheRunGoesOn) {
  eng::json valid = ValidRecord();
  // One of the two member pointers is set and the other is null. That choice also decides whether
  // the body or limb 0 is damaged, read and compared.
  struct Case {
    const char* field;
    eng::json value;
    float Body::*bodyMember;
    float Limb::*limbMember;
  };
  // JSON has no literal for NaN or infinity, so these are given as strings. 3.4e38 and 3e38 still
  // fit a float, whose largest value is about 3.4028e38, so a test for finiteness would let them
  // through and a range is needed.
  const Case cases[] = {
      {"brainHealth", "NaN", &Body::brainHealth, nullptr},
      {"temperature", 3.4e38, &Body::temperature, nullptr},
      {"bloodVolume", "NaN", &Body::bloodVolume, nullptr},
      {"heartRate", "Infinity", &Body::heartRate, nullptr},
      {"consciousness", -5.0, &Body::consciousness, nullptr},
      {"maxSpeed", "-Infinity", &Body::maxSpeed, nullptr},
      {"skinHealth", "NaN", nullptr, &Limb::skinHealth},
      {"muscleHealth", 1e9, nullptr, &Limb::muscleHealth},
      {"pain", "Infinity", nullptr, &Limb::pain},
      // Finite but far outside anything play reaches: a black world, then an abort at quit.
      {"maxSpeed", -3e38, &Body::maxSpeed, nullptr},
      {"moveForce", 3e38, &Body::moveForce, nullptr},
      {"jumpSpeed", -1e30, &Body::jumpSpeed, nullptr},
      {"happiness", -3e38, &Body::happiness, nullptr},
      {"bleedAmount", 3e38, nullptr, &Limb::bleedAmount},
  };
  for (const Case& c : cases) {
    // The value to compare with is read from the new body after this restart and before the load.
    Restart();
    Limb* limb = body->limbs[0];
    // The refused field keeps the new body's value; every other field loads.
    const float before = c.bodyMember ? body->*c.bodyMember : limb->*c.limbMember;
    eng::json r = valid;
    (c.bodyMember ? r["body"] : r["limbs"][0])[c.field] = c.value;
    writeSaveText(r.dump());
    Continue();
    EXPECT_TRUE(SaveSystem::loadedRun) << c.field;
    EXPECT_TRUE(AnyAlert(std::string("field \"") + c.field + "\"")) << c.field;
    EXPECT_FLOAT_EQ(c.bodyMember ? body->*c.bodyMember : limb->*c.limbMember, before) << c.field;
    // When the blood volume is itself the damaged field, the body keeps its fresh value instead of
    // the file's 61.25, and the check above has already covered that.
    if (c.bodyMember != &Body::bloodVolume) {
      EXPECT_FLOAT_EQ(body->bloodVolume, 61.25f) << c.field;
    }
    // Letting the game run for a while shows that the value kept is one the body can live with. A
    // NaN would spread through the sums that use it, and the finiteness checks below would catch
    // it.
    step(120);
    EXPECT_TRUE(body->alive()) << c.field;
    EXPECT_TRUE(std::isfinite(body->brainHealth) && std::isfinite(body->temperature)) << c.field;
    // The file still stands at its path, so refusing one field does not move the save aside.
    EXPECT_TRUE(SaveSystem::HasSave()) << c.field;
    // The next save keeps the body's own value, not the file's.
    const eng::json again = SaveSystem::BuildRecord();
    // Picks the same field out of the new record, again from the body or from limb 0.
    const eng::json& saved = c.bodyMember ? again["body"][c.field] : again["limbs"][0][c.field];
    // A string such as "NaN" fails the first half. A NaN held as a number fails the second,
    // because a comparison with NaN is false.
    EXPECT_TRUE(saved.is_number() && std::fabs(saved.get<double>()) < 1e7) << c.field << " " << saved.dump();
  }
}

// Every number of every saved record is read within a range: a finite but
// absurd value is refused by each field, whatever its kind.
TEST_F(SaveFaultTest, EverySavedNumberHasItsRange) {
  // Offers each field in a table four values, two floating and two integer. Two thousand million
  // fits a signed 32-bit integer, whose largest value is 2147483647, so an integer field has to
  // refuse it by its range and not by its width.
  auto refusesAll = [](const auto& table, auto& object, const std::string& owner) {
    for (const auto& f : table.fields())
      for (const eng::json& v : {eng::json(-3e38), eng::json(3e38), eng::json(int64_t(-2000000000)),
                                 eng::json(int64_t(2000000000))}) {
        std::string err;
        EXPECT_FALSE(f.read(object, v, &err)) << owner << "." << f.name << " took " << v.dump();
      }
  };
  refusesAll(savefields::BodyFields(), *body, "Body");
  refusesAll(savefields::LimbFields(), *body->limbs[0], "Limb");
  // The component classes: each field set on a fresh component of its class.
  for (const SaveableClass& k : Saveable::Classes()) {
    eng::GameObject* go = eng::GameObject::Create("probe");
    eng::Component* comp = k.add(go);
    ASSERT_TRUE(comp) << k.name;
    // The field names come from what the class writes for a fresh component, so a field added to
    // its writer is tested too.
    const eng::json written = k.write(comp);
    for (const auto& [field, value] : written.items())
      for (const eng::json& v : {eng::json(-3e38), eng::json(int64_t(-2000000000)), eng::json(int64_t(2000000000))}) {
        std::string err;
        // Whatever result set gives other than Ok counts as a refusal.
        EXPECT_NE(k.set(comp, field, v, &err), SaveableClass::SetResult::Ok) << k.name << "." << field << " took " << v.dump();
      }
    // The probe goes at once, so that no test component stays in the scene while the next class is
    // tried.
    eng::Engine::DestroyImmediate(go);
  }
}

// --- Mends of the load order -------------------------------------------------------------

TEST_F(SaveFaultTest, AContinuedFirstLayerRunDoesNotGetTheFirstLayerEffectsAgain) {
  // Starts from the normal preset and switches on the three settings whose effects belong to the
  // first layer.
  auto map = RunSettings::Apply("normal");
  for (auto& [name, value] : map)
    if (name == "mindwiped" || name == "permanentaddiction" || name == "zeroskills") value = true;
  WorldGeneration::runSettings = RunSettings::ToLookup(map);
  world->ApplyRunStart();  // a fresh run on the first layer
  // Counting right after the fresh start fixes the baseline at one of each, so a second
  // application on continuing would show as two.
  ASSERT_EQ(body->gameObject()->GetComponents<MindwipeScript>().size(), 1u);
  ASSERT_EQ(body->gameObject()->GetComponents<Painkillers>().size(), 1u);
  auto heroin = [&] {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (Item* it : body->GetAllItemsThorough()) n += it->id == "heroin";
    return n;
  };
  ASSERT_EQ(heroin(), 1);
  body->skills.STR = 6;  // gained during the layer
  // SaveCurrentLayer names the layer being played, so the file says 0 and the continue starts on
  // the first layer again. That is the one case where its effects could be applied twice.
  ASSERT_TRUE(SaveSystem::SaveCurrentLayer());
  ASSERT_EQ(savedRecord()["biome"], 0);

  ContinueRun();
  EXPECT_EQ(world->biomeDepth, 0);
  EXPECT_EQ(body->gameObject()->GetComponents<MindwipeScript>().size(), 1u);
  EXPECT_EQ(body->gameObject()->GetComponents<Painkillers>().size(), 1u);
  EXPECT_EQ(heroin(), 1);
  // A second pass of the zero-skills setting would have wiped the strength gained since the start.
  EXPECT_EQ(body->skills.STR, 6);
  // SaveGame throws when the body holds two components of one saved class, as the next test shows,
  // so getting through this call also rules out duplicates.
  SaveSystem::SaveGame();  // and the continued run saves again
}

TEST_F(SaveFaultTest, PlayerComponentsAreReusedOnLoadAndADuplicateSaveKeepsThePreviousFile) {
  MakeRichRun();
  SaveSystem::SaveGame();
  Restart();
  // The 5 differs from the saved 30, so the checks below tell a reused component (one, with 30)
  // from an added one (two) and from an ignored record (one, with 5).
  body->gameObject()->AddComponent<SleepingPills>()->amount = 5;  // the new scene's body already has one
  Continue();
  auto pills = body->gameObject()->GetComponents<SleepingPills>();
  ASSERT_EQ(pills.size(), 1u);
  EXPECT_FLOAT_EQ(pills[0]->amount, 30);
  SaveSystem::SaveGame();
  std::string good = saveBytes();

  // A second component of the same class makes the record ambiguous. The save has to throw before
  // it touches the file, so the bytes on disk stay those of the last good save.
  body->gameObject()->AddComponent<SleepingPills>();
  EXPECT_THROW(SaveSystem::SaveGame(), std::runtime_error);
  EXPECT_TRUE(AnyAlert("could not be saved"));
  EXPECT_EQ(saveBytes(), good);
}

TEST_F(SaveFaultTest, BadItemRecordsStopTheLoadBeforeAnythingIsApplied) {
  eng::json r = ValidRecord();
  r["items"] = "oops";
  std::string bytes = eng::GzipCompress(r.dump());
  writeSave(bytes);
  // Read from the new body, so that equality after the load shows that no body field was applied
  // before the bad item list stopped it.
  float blood = body->bloodVolume;
  Continue();
  EXPECT_FALSE(SaveSystem::loadedRun);
  EXPECT_EQ(body->bloodVolume, blood);
  EXPECT_TRUE(AnyAlert("Loading has been cancelled"));
  EXPECT_EQ(eng::Files::ReadText(savePath() + SaveSystem::kCorruptSuffix), bytes);
  SaveSystem::SaveGame();  // a later save of the new run leaves the kept file alone
  EXPECT_EQ(eng::Files::ReadText(savePath() + SaveSystem::kCorruptSuffix), bytes);
}

TEST_F(SaveFaultTest, WorldStateStepsApplyIndependentlyWithTheCheatMarkFirst) {
  eng::json r = ValidRecord();
  r["cheatedSave"] = true;
  // An unknown name makes the run settings step fail. The other values checked below must arrive
  // all the same, and the mark for a cheated save must not be lost with the failed step.
  r["runSettings"].push_back({{"Item1", "nosuchsetting"}, {"Item2", 1.0}});
  // This and the calorie count differ from the rich run's 123.5 and 2150, so the checks cannot be
  // met by values left over from building the record.
  r["runTime"] = 77.0;
  r["caloriesConsumed"] = 900;
  writeSaveText(r.dump());
  Continue();
  EXPECT_TRUE(AnyAlert("applying world state"));
  EXPECT_TRUE(SteamManager::disableAchievements);
  EXPECT_FLOAT_EQ(SaveSystem::savedRunTime, 77);
  EXPECT_EQ(cam->caloriesConsumed, 900);
  // The last of the ten saved happiness values.
  EXPECT_FLOAT_EQ(body->lastHappiness[9], -10);
  EXPECT_EQ(world->biomeDepth, 4);
  // The warning has to be the newest alert, after the one about the failed step, or it would not
  // be the line the player sees last.
  ASSERT_FALSE(SaveSystem::RecentAlerts().empty());
  EXPECT_NE(SaveSystem::RecentAlerts().back().find("previously cheated"), std::string::npos);
  // The player sees it: the console opens with the warning as its last line.
  ASSERT_NE(ConsoleScript::instance, nullptr);
  EXPECT_TRUE(ConsoleScript::instance->active);
  ASSERT_FALSE(ConsoleScript::instance->logs.empty());
  EXPECT_NE(ConsoleScript::instance->logs.back().find("previously cheated"), std::string::npos);
}

TEST_F(SaveFaultTest, RunSettingPairsAreMergedOntoTheDefaults) {
  eng::json r = ValidRecord();
  // One pair replaces the whole list, so the remaining settings must come from the defaults.
  r["runSettings"] = eng::json::array({{{"Item1", "timelimit"}, {"Item2", 30.0}}});
  writeSaveText(r.dump());
  Continue();
  // One setting from the file and 49 defaults make 50.
  EXPECT_EQ(WorldGeneration::runSettings.size(), 50u);
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("timelimit"), 30);
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("bleedrate"), 1);
  // The limit is set in minutes and kept by the world in seconds: 30 * 60 = 1800.
  EXPECT_FLOAT_EQ(world->maxTimePerLayer, 1800);
}

}  // namespace
}  // namespace savetest
