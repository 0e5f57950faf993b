// A run saved and continued in a fresh scene comes back field by field, and
// the file has the layout other builds read.
#include <gtest/gtest.h>

#include "body/WoundView.h"
#include "engine/ui/UiText.h"
#include "run/SaveFields.h"
#include "run/Saveable.h"
#include "run/SaveFixture.h"
#include "substances/Recipes.h"

namespace savetest {
namespace {

// Checks the save format from both sides. Runs written by SaveGame are continued in a fresh scene
// and compared, and the fixed text held here is loaded without the writer taking part, so a
// mistake shared by writer and reader would still show. SaveGame names the layer after the current
// one and SaveCurrentLayer the current one, which explains the layer numbers expected below. The
// other tests pin the layout of the record, the conversion of setting values, the compression, and
// the states in which saving or loading must not happen.
const char* const kFixtureSave =
#include "run/FixtureSave.inc"
    ;

TEST_F(SaveTest, ARichRunComesBackFieldByField) {
  MakeRichRun();
  // Built while the original scene still stands, because the continue replaces the body and the
  // world it is read from.
  eng::json before = SaveSystem::BuildRecord();
  SaveSystem::SaveGame();
  ContinueRun();
  // The message is evaluated when the check fails, and then the list is not empty, so front() is
  // not reached on an empty list.
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  EXPECT_TRUE(SaveSystem::loadedRun);
  // The continued scene writes the same record: every saved field is restored
  // (the layer index is the continued one, so the next save names the one after).
  eng::json after = SaveSystem::BuildRecord();
  // The run stood on layer 3 and its file names 4. The continued world stands on 4, so its own
  // record names 5, and the value is set back before the comparison.
  EXPECT_EQ(after["biome"], 5);
  after["biome"] = 4;
  // The difference is a JSON Patch, a list of edits, so equal records give an empty list.
  // Comparing its text makes a failure print the paths that differ.
  EXPECT_EQ(eng::json::diff(before, after).dump(), "[]");

  EXPECT_FLOAT_EQ(body->bloodVolume, 61.25f);
  EXPECT_EQ(body->skills.STR, 12);
  EXPECT_TRUE(body->limbs[4]->broken);
  EXPECT_EQ(body->limbs[9]->prostheticInfo.appearancePath, "prosthetics/peg");
  EXPECT_EQ(world->biomeDepth, 4);  // saved on layer 3: the next layer
  EXPECT_FLOAT_EQ(SaveSystem::savedRunTime, 123.5f);
  EXPECT_EQ(WorldGeneration::GetRunSettingInt("ambientlight"), 2);
  // Comes from the relaxed preset the rich run uses. The restart sets the normal preset first, so
  // the saved settings have to replace it.
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("timelimit"), 120);
  Item* held = body->GetItem(0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->label, "Caf\xC3\xA9 \xE2\x98\x95");
  EXPECT_EQ(body->GetItem(1)->GetComponent<Container>()->Contents().size(), 1u);
  Item* pack = body->GetWearableBySlotID("back");
  ASSERT_NE(pack, nullptr);
  auto inside = pack->GetComponent<Container>()->Contents();
  // The contents keep the order in which they were loaded: the bottle first, then the bread.
  ASSERT_EQ(inside.size(), 2u);
  auto* wat = inside[0]->GetComponent<WaterContainerItem>();
  ASSERT_NE(wat, nullptr);
  ASSERT_EQ(wat->stack.size(), 2u);
  EXPECT_FLOAT_EQ(wat->stack[0].amount, 412.5f);
  // One component and no more, so loading neither loses nor doubles it.
  EXPECT_EQ(body->gameObject()->GetComponents<Painkillers>().size(), 1u);
  EXPECT_TRUE(body->GetComponent<Painkillers>()->permanent);
  EXPECT_FLOAT_EQ(body->limbs[6]->GetComponent<ChilledLimb>()->timeLeft, 80);
}

TEST_F(SaveTest, ANewRunsCharacterIsDrawnShownOnThePanelAndKeptInTheSave) {
  // Drawn when the controller started on a new run.
  const auto d = SaveSystem::characterDetails;
  // The height range scales with the body, and both bounds are cut to whole numbers by the same
  // cast.
  EXPECT_GE(d[0], static_cast<int>(130 * body->heightMultiplier));
  EXPECT_LE(d[0], static_cast<int>(160 * body->heightMultiplier));
  EXPECT_GE(d[1], 10);
  EXPECT_LE(d[1], 25);
  EXPECT_GE(d[2], 1);
  EXPECT_LE(d[2], 99999);
  EXPECT_GE(d[3], 0);
  EXPECT_LE(d[3], 9);
  SaveSystem::SaveGame();
  EXPECT_EQ(savedRecord()["cId"], d[2]);
  EXPECT_EQ(savedRecord()["cHeight"], d[0]);
  ContinueRun();
  EXPECT_EQ(SaveSystem::characterDetails, d);  // the continued run keeps its character
  // The health panel shows them.
  WoundView* view = WoundView::CreatePanel(cam);
  ASSERT_NE(view, nullptr);
  // The panel is created after the continue, so the details are handed to it here.
  SaveSystem::ApplyCharacterDetails(d);
  EXPECT_EQ(view->cInfo, d);
  EXPECT_EQ(view->specimenId, d[2]);
  ASSERT_NE(view->bodyStatText, nullptr);
  // Height, age and number joined: 148, 21 and 31337 would read "148cm | 21y | #31337".
  EXPECT_EQ(view->bodyStatText->text(), std::to_string(d[0]) + "cm | " + std::to_string(d[1]) + "y | #" +
                                            std::to_string(d[2]));
}

TEST_F(SaveTest, RecipeKnowledgeAndTheMercRunComeBack) {
  // The indexes below and the 138-entry case of the fault tests depend on this size.
  ASSERT_EQ(Recipes::recipes.size(), 137u);
  Recipes::recipes[3].hasMadeBefore = true;
  Recipes::recipes[10].INT = 0;  // a blueprint was used
  world->isMercRun = true;
  SaveSystem::SaveGame();
  const eng::json saved = savedRecord()["savedRecipeData"]["saved"];
  ASSERT_EQ(saved.size(), 137u);
  // A pair holds whether the recipe was made and its current INT. Recipe 3 keeps its INT of 2,
  // while the blueprint's 0 is saved for recipe 10.
  EXPECT_EQ(saved[3], (eng::json{{"Item1", true}, {"Item2", 2}}));
  ContinueRun();
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  EXPECT_TRUE(Recipes::recipes[3].hasMadeBefore);
  EXPECT_FALSE(Recipes::recipes[4].hasMadeBefore);
  EXPECT_EQ(Recipes::recipes[10].INT, 0);
  // This flag is not one of the two values a pair holds, so the pairs cannot bring it back. Its
  // neighbour 128 shows that it is not simply set for the whole table.
  EXPECT_TRUE(Recipes::recipes[129].specialKnown);
  EXPECT_FALSE(Recipes::recipes[128].specialKnown);
}

TEST_F(SaveTest, RecordLayoutMembersInOrderAsciiAndContainersBeforeTheirContents) {
  MakeRichRun();
  SaveSystem::SaveGame();
  std::string text = SaveSystem::Unzip(saveBytes());
  // Read as unsigned char, since a byte above 127 could be negative as a plain char and pass the
  // comparison.
  for (unsigned char c : text) ASSERT_LT(c, 128u);
  // The first space in the whole text must be the one inside the label. "Caf" is 3 characters and
  // the escape of the accented letter is 6, which puts that space 9 after the start of the label.
  EXPECT_EQ(text.find(' '), text.find("Caf\\u00e9 \\u2615") + 9) << "no whitespace between tokens";
  EXPECT_NE(text.find("\"label\":\"Caf\\u00e9 \\u2615\""), std::string::npos);
  // Without the fraction a whole float would look like an integer to a reader that tells the two
  // apart by their text.
  EXPECT_NE(text.find("\"bloodVesselSize\":1.0,"), std::string::npos) << "floats keep a fractional part";

  eng::json r = eng::json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [k, _] : r.items()) keys.push_back(k);
  // The order is part of the layout, so a new member breaks this list even if it loads well.
  EXPECT_EQ(keys, (std::vector<std::string>{"body", "limbs", "items", "itemComponents", "bodyComponents",
                                            "limbComponents", "biome", "endlessLoops", "totalTraveled", "runTime",
                                            "cHeight", "cAge", "cId", "cVer", "savedRecipeData", "lastHappiness",
                                            "trapRarity", "lootRarity", "caloriesConsumed", "character",
                                            "isMercRun", "cheatedSave", "runSettings"}));
  // Exact counts make a field that is added or dropped fail here instead of passing unnoticed.
  EXPECT_EQ(r["body"].size(), 62u);
  EXPECT_EQ(r["body"].begin().key(), "maxSpeed");
  EXPECT_EQ(r["limbs"].size(), 15u);
  EXPECT_EQ(r["limbs"][0].size(), 19u);
  EXPECT_EQ(r["limbComponents"].size(), 15u);
  // Limb 0 carries no saved component but still has an empty map, because the list is matched to
  // the limbs by index.
  EXPECT_TRUE(r["limbComponents"][0].empty());
  const auto& skills = r["body"]["skills"];
  EXPECT_EQ(skills.size(), 18u);
  // The distance of a skill from 10: the rich run has a strength of 12, and 12 - 10 = 2.
  EXPECT_FLOAT_EQ(skills["STRFrom10"].get<float>(), 2);
  EXPECT_EQ(r["body"]["corpsesSeen"], 3);

