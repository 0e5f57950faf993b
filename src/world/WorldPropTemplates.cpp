/*
 * Turns the rows of the props table into registered object factories and adds two more that are
 * written out in code. RegisterAll walks the table and hands each free path to Register, which
 * files the factory and notes the path in Registered() for UnregisterAll. A factory looks its row
 * up again in the cached table when it is called, has WorldObjectTemplates build the object, and
 * then runs the path's Decorator if there is one. Decorators therefore work on an object that
 * already has its table-made parts.
 */
#include "world/WorldPropTemplates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "creatures/BioTerminalScript.h"
#include "items/BatteryRecharger.h"
#include "creatures/ExperimentOscillate.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "items/DrillPod.h"
#include "items/Heater.h"
#include "player/Climbable.h"
#include "world/ArrowGuide.h"
#include "world/BuildingEntity.h"
#include "world/BushCol.h"
#include "world/CargoDrillPod.h"
#include "world/ColdPuffScript.h"
#include "world/JumpPadScript.h"
#include "world/LampScript.h"
#include "world/LeadbushScript.h"
#include "world/LifepodButton.h"
#include "world/LifepodController.h"
#include "world/LifepodPump.h"
#include "world/LifepodShower.h"
#include "world/MedStationScript.h"
#include "world/PopulationTable.h"
#include "world/PusSackScript.h"
#include "world/ScrapEaterScript.h"
#include "world/WorldObjectPictures.h"
#include "world/WorldObjectTemplates.h"

