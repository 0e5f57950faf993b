/*
 * Builds the objects of the story's ending and registers their factories under template names.
 * RegisterAll is the entry point: it lets the guard, door and heart classes register themselves,
 * then adds the end lab and two short-lived effects. BuildEndLab creates one root with an
 * EndLabScript, hangs the scenery below it through Prop and Lamp, and stores the pieces in that
 * script's fields. The pictures come from rows of letters that hazard::Picture turns into sprites.
 */
#include "creatures/StoryTemplates.h"

#include "creatures/BlueHeart.h"
#include "creatures/CosmeticDoor.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/GuardSpawner.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/UsableObject.h"
#include "substances/WaterContainerItem.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {

// The parent is given at creation, so the position is read in the parent's space. The picture may
// be null when the caller sets the sprite afterwards, as is done for the scientist.
eng::GameObject* Prop(eng::GameObject* parent, const char* name, eng::Vector2 at, const eng::SpritePtr& pic,
                      int order = 1) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition({at.x, at.y, 0});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = pic;
  sr->sortingOrder = order;
  return go;
}

// The scientist in his white coat: pose 0 hands folded, pose 1 a hand raised; two frames each.
std::vector<eng::SpritePtr> ScientistFrames() {
  const std::vector<std::string> head = {"...nnnn...", "..nppppn..", "..pkppkp..", "..pppppp..", "...pwwp...",
                                         "....pp...."};
  // Both frames of a pose have 21 rows: 6 for the head, 14 for the body and one blank. The blank
  // row goes on top when bob is set and at the bottom otherwise, so the figure shifts by one row
  // while the picture keeps its size.
  auto frame = [&](bool raised, int bob) {
    std::vector<std::string> rows;
    if (bob) rows.push_back("..........");
    for (const auto& r : head) rows.push_back(r);
    if (raised) {
      rows.insert(rows.end(), {"pwwwwwww..", "pwwwwwwwww", ".wwwcwwwwp", "..wwwwwww.", "..wwwwwww.", "..wwwwwww.",
                               "..wwwwwww.", "..wwwwwww.", "..wwwwwww.", "..dd..dd..", "..dd..dd..", "..dd..dd..",
                               "..dd..dd..", ".kkk.kkk.."});
    } else {
      rows.insert(rows.end(), {".wwwwwww..", "wwwwwwwww.", "wwwwcwwww.", "wwpppppww.", "wwwwwwwww.", ".wwwwwww..",
                               ".wwwwwww..", ".wwwwwww..", ".wwwwwww..", "..dd..dd..", "..dd..dd..", "..dd..dd..",
                               "..dd..dd..", ".kkk.kkk.."});
    }
    if (!bob) rows.push_back("..........");
    return hazard::Picture(rows, {0.5f, 0});
  };
  return {frame(false, 0), frame(false, 1), frame(true, 0), frame(true, 1)};
}

eng::SpritePtr LampPicture() { return hazard::Picture({"dddddd", "dwwwwd", ".dddd."}); }
eng::SpritePtr SpeakerPicture() { return hazard::Picture({"kkkk", "kggk", "kgdk", "kggk", "kkkk"}); }
eng::SpritePtr DevicePicture() {
  return hazard::Picture({"....ssssss....", "....sccccs....", "....sccccs....", "....ssssss....", ".....dsd......",
                          ".....dsd......", "ssssssssssssss", "swwwwwwwwwwwws", "sggggggggggggs", ".d..........d.",
                          ".d..........d.", ".d..........d.", "dd..........dd"},
                         {0.5f, 0});
}
eng::SpritePtr TrayPicture() { return hazard::Picture({"..cc.cc..", ".ccccccc.", "..ccccc..", "...ccc...", "sssssssss"}, {0.5f, 0}); }
eng::SpritePtr ExitDoorPicture() {
  std::vector<std::string> rows{"ssssssss"};
  // Rows 4, 13, 22 and 31 get the band. With the two end rows the picture is 40 rows high, which
  // matches the 5-unit collider at 8 rows a unit.
  for (int i = 0; i < 38; ++i) rows.push_back(i % 9 == 4 ? "sgrrrrgs" : "sggggggs");
  rows.push_back("ssssssss");
  return hazard::Picture(rows);
}
eng::SpritePtr BiopodDoorPicture() {
  std::vector<std::string> rows{".cccccc."};
  for (int i = 0; i < 30; ++i) rows.push_back("cwwwwwwc");
  return hazard::Picture(rows, {0.5f, 0});
}
eng::SpritePtr BloodPicture() { return hazard::Picture({"..B...B..", ".BBB.BB..", "BBBBBBBB.", ".BBBBBBB.", "..B.BB..B"}); }
eng::SpritePtr SparkPicture() { return hazard::Picture({"c...c", ".cwc.", "cwwwc", ".cwc.", "c...c"}); }

