/*
 * Builds the creatures' objects in code and hands each recipe to eng::Templates under a string
 * key. A crawler starts as a plain Crawler record; MakeCrawler turns it into an inactive object
 * with body, legs and handler, and the registered factory then adds its extras and switches it on.
 * The nests, den, plant, ball and xaloris are put together in their own lambdas, most of them on a
 * shell from HazardKit. Factories run later than registration, so the crawler ones hold a copy of
 * their record rather than a reference to it.
 */
#include "creatures/CreatureTemplates.h"

#include <string>
#include <vector>

#include "creatures/BloodSuckerScript.h"
#include "creatures/CaveTickSpawner.h"
#include "creatures/CaveTicks.h"
#include "creatures/CreatureKit.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/ElderThornbackBehaviour.h"
#include "creatures/GrabberPlant.h"
#include "creatures/HazardKit.h"
#include "creatures/IKHandle.h"
#include "creatures/SpiderHandler.h"
#include "creatures/SpiderHandlerTBE.h"
#include "creatures/TechballScript.h"
#include "creatures/XalorisScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"

namespace {

// The editor values of one crawler template.
struct Crawler {
  // Serves as template key, object name and BuildingEntity id alike. It is a bare pointer, so give
  // it a literal or a constant that outlives the registered factory.
  const char* id;
  std::vector<std::string> picture;
  // The records below fill id, picture and this field by position (the elder passes 4 here), so
  // these three must keep their order.
  float pixelsPerUnit = hazard::kPixelsPerUnit;
  float health = 50;
  float radius = 0.4f;
  float mass = 5;
  int legs = 6;
  int segments = 2;
  float segmentLength = 0.5f;
  float hipSpread = 0.3f;  // how far along the body the hips are spread
  float legWidth = 0.08f;
  eng::Color legColor{0.1f, 0.1f, 0.12f, 1};
  float moveForce = 20;
  RangeF moveWaitTime{1, 3};
  float moveRange = 10;
  float seeDistance = 8;
  float aggro = 0.15f;
  float biteSkin = 10, biteMuscle = 8, bitePain = 40, bleed = 5, venom = 0, infection = 0;
  float biteCool = 5, retreatMove = 5, retreatHealth = 0;
  // A dot product of two unit vectors runs from -1 to 1: the default is the bottom of that range,
  // and the wallbiter's 0 is a right angle.
  float minDot = -1;
  bool burrow = false;
  float burrowDamage = 0;
  bool hitConnected = false, breakBone = false, claw = false;
  int drone = 1;
  // Assigning to this in a record replaces the whole list, so a creature that should keep the
  // default hiss has to name it again, as the wallbiter does.
  std::vector<std::string> attackSounds{"crawlerhiss"};
  std::string biteSound = "spiderbite";
};

// Returns the object still inactive: the caller adds its own behaviours, adjusts the handler, and
// must then call SetActive(true) itself.
SpiderHandler* MakeCrawler(const eng::TemplateContext& ctx, const Crawler& k, bool dismembering) {
  auto* go = eng::GameObject::Create(k.id, ctx.parent);
  // Switched off before the first component goes on, so nothing goes live with half its values
  // set.
  go->SetActive(false);
  go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = creaturekit::Picture(k.picture, {0.5f, 0.5f}, k.pixelsPerUnit);
  sr->sortingOrder = 4;
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetMass(k.mass);
  // With no gravity the body stays wherever its forces leave it, and the drag below is what slows
  // it down.
  rb->SetGravityScale(0);
  rb->SetDrag(0.5f);  // a charge carries it on into what it charged
  rb->SetAngularDrag(2);
  go->AddComponent<eng::CircleCollider2D>()->SetRadius(k.radius);
  auto* be = go->AddComponent<BuildingEntity>(k.health);
  be->id = k.id;
  be->animal = true;
  // Both branches meet in a SpiderHandler pointer, so the settings further down apply to the
  // dismembering kind as well.
  SpiderHandler* s = dismembering ? go->AddComponent<SpiderHandlerTBE>() : go->AddComponent<SpiderHandler>();
  for (int i = 0; i < k.legs; ++i) {
    auto* leg = eng::GameObject::Create("Leg" + std::to_string(i), go);
    // Even legs go left and odd ones right, two to a row. Six legs make three rows, and a
    // hipSpread of 0.3 puts them at 0.3, 0 and -0.3 along the body. The row count rounds up, so an
    // odd last leg gets a row of its own; a single row sits at 0, which also avoids dividing by
    // zero.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const int pair = i / 2, pairs = (k.legs + 1) / 2;
    const float along = pairs > 1 ? k.hipSpread * (1 - 2.0f * pair / (pairs - 1)) : 0;
    // The hip sits at 60 percent of the collider's radius, 0.24 for a radius of 0.4, so the leg
    // starts within the body's width. Its line sorts at 3 against the body's 4 and is drawn
    // beneath it.
    leg->transform().SetLocalPosition({side * k.radius * 0.6f, along, 0.01f});
    auto* line = leg->AddComponent<eng::LineRenderer>();
    line->startWidth = k.legWidth;
    line->endWidth = k.legWidth * 0.5f;
    line->startColor = line->endColor = k.legColor;
    line->sortingOrder = 3;
    auto* ik = leg->AddComponent<IKHandle>();
    ik->SetLineRenderer(line);
    // The joints start in a straight line outwards: with a length of 0.5, a left leg of two
    // segments gets x values of -0.5 and -1. The spacing equals the segment length, so the chain
    // begins neither stretched nor slack.
    for (int j = 0; j < k.segments; ++j)
      ik->segments.push_back({{side * k.segmentLength * float(j + 1), along}, k.segmentLength});
    // The handler gets plain pointers; the legs themselves are children of the crawler's object.
    s->legs.push_back(ik);
  }
  // The record reaches the handler only through these copies: a field added to Crawler has no
  // effect until it is passed on here.
  s->moveForce = k.moveForce;
  s->moveWaitTime = k.moveWaitTime;
  s->moveRange = k.moveRange;
  s->seeDistance = k.seeDistance;
  s->aggro = k.aggro;
  s->biteSkinDamage = k.biteSkin;
  s->biteMuscleDamage = k.biteMuscle;
  s->bitePain = k.bitePain;
  s->bleedDamage = k.bleed;
  s->venomAmount = k.venom;
  s->infectionChance = k.infection;
  s->biteCoolToSet = k.biteCool;
  s->retreatMoveTime = k.retreatMove;
  s->retreatHealth = k.retreatHealth;
  s->minVectorDotToBite = k.minDot;
  s->burrowWalls = k.burrow;
  s->burrowWallDamage = k.burrowDamage;
  s->hitConnected = k.hitConnected;
  s->breakBone = k.breakBone;
  s->clawAnim = k.claw;
  s->droneToPlay = k.drone;
  s->attackSounds = k.attackSounds;
  s->biteSound = k.biteSound;
  return s;
}

// The record is captured by value because RegisterAll walks a temporary list that is gone once its
// loop ends.
void RegisterCrawler(const Crawler& k) {
  eng::Templates::Register(k.id, [k](const eng::TemplateContext& ctx) {
    SpiderHandler* s = MakeCrawler(ctx, k, false);
    // Wrapping the id in a std::string compares the text, not the addresses. The extra component
    // goes on before SetActive, so it is there when the tick goes live.
    if (std::string(k.id) == CaveTickSpawner::kTickTemplate) s->gameObject()->AddComponent<CaveTicks>();
    s->gameObject()->SetActive(true);
    return s->gameObject();
  });
}

// Each record begins with the defaults of Crawler and overrides only what differs, so changing a
// default changes every creature that leaves it alone. The comma-joined assignments are separate
// statements in effect, run from left to right.
std::vector<Crawler> Crawlers() {
  std::vector<Crawler> out;
  {
    Crawler k{"shadecrawler", {"..kddk..", ".kkkkkk.", "kkrkkrkk", "kkkkkkkk", ".kkddkk.", "..kkkk..", "...kk..."}};
    k.health = 60, k.radius = 0.4f, k.mass = 6, k.legs = 6, k.segmentLength = 0.55f;
    k.seeDistance = 10, k.aggro = 0.35f, k.biteSkin = 12, k.biteMuscle = 8, k.bitePain = 45, k.bleed = 6;
    out.push_back(k);
  }
  {
    Crawler k{"wallbiter", {"..rwwr..", ".dnnnnd.", "dnnkknnd", "dnnnnnnd", "dnnnnnnd", ".dnnnnd.", "..dnnd..", "...dd..."}};
    k.health = 80, k.radius = 0.45f, k.mass = 8, k.legs = 4, k.segmentLength = 0.45f;
    k.legColor = {0.3f, 0.2f, 0.12f, 1};
    k.seeDistance = 7, k.aggro = 0.5f, k.biteSkin = 18, k.biteMuscle = 12, k.bitePain = 55, k.bleed = 8;
    // Burrowing is off and its damage 0 by default, so a record that burrows sets both.
    k.minDot = 0, k.burrow = true, k.burrowDamage = 60, k.attackSounds = {"crawlerhiss", "crawlerclick"};
    out.push_back(k);
  }
  {
    Crawler k{"thornbackyoung",
              {"...g..g...", "..gdg.gdg.", ".gddddddg.", "gddrddrddg", "gddddddddg", ".gdgddgdg.", "..gddddg..",
               "...gddg...", "....gg...."}};
    // Three segments of 0.5 give each leg 1.5 units of length, well past the body's radius of 0.6.
    k.health = 150, k.radius = 0.6f, k.mass = 14, k.legs = 8, k.segments = 3, k.segmentLength = 0.5f;
    k.legColor = {0.25f, 0.26f, 0.28f, 1}, k.legWidth = 0.12f;
    k.seeDistance = 12, k.aggro = 0.4f, k.biteSkin = 20, k.biteMuscle = 20, k.bitePain = 60, k.bleed = 10;
    k.venom = 10, k.claw = true, k.drone = 2, k.attackSounds = {"thornbackroar"};
    out.push_back(k);
  }
  {
    Crawler k{"overgrowntick", {"..GmmG..", ".GmmmmG.", "Gmnrrnmm", "mnnnnnnm", ".mnnnnm.", "..mnnm..", "...mm..."}};
    k.health = 40, k.radius = 0.35f, k.mass = 3, k.legs = 6, k.segmentLength = 0.35f;
    k.legColor = {0.22f, 0.3f, 0.16f, 1};
    k.seeDistance = 8, k.aggro = 0.6f, k.biteSkin = 8, k.biteMuscle = 6, k.bitePain = 35, k.bleed = 8;
    // Half the full chance of infection, the highest in this list, and a shorter bite pause than
    // the default of 5.
    k.infection = 0.5f, k.biteCool = 3;
    out.push_back(k);
  }
  {
    Crawler k{"snowstrider", {"..wwww..", ".wlllllw", "wlckkclw", "wllllllw", ".wlllllw", "..wllw..", "...ww..."}};
    // Three segments of 0.8 make legs of 2.4 units, the longest in this list, on a body of radius
    // 0.4.
    k.health = 70, k.radius = 0.4f, k.mass = 5, k.legs = 4, k.segments = 3, k.segmentLength = 0.8f;
    k.legColor = {0.78f, 0.82f, 0.88f, 1}, k.legWidth = 0.06f;
    k.moveForce = 30, k.moveRange = 14, k.seeDistance = 14, k.aggro = 0.3f;
    k.biteSkin = 10, k.biteMuscle = 10, k.bitePain = 45, k.bleed = 6;
    out.push_back(k);
  }
  {
    // A ceiling mushroom on short legs that lets itself drop onto passers-by.
    Crawler k{"mushroomdropper", {".uuuuuu.", "uuwuuwuu", "uuuuuuuu", "..pppp..", "..pkkp..", "...pp..."}};
    k.health = 30, k.radius = 0.4f, k.mass = 3, k.legs = 4, k.segmentLength = 0.3f;
    k.legColor = {0.78f, 0.64f, 0.55f, 1};
    k.moveRange = 4, k.seeDistance = 6, k.aggro = 0.25f, k.biteSkin = 6, k.biteMuscle = 4, k.bitePain = 30;
    // The bite is light, but its venom is the highest in this list, 15 against the young
    // thornback's 10.
    k.bleed = 3, k.venom = 15, k.attackSounds = {"crawlerclick"};
    out.push_back(k);
  }
  {
    // The id comes from the spawner's constant, which RegisterCrawler also tests to add CaveTicks;
    // a literal here could drift away from both.
    Crawler k{CaveTickSpawner::kTickTemplate, {".kk.", "kBBk", "kBBk", ".kk."}};
    k.health = 8, k.radius = 0.18f, k.mass = 0.6f, k.legs = 4, k.segmentLength = 0.2f, k.hipSpread = 0.1f;
    // The force is scaled down with the mass: 4 on 0.6 is an acceleration of about 6.7, where the
    // default 20 would give about 33.
    k.legWidth = 0.04f, k.moveForce = 4, k.moveRange = 6;
    k.seeDistance = 10, k.aggro = 0.8f, k.biteSkin = 3, k.biteMuscle = 2, k.bitePain = 20, k.bleed = 2;
    k.infection = 0.15f, k.biteCool = 2, k.attackSounds = {"crawlerclick"};
    out.push_back(k);
  }
  return out;
}

// The boss of the deep layers: a dismembering bite and the staged fight.
void RegisterElder() {
  // Kept out of Crawlers() because it needs the dismembering handler and a behaviour of its own.
  // The last value in the braces is pixelsPerUnit, a coarse 4 that makes the picture several units
  // wide.
  Crawler k{"thornbackelder",
            {"....g...g...g...g....", "...gdg.gdg.gdg.gdg...", "..gdddgdddgdddgdddg..", ".gddddddddddddddddddg.",
             "gddddrrddddddddrrddddg", "gdddddddddddddddddddg.", "gdddgdddgdddgdddgdddg", ".gddddddddddddddddddg.",
             "..gddddddddddddddddg..", "...gddddBBBBBBddddg...", "....gdddddddddddg.....", ".....gdddddddddg......",
             "......gggggggggg......"},
            4};
  // Health comes from the behaviour's own constant, so the entity and the staged fight start from
  // the same figure.
  k.health = ElderThornbackBehaviour::kFullHealth, k.radius = 2.2f, k.mass = 400, k.legs = 8, k.segments = 3;
  k.segmentLength = 1.6f, k.hipSpread = 1.4f, k.legWidth = 0.35f, k.legColor = {0.2f, 0.21f, 0.23f, 1};
  // Against a mass of 400 this force gives 2.25, compared with 4 for the default crawler's 20 on
  // 5. Change mass and force together.
  k.moveForce = 900, k.moveWaitTime = {1, 2.5f}, k.moveRange = 20, k.seeDistance = 30, k.aggro = 0.85f;
  // Skin, muscle, pain and bleed are not set, so the boss bites with the defaults of Crawler (10,
  // 8, 40 and 5) and follows any change to them.
  k.biteCool = 5, k.retreatMove = 6, k.retreatHealth = 1200, k.burrow = true, k.burrowDamage = 250;
  k.drone = 10, k.attackSounds = {"thornbackroar"}, k.biteSound = "thornbackbite";
  eng::Templates::Register(k.id, [k](const eng::TemplateContext& ctx) {
    SpiderHandler* s = MakeCrawler(ctx, k, true);
    s->stunMult = 0.002f;  // a hit that would floor a small crawler barely staggers it
    s->doFallDamage = false;
    // Added after MakeCrawler has put the body, the entity and the handler in place, and before
    // the object goes live.
    s->gameObject()->AddComponent<ElderThornbackBehaviour>();
    s->gameObject()->SetActive(true);
    return s->gameObject();
  });
}

void RegisterSmallCreatures() {
  // The path is only the key: the inner factory does not capture it, so every key registered this
  // way builds the same nest.
  const auto nest = [](const char* path) {
    eng::Templates::Register(path, [](const eng::TemplateContext& ctx) {
      // A pivot of {0.5, 0} puts the object's position at the middle of the picture's lower edge,
      // so the nest stands on its spot instead of being centred on it.
      hazard::Shell s = hazard::MakeShell(ctx, "CaveTicks", "caveticks", 20,
                                          hazard::Picture({"..nkkn..", ".nBnnBn.", "nnkBBknn", "dnnnnnnd"}, {0.5f, 0}),
                                          true);
      // A trigger senses what comes within 2.5 units without pushing it away.
      auto* reach = s.go->AddComponent<eng::CircleCollider2D>();
      reach->SetRadius(2.5f);
      reach->SetTrigger(true);
      creaturekit::Emitter e;
      e.rate = 3, e.lifetime = {0.8f, 1.6f}, e.speed = {0.1f, 0.4f}, e.size = {0.03f, 0.07f};
      e.color = {0.3f, 0.2f, 0.16f, 0.9f}, e.colorMax = {0.45f, 0.3f, 0.2f, 0.9f}, e.radius = 0.6f;
      creaturekit::MakeEmitter("Stir", s.go, e);
      s.go->AddComponent<CaveTickSpawner>();
      return s.go;
    });
  };
  // Both spellings are registered, so either one places a nest.
  nest("CaveTicks");
  nest("caveticks");

  eng::Templates::Register("bloodsuckerden", [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "BloodSuckerDen", "bloodsuckerden", 80,
                                        hazard::Picture({"..BuuB..", ".BkkkkB.", "BkkBBkkB", "uBkkkkBu", ".uBBBBu."}), true);
    // Offsets from the den's centre. The outer two are about 2.5 units apart while each mouth
    // reaches 4, so one visitor can be within reach of all three.
    const eng::Vector2 spots[] = {{-1.2f, 0.2f}, {0.1f, -0.4f}, {1.3f, 0.3f}};
    for (const eng::Vector2& at : spots) {
      auto* sucker = eng::GameObject::Create("BloodSucker", s.go);
      // The layer is copied by hand from the den, so its mouths fall under the same layer rules.
      sucker->SetLayer(s.go->layer());
      sucker->transform().SetLocalPosition({at.x, at.y, 0});
      auto* mouth = sucker->AddComponent<eng::SpriteRenderer>();
      mouth->sprite = hazard::Picture({".BB.", "BkkB", ".BB."});
      mouth->sortingOrder = 4;
      auto* reach = sucker->AddComponent<eng::CircleCollider2D>();
      reach->SetRadius(4);
      reach->SetTrigger(true);
      auto* tendril = eng::GameObject::Create("Tendril", sucker);
      auto* line = tendril->AddComponent<eng::LineRenderer>();
      // Points are relative to the tendril's own object, so the line follows the den wherever it
      // is placed.
      line->useWorldSpace = false;
      line->startColor = {0.45f, 0.05f, 0.08f, 1};
      line->endColor = {0.7f, 0.15f, 0.2f, 1};
      line->startWidth = line->endWidth = 0.6f;
      line->sortingOrder = 5;
      // Comes last, when the mouth's trigger and its tendril child already exist.
      sucker->AddComponent<BloodSuckerScript>();
    }
    return s.go;
  });

