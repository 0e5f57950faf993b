#pragma once
// The items fixture's layer, player and catalogue rows, plus what a save test
// needs: a restart into a fresh game scene on the same data folder, the save
// file's bytes, and a run with something in every part of the record.
#include <string>

#include "body/Body.h"
#include "body/ChilledLimb.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/SleepingPills.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "engine/io/Gzip.h"
#include "items/ItemsFixture.h"
#include "run/SaveReader.h"
#include "run/SaveSystem.h"
#include "substances/Painkillers.h"

namespace savetest {

class SaveTest : public itemstest::ItemsTest {
 protected:
  std::string savePath() const { return ZQPlatformPaths::SaveFilePath(); }
  std::string saveBytes() const { return eng::Files::ReadText(savePath()).value_or(""); }
  void writeSave(const std::string& bytes) { ASSERT_TRUE(eng::Files::WriteAtomic(savePath(), bytes)); }
  void writeSaveText(const std::string& text) { writeSave(eng::GzipCompress(text)); }
  eng::json savedRecord() const {
    auto r = SaveReader::ReadBytes(saveBytes());
    return r.file ? r.file->root : eng::json();
  }

  // A new game scene as the world start finds it: the same data folder, fresh
  // statics, a new layer, player and body.
  void Restart() {
    restartEngine();
    body = nullptr;
    world = nullptr;
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    MakeWorld(2, 2);
    eng::Physics2D::SetGravity({0, 0});
    AddRows();
    ItemTemplates::RegisterAll();
    cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0, {0, 0});
    BodySlots::Build(body);
    cam->body = body;
    step(1);
  }

  // Continues the saved run in a fresh scene, as the menu's Continue and the world start do.
  void ContinueRun() {
    Restart();
    SaveSystem::loadedRun = true;
    world->ApplyRunStart();
  }

  Item* Hold(const std::string& id, int slot) {
    Item* it = Spawn(id, {0, 0});
    body->PickUpItem(it, slot, true);
    return it;
  }

  // An injured body with skills and effects, held, worn and contained items,
  // liquids, labels and a run in progress.
  void MakeRichRun() {
    body->bloodVolume = 61.25f;
    body->heartRate = 131.5f;
    body->brainHealth = 77;
    body->corpsesSeen = 3;
    body->disfigured = true;
    body->hasPulmonaryEmbolism = true;
    body->maxSpeed = 9.5f;
    body->skills.STR = 12;
    body->skills.expINT = 431.75f;
    body->skills.INTGainMult = 0.5f;
    body->lastHappiness = {1, -2.5f, 3, 4, 5, 6, 7, 8, 9, -10};
    Limb* arm = body->limbs[4];
    arm->broken = true;
    arm->bleedAmount = 2.75f;
    arm->shrapnel = 2;
    arm->pain = 41;
    body->limbs[9]->prostheticInfo = {true, "peglimb", -0.25f, 0.1f, "woodplank", "prosthetics/peg", 3, 0.5f, 0.4f, 0.3f};
    body->limbs[9]->dismembered = true;
    auto* pk = body->gameObject()->AddComponent<Painkillers>();
    pk->opiateAmount = 12.5f;
    pk->permanent = true;
    body->gameObject()->AddComponent<SleepingPills>()->amount = 30;
    auto* cold = body->limbs[6]->gameObject()->AddComponent<ChilledLimb>();
    cold->timeLeft = 80;
    cold->maxTime = 150;

    Item* bandage = Hold("bandage", 0);
    bandage->condition = 0.5f;
    bandage->label = "Caf\xC3\xA9 \xE2\x98\x95";  // "Café ☕"
    bandage->favourited = true;
    bandage->colorSwatch = 3;
    Item* pouch = Hold("medkit", 1);
    ASSERT_NE(pouch->GetComponent<Container>(), nullptr);
    pouch->GetComponent<Container>()->LoadItem(Spawn("bandage", {0, 0}));
    Item* pack = Spawn("smallpack", {0, 0});
    body->WearWearable(pack);
    ASSERT_NE(pack->GetComponent<Container>(), nullptr);
    Item* bottle = Spawn("waterbottle", {0, 0});
    bottle->GetComponent<WaterContainerItem>()->stack = {{"water", 412.5f}, {"juice", 20}};
    pack->GetComponent<Container>()->LoadItem(bottle);
    pack->GetComponent<Container>()->LoadItem(Spawn("bread", {0, 0}));

    world->biomeDepth = 3;
    world->totalTraveled = 412;
    world->lootRarityMultiplier = 0.9f;
    world->trapRarityMultiplier = 1.25f;
    world->endlessLoops = 0;
    world->realTimeElapsed = 123.5f;
    cam->caloriesConsumed = 2150;
    SaveSystem::characterDetails = {151, 19, 4242, 7};
    auto map = RunSettings::Apply("relaxed");
    for (auto& [name, value] : map)
      if (name == "ambientlight") value = 2;
    WorldGeneration::runSettings = RunSettings::ToLookup(map);
  }
};

}  // namespace savetest