  // Hand 0: the bandage; hand 1: the pouch, then its bandage; worn pack, then its two items.
  const auto& items = r["items"];
  ASSERT_EQ(items.size(), 6u);
  std::vector<std::pair<std::string, int>> slots;
  for (const auto& it : items) slots.emplace_back(it["id"], it["slot"]);
  // An item inside a container repeats the slot of its holder: the bandage in the pouch has 1,
  // like the pouch. The worn pack and what is in it have -1. The container comes before its
  // contents.
  EXPECT_EQ(slots, (std::vector<std::pair<std::string, int>>{
                       {"bandage", 0}, {"medkit", 1}, {"bandage", 1}, {"smallpack", -1}, {"waterbottle", -1}, {"bread", -1}}));
  EXPECT_TRUE(items[0]["wearSlot"].is_null());
  // The bottle is not worn itself. It carries the wear slot of the pack around it, while an item
  // in a hand has null.
  EXPECT_EQ(items[4]["wearSlot"], "back");
  // The two lists run in parallel: the map at an index belongs to the item at that index.
  EXPECT_EQ(r["itemComponents"].size(), items.size());
  EXPECT_TRUE(r["itemComponents"][0].empty());
  // Component maps are keyed by class name, a comma and a fixed qualifier text, so a renamed class
  // would no longer match older files.
  EXPECT_TRUE(r["itemComponents"][4].contains(std::string("WaterContainerItem, ") + Saveable::kQualifiers));
  // The painkillers and the sleeping pills.
  EXPECT_EQ(r["bodyComponents"].size(), 2u);