  // Built without a shell, so the layer and the switching off and on are done here.
  eng::Templates::Register("grabbershroom", [](const eng::TemplateContext& ctx) {
    // The grabber plant's fungal cousin: a shorter stalk under a cap.
    auto* go = eng::GameObject::Create("grabbershroom", ctx.parent);
    go->SetActive(false);
    go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->useWorldSpace = false;
    line->startWidth = 0.5f;
    line->endWidth = 0.2f;
    line->startColor = {0.55f, 0.45f, 0.5f, 1};
    line->endColor = {0.78f, 0.62f, 0.7f, 1};
    line->sortingOrder = 4;
    auto* ik = go->AddComponent<IKHandle>();
    // Eight joints half a unit apart, at heights 0.5 to 4, start the stalk upright and four units
    // long.
    for (int i = 0; i < 8; ++i) ik->segments.push_back({{0, 0.5f * float(i + 1)}, 0.5f});
    auto* cap = eng::GameObject::Create("Cap", go);
    auto* sr = cap->AddComponent<eng::SpriteRenderer>();
    sr->sprite = hazard::Picture({"..uuuu..", ".uwuuwu.", "uuuuuuuu", "...pp..."}, {0.5f, 0.5f});
    sr->sortingOrder = 5;
    // Volume 0 lets the loop run unheard until something raises it.
    creaturekit::AddLoop(go, "grabberloop", 20, 0);
    go->AddComponent<GrabberPlant>();
    go->SetActive(true);
    return go;
  });