namespace {
constexpr float kRopeLength = 25;  // the climbing rope's part at scale 1; the placer scales it

// Held in a function so that the list exists at its first use, whatever the order in which static
// objects are set up.
std::vector<std::string>& Registered() {
  static std::vector<std::string> r;
  return r;
}

// Read on the first call and kept for the rest of the run, so later edits to the file are not
// picked up. The factories depend on it staying in place, since they store only a path.
const eng::json& Table() {
  static const eng::json t = WorldObjectTemplates::ReadTable(WorldPropTemplates::kFile);
  return t;
}
const eng::json& Section(const char* name) { return WorldObjectTemplates::SectionOf(Table(), name); }

// A second picture of a prop (opened, burst), the size of its first.
eng::SpritePtr StatePicture(eng::GameObject* go, const char* picture) {
  // Needs the sprite BuildObject set, so it can only run from a Decorator or later. A prop without
  // a renderer or picture gets null; otherwise the new picture takes over size and pivot, and
  // swapping the two does not shift or resize the prop.
  auto* sr = go->GetComponent<eng::SpriteRenderer>();
  if (!sr || !sr->sprite) return nullptr;
  return WorldObjectPictures::Get(picture, sr->sprite->size(), sr->sprite->pivot);
}

// A small sprite child at a local offset.
eng::SpriteRenderer* Lamp(eng::GameObject* parent, const char* name, const char* picture, eng::Vector2 at, int order) {
  // Hands back the renderer, not the object, so that the caller can keep it for switching the
  // light or reach the child through gameObject(). Where a lamp has to be the first child, call
  // this before making any other child.
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition({at.x, at.y, 0});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = WorldObjectPictures::Get(picture, {0.25f, 0.25f}, {0.5f, 0.5f});
  sr->sortingOrder = order;
  return sr;
}

using Decorator = std::function<void(eng::GameObject*)>;

// The behaviour each prop carries beyond its picture, body and health.
const std::map<std::string, Decorator>& Decorators() {
  // Looked up with the table's own key, letter for letter, so an entry works only if the "objects"
  // section has a row of exactly the same spelling, capitals and "Special/" included. Effects
  // never get here.
  static const std::map<std::string, Decorator> d = {
      {"leadbush",
       [](eng::GameObject* go) {
         go->AddComponent<LeadbushScript>();
         go->AddComponent<BushCol>();
       }},
      {"drybush", [](eng::GameObject* go) { go->AddComponent<BushCol>(); }},
      {"crimsonbush", [](eng::GameObject* go) { go->AddComponent<BushCol>(); }},
      {"coldpuff",
       [](eng::GameObject* go) {
         go->AddComponent<ColdPuffScript>()->openSprite = StatePicture(go, "Special/Pictures/coldpuffopen");
       }},
      {"pussack",
       [](eng::GameObject* go) {
         go->AddComponent<PusSackScript>()->breakSprite = StatePicture(go, "Special/Pictures/pussackbroken");
       }},
      {"LifePodLight", [](eng::GameObject* go) { go->AddComponent<LampScript>(); }},
      {"jumppad",
       [](eng::GameObject* go) {
         // The ready lamp is the pad's first child; it blinks while the pad recharges.
         Lamp(go, "ReadyLamp", "Special/Pictures/jumppadlamp", {0, -0.1f}, 2);
         // Added after the lamp, so the child is already in place when the script is attached.
         go->AddComponent<JumpPadScript>();
       }},
      {"medstation",
       [](eng::GameObject* go) {
         // Only the look of the beam is set here, not its end points. It keeps one width and fades
         // along its length from alpha 0.9 to 0.3; order 40 draws it over the lamps and screens of
         // this table, which use 2 and below.
         auto* beam = eng::GameObject::Create("Beam", go);
         auto* line = beam->AddComponent<eng::LineRenderer>();
         line->startWidth = line->endWidth = 0.12f;
         line->startColor = eng::Color{0.4f, 1, 0.6f, 0.9f};
         line->endColor = eng::Color{0.4f, 1, 0.6f, 0.3f};
         line->sortingOrder = 40;
         go->AddComponent<Talker>();
         go->AddComponent<MedStationScript>();
       }},
      {"scrapeater", [](eng::GameObject* go) { go->AddComponent<ScrapEaterScript>(); }},
      {BatteryRecharger::kTemplate,
       [](eng::GameObject* go) {
         // The two clamps the batteries hang in, left and right of the charger's face.
         auto* station = go->AddComponent<BatteryRecharger>();
         for (int i = 0; i < 2; ++i) {
           auto* clamp = eng::GameObject::Create(i == 0 ? "ClampLeft" : "ClampRight", go);
           clamp->transform().SetLocalPosition({i == 0 ? -0.4f : 0.4f, 0.15f, 0});
           // Index 0 is the left clamp at x -0.4, index 1 the right one at 0.4. The station keeps
           // bare pointers to the transforms, so the clamps must live as long as it uses them.
           station->targets[size_t(i)] = &clamp->transform();
         }
         go->AddComponent<Talker>();
       }},
      {"bioterminal",
       [](eng::GameObject* go) {
         // The screen is the terminal's first child: a flip-book blinking between lit and dim.
         eng::SpriteRenderer* screen = Lamp(go, "Screen", "Special/Pictures/bioterminalscreen", {0, 0.25f}, -3);
         // Sits on the screen child, beside the renderer whose picture changes. The first frame is
         // the sprite already showing; two frames of 0.6 make a full blink of 1.2.
         auto* blink = screen->gameObject()->AddComponent<ExperimentOscillate>();
         blink->sprites = {screen->sprite, WorldObjectPictures::Get("Special/Pictures/bioterminalscreendim",
                                                                    {0.25f, 0.25f}, {0.5f, 0.5f})};
         blink->timePerFrame = 0.6f;
         go->AddComponent<BioTerminalScript>();
       }},
      {"drillpod", [](eng::GameObject* go) { go->AddComponent<DrillPod>(); }},
      {CargoDrillPod::kTemplate, [](eng::GameObject* go) { go->AddComponent<CargoDrillPod>(); }},
      {ArrowGuide::kTemplate, [](eng::GameObject* go) { go->AddComponent<ArrowGuide>(); }},
      {"Special/lifepodpump", [](eng::GameObject* go) { go->AddComponent<LifepodPump>(); }},
      {"Special/sandvinerope", [](eng::GameObject* go) { go->AddComponent<Climbable>(); }},
      {"Special/mushroomrope", [](eng::GameObject* go) { go->AddComponent<Climbable>(); }},
      {"Special/veinloop", [](eng::GameObject* go) { go->AddComponent<Climbable>(); }},
  };
  return d;
}

// The climbing rope: the climbable on its top, the hanging part its first
// child, 25 units long at scale 1 (the placer scales it to reach the floor).
eng::GameObject* BuildClimbingRope(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("climbingropeextended", ctx.parent);
  // Inactive while it is put together and switched on as the last step, so the rope is never
  // active half built.
  go->SetActive(false);
  go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  auto* rope = eng::GameObject::Create("Rope", go);
  // The child holds the collider, so it is given the top's layer explicitly.
  rope->SetLayer(go->layer());
  auto* sr = rope->AddComponent<eng::SpriteRenderer>();
  // The pivot is the middle of the top edge, so the rope hangs down from the object's position and
  // scaling it moves only the lower end.
  sr->sprite = WorldObjectPictures::Get("Special/Pictures/climbrope", {0.25f, 0.25f}, {0.5f, 1});
  sr->drawMode = eng::SpriteDrawMode::Tiled;
  // Tiled, the 0.25 unit picture repeats 100 times over the 25 units instead of being stretched.
  sr->size = {0.25f, kRopeLength};
  sr->sortingOrder = -2;
  auto* box = rope->AddComponent<eng::BoxCollider2D>();
  box->SetSize({0.4f, kRopeLength});
  // A box is centred on its offset: at -12.5 with a height of 25 it spans 0 down to -25, the same
  // stretch the sprite covers. Change both through kRopeLength.
  box->SetOffset({0, -kRopeLength / 2});
  box->SetTrigger(true);
  // Broken anywhere, the whole rope goes.
  auto* be = go->AddComponent<BuildingEntity>(20);
  be->id = "climbingrope";
  be->hitSound = "foliage";
  be->itemsDropOnDestroy.push_back(ItemDrop{"rope", 1, 0.3f, 0.7f});
  go->AddComponent<Climbable>();
  go->SetActive(true);
  return go;
}

// The context holds a pointer to its data, so the empty object is static and outlives the returned
// copy.
eng::TemplateContext ChildContext(const char* path, eng::GameObject* parent) {
  static const nlohmann::json empty = nlohmann::json::object();
  eng::TemplateContext c;
  c.path = path;
  c.data = &empty;
  c.parent = parent;
  return c;
}

// One object of the table as a child at a local offset.
eng::GameObject* Part(const char* path, eng::GameObject* parent, eng::Vector2 at) {
  // at() throws when the row is missing, so each part named below must stay in the table's
  // "objects" section.
  eng::GameObject* go = WorldObjectTemplates::BuildObject(path, Section("objects").at(path), ChildContext(path, parent));
  go->transform().SetLocalPosition({at.x, at.y, 0});
  return go;
}

// The pod's console on the back wall: its two buttons and lights and the
// heater, and the shower head on the ceiling to its left.
eng::GameObject* BuildLifepodDevices(const eng::TemplateContext& ctx) {
  // The panel is built from its own table row but registered under another path, hence the new
  // name. The heater and controller come first because the buttons, lights and shower are then
  // wired to them.
  eng::GameObject* panel =
      WorldObjectTemplates::BuildObject("Special/lifepodpanel", Section("objects").at("Special/lifepodpanel"), ctx);
  panel->SetName("LifepodDevices");
  auto* heater = panel->AddComponent<Heater>();
  // Taken from the controller's constant, so the two agree on what hot means.
  heater->desiredTemp = LifepodController::kHotTemp;
  heater->maxDistance = 7;
  heater->tempLerpStrength = 0.05f;
  auto* ctl = panel->AddComponent<LifepodController>();
  ctl->heater = heater;
  eng::GameObject* heat = Part("Special/lifepodheatbutton", panel, {-0.9f, -0.1f});
  eng::GameObject* wash = Part("Special/lifepodshowerbutton", panel, {0.9f, -0.1f});
  // Both buttons share one controller and differ only in type: 0 is heat, 1 is the shower.
  for (auto [go, type] : {std::pair{heat, 0}, std::pair{wash, 1}}) {
    auto* b = go->AddComponent<LifepodButton>();
    b->controller = ctl;
    b->type = type;
  }
  // Null if the button's row gives it no BuildingEntity, which is why the next line checks.
  ctl->heatButton = heat->GetComponent<BuildingEntity>();
  if (ctl->heatButton) ctl->heatButton->skipDescriptionSet = true;  // the controller writes it, with the state
  // Each light shares its button's x and sits 0.55 above it, from -0.1 up to 0.45.
  ctl->heatSprite = Lamp(panel, "HeatLight", "Special/Pictures/lifepodlightbulb", {-0.9f, 0.45f}, -4);
  ctl->disinfectSprite = Lamp(panel, "DisinfectLight", "Special/Pictures/lifepodlightbulb", {0.9f, 0.45f}, -4);
  eng::GameObject* head = Part("Special/lifepodshower", panel, {-6.5f, 5.1f});
  ctl->shower = head->AddComponent<LifepodShower>();
  if (eng::GameObject* spray = WorldObjectTemplates::BuildEffect(
          "Special/ShowerParticle", Section("effects").at("Special/ShowerParticle"), ChildContext("", head))) {
    spray->transform().SetLocalPosition({0, -0.3f, 0});
    // Dry until the shower is switched on; it then runs for its three seconds.
    if (auto* ps = spray->GetComponent<eng::ParticleSystem>()) {
      // Clearing also removes particles already emitted, and it comes before the duration changes,
      // so the system is at rest when it is set up anew. The duration is the shower's own
      // constant, which keeps the two in step.
      ps->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
      ps->loop = false;
      ps->duration = LifepodShower::kSeconds;
    }
  }
  return panel;
}

// Names are compared in normalized form, so a spelling that differs only in what Normalize evens
// out still counts as placed by the population. Those go through PopulationTable, the others
// straight to the registry.
void Register(const std::string& path, eng::TemplateFactory f) {
  const auto& names = PopulationTable::TemplateNames();
  const bool placed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
    return eng::Templates::Normalize(n) == eng::Templates::Normalize(path);
  });
  if (placed) PopulationTable::RegisterTemplate(path, std::move(f));
  else eng::Templates::Register(path, std::move(f));
  // Noted on either route, as UnregisterAll removes both kinds the same way.
  Registered().push_back(path);
}
}  // namespace