  const auto& pairs = r["runSettings"];
  ASSERT_EQ(pairs.size(), 50u);
  EXPECT_EQ(pairs[9]["Item1"], "enemystrength");
  // The limit of 120 is a whole number but must be written as a float, so that its kind survives
  // in the file.
  EXPECT_TRUE(pairs[7]["Item2"].is_number_float());    // timelimit
  EXPECT_TRUE(pairs[6]["Item2"].is_number_integer());  // ambientlight
  EXPECT_TRUE(pairs[0]["Item2"].is_boolean());
}

// Built from the written description of the format, not by our writer.
TEST_F(SaveTest, AFileWrittenFromTheFormatDescriptionLoadsItsValues) {
  // The text is compressed on writing, so it passes through the same reader as a save of the game.
  writeSaveText(kFixtureSave);
  ContinueRun();
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty()) << SaveSystem::RecentAlerts().front();
  EXPECT_FLOAT_EQ(body->bloodVolume, 55.5f);
  EXPECT_FLOAT_EQ(body->hunger, 42);
  EXPECT_TRUE(body->eyeGone);
  EXPECT_EQ(body->skills.INT, 14);
  EXPECT_FLOAT_EQ(body->skills.expSTR, 250.5f);
  EXPECT_TRUE(body->limbs[3]->dislocated);
  EXPECT_FLOAT_EQ(body->limbs[3]->skinHealth, 33);
  EXPECT_TRUE(body->limbs[12]->prostheticInfo.hasProsthetic);
  EXPECT_EQ(body->limbs[12]->prostheticInfo.maxHoles, 4);
  Item* wrench = body->GetItem(0);
  ASSERT_NE(wrench, nullptr);
  EXPECT_EQ(wrench->id, "wrench");
  EXPECT_FLOAT_EQ(wrench->condition, 0.75f);
  EXPECT_EQ(wrench->label, "mine");
  EXPECT_EQ(wrench->colorSwatch, 2);
  Item* pack = body->GetWearableBySlotID("back");
  // From here down the checks follow the nesting: the pack, its one item, and the liquid in that
  // item.
  ASSERT_NE(pack, nullptr);
  ASSERT_EQ(pack->GetComponent<Container>()->Contents().size(), 1u);
  auto* wat = pack->GetComponent<Container>()->Contents()[0]->GetComponent<WaterContainerItem>();
  ASSERT_NE(wat, nullptr);
  ASSERT_EQ(wat->stack.size(), 1u);
  EXPECT_EQ(wat->stack[0].liquidId, "water");
  EXPECT_FLOAT_EQ(wat->stack[0].amount, 300);
  ASSERT_NE(body->GetComponent<SleepingPills>(), nullptr);
  EXPECT_FLOAT_EQ(body->GetComponent<SleepingPills>()->amount, 45);
  ASSERT_NE(body->limbs[5]->GetComponent<ChilledLimb>(), nullptr);
  EXPECT_FLOAT_EQ(body->limbs[5]->GetComponent<ChilledLimb>()->maxTime, 150);
  EXPECT_EQ(world->biomeDepth, 2);
  EXPECT_EQ(world->totalTraveled, 300);
  EXPECT_FLOAT_EQ(world->lootRarityMultiplier, 0.95f);
  EXPECT_FLOAT_EQ(SaveSystem::savedRunTime, 3723.5f);
  EXPECT_EQ(cam->caloriesConsumed, 1800);
  EXPECT_EQ(SaveSystem::characterDetails, (std::array<int, 4>{148, 21, 31337, 4}));
  EXPECT_FLOAT_EQ(body->lastHappiness[1], -12.5f);
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("timelimit"), 90);
  EXPECT_EQ(WorldGeneration::GetRunSettingInt("startingsupplies"), 2);
  EXPECT_FALSE(WorldGeneration::GetRunSettingBool("forcesleep"));
  EXPECT_FLOAT_EQ(WorldGeneration::GetRunSettingFloat("bleedrate"), 1);  // not in the file: the default
}