void Lamp(eng::GameObject* lab, eng::Vector2 at) {
  eng::GameObject* lamp = Prop(lab, "Lamp", at, LampPicture(), 2);
  lamp->SetTag("EndLabLamp");
  auto* light = lamp->AddComponent<eng::Light2D>();
  light->color = {0.95f, 0.97f, 1, 1};
  light->intensity = 1.4f;
  light->pointLightInnerRadius = 6;
  light->pointLightOuterRadius = 26;
}

// Positions are in the lab's own space, with the floor at y 0 and x growing from the hall through
// the surgery room to the exit door. A template that yields no object is skipped, and its field on
// the script then keeps its default.
eng::GameObject* BuildEndLab(const eng::TemplateContext& ctx) {
  auto* lab = eng::GameObject::Create("EndLab", ctx.parent);
  auto* s = lab->AddComponent<EndLabScript>();

  // The scientist on his gallery, a bridge over the hall that steps lead up to from
  // either side: a player who may use items walks up to him; a shot starts the escape.
  eng::GameObject* sci = Prop(lab, "Scientist", {20, 6}, nullptr, 3);
  sci->SetTag(EndLabScript::kScientistTag);
  sci->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  auto* sciCol = sci->AddComponent<eng::BoxCollider2D>();
  sciCol->SetSize({1.1f, 2.6f});
  // Half the height of 2.6, so the box stands on the scientist's origin at his feet.
  sciCol->SetOffset({0, 1.3f});
  sciCol->SetTrigger(true);  // shots find him; a body walking the gallery passes him
  s->scientistSprites = ScientistFrames();
  s->scientist = sci->GetComponent<eng::SpriteRenderer>();
  s->scientist->sprite = s->scientistSprites[0];
  s->scientistTalker = sci->AddComponent<Talker>();
  // The lab's loudspeaker.
  eng::GameObject* speaker = Prop(lab, "Announcer", {60, 14.5f}, SpeakerPicture(), 2);
  s->announcer = speaker->AddComponent<Talker>();

  Prop(lab, "BiopodDoor", {EndLabScript::kExitPoint.x, 0}, BiopodDoorPicture(), -5);
  Prop(lab, "SideDoor", {EndLabScript::kEscapeDoor.x, 0}, BiopodDoorPicture(), -5);
  // The hall lamps are 16 apart at a height of 15.6. Midway between two of them the floor is about
  // 17.5 from each, well within the outer radius of 26, so their light overlaps.
  for (float x : {12.0f, 28.0f, 44.0f, 60.0f, 76.0f}) Lamp(lab, {x, 15.6f});
  for (float x : {104.0f, 116.0f, 126.0f}) Lamp(lab, {x, 11.6f});
  for (float x : {136.0f, 148.0f}) Lamp(lab, {x, 5.6f});

  // The surgery room: the guard door the player comes through, the anaesthetic, the device.
  if (eng::GameObject* door = eng::Templates::Instantiate(GuardSpawner::kTemplate, {}, 0, lab)) {
    door->transform().SetLocalPosition({100, GuardSpawner::kSpawnDrop, 0});  // its sill on the floor
    auto* spawner = door->GetComponent<GuardSpawner>();
    spawner->guardsToSpawn = 2;
    spawner->maxDistanceToSpawn = 36;
    spawner->minTimeBetweenSpawn = 4;
    spawner->additionalSpawnDelay = 1.5f;
    s->endGuardSpawner = spawner;
  }
  if (eng::GameObject* syringe = eng::Templates::Instantiate("syringe", {}, 0, nullptr)) {
    // The syringe is created without a parent, so its spot in the lab's space has to be turned
    // into a world position first.
    const eng::Vector3 p = lab->transform().TransformPoint({108, 0.3f, 0});
    syringe->transform().SetPosition(p);
    s->injector = syringe->GetComponent<WaterContainerItem>();
  }
  eng::GameObject* device = Prop(lab, "SurgicalDevice", {116, 0}, DevicePicture(), 1);
  device->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  auto* devCol = device->AddComponent<eng::BoxCollider2D>();
  // The device picture is 14 by 13 letters, or 1.75 by about 1.6 units at 8 letters a unit, so the
  // trigger covers the whole drawing.
  devCol->SetSize({1.75f, 1.6f});
  devCol->SetOffset({0, 0.8f});
  devCol->SetTrigger(true);
  auto* deviceEntity = device->AddComponent<BuildingEntity>(1000);
  deviceEntity->id = "surgicaldevice";
  deviceEntity->indestructible = true;  // the guards' fire must not leave the cargo in for good
  device->AddComponent<UsableObject>();
  s->surgicalDevice = device;
  s->removedHeart = Prop(lab, "RemovedCargo", {119, 0}, TrayPicture(), 2);
  // The tray exists from the start but is switched off, so it is not seen until something
  // activates it through removedHeart.
  s->removedHeart->SetActive(false);
  if (eng::GameObject* ceiling = eng::Templates::Instantiate("ceilingturret", {}, 0, lab)) {
    ceiling->transform().SetLocalPosition({112, 12, 0});
    // Placed now but left inactive, so the turret does nothing until it is switched on through the
    // script's pointer.
    ceiling->SetActive(false);
    s->turret = ceiling;
  }
  if (eng::GameObject* sd = eng::Templates::Instantiate(CosmeticDoor::kTemplate, {}, 0, lab)) {
    sd->transform().SetLocalPosition({130.5f, 2, 0});
    s->surgeryDoor = sd->GetComponent<CosmeticDoor>();
    s->surgeryDoor->forceDisable = true;
  }
  // The exit door, held in its frame until the player runs into it.
  eng::GameObject* exit = Prop(lab, "ExitDoor", {152.5f, 2.5f}, ExitDoorPicture(), 2);
  // The door sits on the ground layer and its collider is not made a trigger, so it blocks the way
  // like terrain.
  exit->SetLayer(hazard::kGroundLayer);
  auto* exitCol = exit->AddComponent<eng::BoxCollider2D>();
  exitCol->SetSize({1, 5});
  auto* exitRb = exit->AddComponent<eng::Rigidbody2D>();
  // A kinematic body is moved by neither gravity nor contacts, which keeps the door standing until
  // its body type is changed.
  exitRb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  s->exitDoor = exit;
  return lab;
}