  // One constant is both the registered key and the id given to the shell, so the two cannot
  // differ.
  eng::Templates::Register(TechballScript::kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "techball", TechballScript::kTemplate, 60,
                                        hazard::Picture({"..ssss..", ".sllccs.", "slkccksl", "slccccsl", ".sllllss", "..ssss.."}));
    s.build->metallic = true;
    s.build->hitSound = "steel";
    s.build->ignoreBodyOptimize = true;  // it keeps its own body: dormant is frozen, awake it hops
    // The ball is where a run that may turn mercenary gets its nanotech scanner: nothing
    // else in a run yields one, and without it the scarf's recipe stays unknown.
    s.build->alwaysDrop.push_back(ItemDrop{"nanotechscanner", 1, 1, 1});
    auto* rb = s.go->AddComponent<eng::Rigidbody2D>();
    rb->SetMass(4);
    s.go->AddComponent<TechballScript>();
    return s.go;
  });

  eng::Templates::Register("Special/XalorisParticle", [](const eng::TemplateContext& ctx) {
    creaturekit::Emitter e;
    e.rate = 5, e.lifetime = {1.5f, 3}, e.speed = {0.1f, 0.5f}, e.size = {0.05f, 0.12f};
    // Slightly negative gravity makes the motes drift upwards.
    e.color = {0.6f, 0.35f, 0.7f, 0.7f}, e.colorMax = {0.8f, 0.5f, 0.6f, 0.7f}, e.gravity = -0.02f, e.radius = 1.5f;
    // MakeEmitter returns the particle component, while a template has to return the object that
    // carries it.
    return creaturekit::MakeEmitter("XalorisParticle", ctx.parent, e)->gameObject();
  });
  eng::Templates::Register(XalorisScript::kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "xaloris", XalorisScript::kTemplate, 40,
                                        hazard::Picture({"..u..u..", ".uBu.uBu", "uBBBuBBu", "uBkBBkBu", ".uBBBBu.", "..uuuu.."},
                                                        {0.5f, 0}),
                                        true);
    s.go->AddComponent<XalorisScript>();
    return s.go;
  });
}

}  // namespace

// Call this before anything places a creature or crystal by name, since a key can be found only
// once it is registered.
void CreatureTemplates::RegisterAll() {
  CrystalBehaviour::RegisterTemplates();
  for (const Crawler& k : Crawlers()) RegisterCrawler(k);
  RegisterElder();
  RegisterSmallCreatures();
}