TEST(SavePairs, PairValuesReadBackAsTheirSettingsKind) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // Values pass through text on their way to the settings. A whole float loses its fraction ("1.0"
  // becomes "1") and a boolean gets a capital letter.
  for (const char* v : {"1.0", "3", "false"}) pairs.emplace_back("", SaveSystem::PairValueText(eng::json::parse(v)));
  EXPECT_EQ(pairs[0].second, "1");
  EXPECT_EQ(pairs[1].second, "3");
  EXPECT_EQ(pairs[2].second, "False");
  EXPECT_EQ(SaveSystem::PairValueText(eng::json::parse("1.5")), "1.5");
  // The kind comes from the name of the setting and not from the text, so "1" becomes the float 1
  // for the time limit. Booleans are read whatever the case of their letters, and the order of the
  // pairs is kept.
  auto map = SaveSystem::TupleListToDic({{"timelimit", "1"}, {"ambientlight", "3"}, {"strokes", "fAlSe"}});
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(std::get<float>(map[0].second), 1.0f);
  EXPECT_EQ(std::get<int>(map[1].second), 3);
  EXPECT_EQ(std::get<bool>(map[2].second), false);
  struct Bad {
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  // In turn: a name in the wrong case, a name given twice, a word for a float, a digit for a
  // boolean and a fraction for an integer. One bad pair makes the whole conversion throw.
  for (const Bad& b : {Bad{{{"Timelimit", "1"}}}, Bad{{{"timelimit", "1"}, {"timelimit", "2"}}},
                       Bad{{{"timelimit", "fast"}}}, Bad{{{"strokes", "1"}}}, Bad{{{"ambientlight", "1.5"}}}})
    EXPECT_THROW(SaveSystem::TupleListToDic(b.pairs), std::invalid_argument) << b.pairs[0].first;
}