// Lists what the table describes, not what was registered: a path whose template belongs to
// another owner is included too. Rows that are not objects are left out, by the same test
// RegisterAll uses.
std::vector<std::string> WorldPropTemplates::Paths() {
  std::vector<std::string> out;
  for (const char* s : {"objects", "effects"})
    for (auto& [path, d] : Section(s).items())
      if (d.is_object()) out.push_back(path);
  out.push_back(kClimbingRope);
  out.push_back(kLifepodDevices);
  return out;
}

void WorldPropTemplates::RegisterAll() {
  for (auto& [key, d] : Section("objects").items()) {
    // Skips rows that are not objects and names that already have a template, which is also what
    // makes a second call harmless.
    if (!d.is_object() || eng::Templates::Exists(key)) continue;
    // A copy for the factory to capture, since the factory outlives this loop and its key.
    const std::string path = key;
    auto it = Decorators().find(path);
    Decorator extra = it != Decorators().end() ? it->second : Decorator{};
    Register(path, [path, extra](const eng::TemplateContext& ctx) {
      eng::GameObject* go = WorldObjectTemplates::BuildObject(path, Section("objects").at(path), ctx);
      // Nothing is added when the build gave no object or the path has no Decorator.
      if (go && extra) extra(go);
      return go;
    });
  }
  for (auto& [key, d] : Section("effects").items()) {
    if (!d.is_object() || eng::Templates::Exists(key)) continue;
    const std::string path = key;
    Register(path, [path](const eng::TemplateContext& ctx) {
      return WorldObjectTemplates::BuildEffect(path, Section("effects").at(path), ctx);
    });
  }
  if (!eng::Templates::Exists(kClimbingRope)) Register(kClimbingRope, BuildClimbingRope);
  if (!eng::Templates::Exists(kLifepodDevices)) Register(kLifepodDevices, BuildLifepodDevices);
}

// Removes only the paths noted here, so templates of other owners stay. Clearing the list keeps a
// second call from removing a template someone else has registered under one of these names since.
void WorldPropTemplates::UnregisterAll() {
  for (const std::string& p : Registered()) eng::Templates::Unregister(p);
  Registered().clear();
}