eng::GameObject* Effect(const eng::TemplateContext& ctx, const char* name, const eng::SpritePtr& pic, float life) {
  auto* go = eng::GameObject::Create(name, ctx.parent);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = pic;
  sr->sortingOrder = 8;
  // The timer starts at creation, so a caller must not hold on to the returned object past its
  // life: 2.5 seconds for the blood, 1.5 for the spark.
  eng::Engine::Destroy(go, life);
  return go;
}

}  // namespace

void StoryTemplates::RegisterAll() {
  GuardScript::RegisterTemplates();
  GuardSpawner::RegisterTemplates();
  CosmeticDoor::RegisterTemplates();
  BlueHeart::RegisterTemplate();
  auto reg = [](const char* path, eng::TemplateFactory f) {
    // A name that is already taken is left alone, so an earlier registration wins over the one
    // given here.
    if (!eng::Templates::Exists(path)) eng::Templates::Register(path, std::move(f));
  };
  reg(EndLabScript::kTemplate, BuildEndLab);
  reg("HumanBlood", [](const eng::TemplateContext& c) { return Effect(c, "HumanBlood", BloodPicture(), 2.5f); });
  reg("Special/Tesla", [](const eng::TemplateContext& c) { return Effect(c, "Tesla", SparkPicture(), 1.5f); });
  WorldGeneration::InstallEndingProviders();
}