TEST(SaveZip, UnzipOfZipIsTheTextAndOtherBytesAreRefused) {
  std::string text = "{\"a\":[1,2.5,\"x\"]}";
  EXPECT_EQ(SaveSystem::Unzip(SaveSystem::Zip(text)), text);
  // The accented letter is two bytes in UTF-8 and each becomes a question mark. Text has to be
  // escaped to ASCII before it is zipped, or those characters are lost.
  EXPECT_EQ(SaveSystem::Unzip(SaveSystem::Zip("a\xC3\xA9")), "a??");
  EXPECT_THROW(SaveSystem::Unzip("not gzip at all, not at all"), std::runtime_error);
  // An empty input throws as well; it does not give back an empty text.
  EXPECT_THROW(SaveSystem::Unzip(""), std::runtime_error);
}

TEST_F(SaveTest, MidLayerSavesNameTheCurrentLayerAndOnlyWhereAllowed) {
  world->InstantiateChunks();
  ASSERT_TRUE(world->worldExists());
  world->biomeDepth = 0;
  ASSERT_TRUE(SaveSystem::SaveCurrentLayer());
  // Saving the current layer must leave the depth of the running world as it was.
  EXPECT_EQ(world->biomeDepth, 0);
  EXPECT_EQ(savedRecord()["biome"], 0);
  // After the last layer the next one is 1, not 0 and not the number of layers, so the saved index
  // stays within the layers.
  world->biomeDepth = world->amountOfLayers - 1;
  SaveSystem::SaveGame();
  EXPECT_EQ(savedRecord()["biome"], 1);

  // The cases below take the absence of a file as proof that nothing was written, so the earlier
  // save has to go first.
  SaveSystem::DeleteSave();
  EXPECT_FALSE(SaveSystem::HasSave());
  SaveSystem::DeleteSave();  // no file: nothing happens
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  for (const Case& c : std::vector<Case>{
           {"layer 9", [&] { world->biomeDepth = 9; }},
           {"negative layer", [&] { world->biomeDepth = -1; }},
           {"generating", [&] { world->generatingWorld = true; }},
           {"dead", [&] { body->brainHealth = 0; }},
           {"death screen", [&] { cam->didDeathScreen = true; }},
           {"tutorial", [&] { world->biomeOverride = WorldGeneration::OverrideSceneType::Tutorial; }},
           {"self-destruct", [&] { cam->selfDestructActive = true; }},
       }) {
    // Undoes what the previous case set, so that one condition alone is behind each refusal.
    world->biomeDepth = 2;
    world->generatingWorld = false;
    world->biomeOverride = WorldGeneration::OverrideSceneType::None;
    body->brainHealth = 100;
    cam->didDeathScreen = cam->selfDestructActive = false;
    c.set();
    EXPECT_FALSE(SaveSystem::SaveCurrentLayer()) << c.what;
    EXPECT_FALSE(SaveSystem::HasSave()) << c.what;
  }
}

TEST_F(SaveTest, WithoutContinueNothingIsLoadedAndAMissingFileEndsTheContinue) {
  MakeRichRun();
  SaveSystem::SaveGame();
  Restart();
  // A leftover time, which a start without the continue flag must set back to zero.
  SaveSystem::savedRunTime = 50;
  float blood = body->bloodVolume;
  world->ApplyRunStart();
  EXPECT_EQ(SaveSystem::savedRunTime, 0);
  // The file on disk holds 61.25, so an unchanged value shows that it was not loaded.
  EXPECT_EQ(body->bloodVolume, blood);
  SaveSystem::DeleteSave();
  SaveSystem::loadedRun = true;
  world->ApplyRunStart();
  // A missing file clears the flag without an alert, unlike a damaged one, which is reported and
  // kept aside.
  EXPECT_FALSE(SaveSystem::loadedRun);
  EXPECT_TRUE(SaveSystem::RecentAlerts().empty());
}

}  // namespace
}  // namespace savetest
