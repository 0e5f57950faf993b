/*
 * Fits item templates with their firearm and ammunition components from a JSON table. Add looks
 * the id up in the guns and ammo sections through Entry, and the small readers Num, Int and Str
 * turn its fields into values, falling back to defaults. AddGun then builds the barrel with its
 * flash and light as children of the item and gives the GunScript pointers to them. The table is
 * loaded on first need and kept for the rest of the program.
 */
#include "items/FirearmTemplates.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "items/AmmoScript.h"
#include "items/GunScript.h"
#include "items/ItemPictures.h"
#include "engine/render/Material.h"

namespace {

constexpr const char* kMuzzleShader = "Shader Graphs/Emissivesprite";
const eng::json& Table() {
  // The static makes the file load once. A failed read is kept as an empty object too, so the
  // warning appears a single time and lookups simply find nothing.
  static const eng::json t = [] {
    auto text = eng::Files::ReadText(eng::Files::AssetsDir() / FirearmTemplates::kFile, 1u << 20);
    eng::json j = text ? eng::ParseJson(*text) : eng::json();
    if (!j.is_object()) {
      eng::Log::Warning(std::string("[Items] cannot read ") + FirearmTemplates::kFile + "; guns and ammunition are inert");
      return eng::json::object();
    }
    return j;
  }();
  return t;
}

// Null means that the section or id is absent or is not an object. A found entry points into the
// static table, so the pointer stays valid.
const eng::json* Entry(const char* section, const std::string& id) {
  const eng::json& t = Table();
  if (!t.contains(section) || !t[section].is_object() || !t[section].contains(id)) return nullptr;
  const eng::json& e = t[section][id];
  return e.is_object() ? &e : nullptr;
}

float Num(const eng::json& j, const char* key, float def) {
  // A value of the wrong type counts as missing, and numbers read here are not limited to a range.
  return j.contains(key) && j[key].is_number() ? j[key].get<float>() : def;
}
int Int(const eng::json& j, const char* key, int def, int lo, int hi) {
  // Default and file value are both clamped. With limits 1 to 32, a 50 becomes 32 and a 0 becomes
  // 1; a number written as 3.0 is not an integer to the parser and gives the default.
  return std::clamp(j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : def, lo, hi);
}
std::string Str(const eng::json& j, const char* key, const std::string& def) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : def;
}

void AddGun(eng::GameObject* go, const std::string& id, const eng::json& e) {
  auto* g = go->AddComponent<GunScript>();
  g->ammoType = Int(e, "ammoType", 0, 0, 2);
  g->firingMode = Int(e, "firingMode", GunScript::SemiAuto, 0, 2);
  g->feedType = Int(e, "feedType", GunScript::Mag, 0, 1);
  g->magCapacity = Int(e, "magCapacity", 0, 0, 1000);
  // Passing the field's present value as the default lets GunScript's own initial value stand when
  // the entry is silent.
  g->knockBack = Num(e, "knockBack", g->knockBack);
  g->loudness = Num(e, "loudness", g->loudness);
  g->structureDamage = Num(e, "structureDamage", g->structureDamage);
  g->animalDamage = Num(e, "animalDamage", g->animalDamage);
  g->desiredGasTime = Num(e, "desiredGasTime", g->desiredGasTime);
  g->shotsPerFire = Int(e, "shotsPerFire", 1, 1, 32);
  g->verticalSpread = Num(e, "verticalSpread", 0);
  g->conditionLossPerShot = Num(e, "conditionLossPerShot", g->conditionLossPerShot);
  g->fireSound = Str(e, "fireSound", g->fireSound);
  g->customRack = Str(e, "customRack", "");
  g->customUnrack = Str(e, "customUnrack", "");
  g->normalSprite = ItemPictures::Get(id);
  g->rackedSprite = ItemPictures::GetVariant(id, "racked");
  g->normalSpriteNoMag = ItemPictures::GetVariant(id, "nomag");
  g->rackedSpriteNoMag = ItemPictures::GetVariant(id, "rackednomag");

  auto* barrel = eng::GameObject::Create("Barrel", go);
  // Used unless the entry holds exactly two numbers; a half-written pair is ignored as a whole.
  // The point is local to the gun and so moves and turns with it.
  eng::Vector2 at{0.5f, 0};
  if (e.contains("barrel") && e["barrel"].is_array() && e["barrel"].size() == 2 && e["barrel"][0].is_number() &&
      e["barrel"][1].is_number())
    at = {e["barrel"][0].get<float>(), e["barrel"][1].get<float>()};
  barrel->transform().SetLocalPosition({at.x, at.y, 0});
  g->barrel = &barrel->transform();

  // The flash: a few sparks out of the muzzle and a short burst of light.
  auto* flash = eng::GameObject::Create("MuzzleFlash", barrel);
  flash->transform().SetLocalRotation(-90);  // particles leave along local +y
  auto* ps = flash->AddComponent<eng::ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.05f;
  ps->rateOverTime = 0;
  // With the steady rate at zero this burst, six particles at time 0, is the sole source of the
  // flash.
  ps->bursts = {eng::ParticleBurst{0, 6}};
  ps->startLifetime = {0.04f, 0.09f};
  ps->startSpeed = {4, 9};
  ps->startSize = {0.08f, 0.2f};
  ps->startColor = {1, 0.92f, 0.55f, 1};
  ps->startColorMax = {1, 0.6f, 0.2f, 1};
  ps->useRandomColor = true;
  ps->shapeAngle = 12;
  // Sparks already in flight stay on their own path when the gun moves or turns.
  ps->simulationSpace = eng::ParticleSimulationSpace::World;
  ps->sortingOrder = 60;
  // The game's emissive sprite shader: the New mode's copy draws the flash shining by itself.
  if (eng::Shader::Find(kMuzzleShader)) {
    auto mat = eng::Material::Create(kMuzzleShader);
    mat->name = "MuzzleFlash";
    ps->SetSharedMaterial(mat);
  }
  g->muzzleParticle = ps;
  auto* light = barrel->AddComponent<eng::Light2D>();
  light->color = {1, 0.85f, 0.5f, 1};
  light->intensity = 1.6f;
  light->pointLightOuterRadius = 5;
  // The light starts dark. The gun keeps the pointer, so it can be switched on for a shot.
  light->SetEnabled(false);
  g->muzzleLight = light;
}
}  // namespace

void FirearmTemplates::Add(eng::GameObject* go, const std::string& id) {
  if (!go) return;
  // The two sections are looked up independently, and an id found in neither leaves the object as
  // it was.
  if (const eng::json* e = Entry("guns", id)) AddGun(go, id, *e);
  if (const eng::json* e = Entry("ammo", id)) {
    // Read first because it is both the default and the upper limit for the loaded rounds. With a
    // maximum of 15, an entry without rounds starts full at 15, and one asking for 40 also gets
    // 15.
    const int maxRounds = Int(*e, "maxRounds", 1, 0, 10000);
    go->AddComponent<AmmoScript>(Int(*e, "itemType", AmmoScript::Magazine, 0, 1), Int(*e, "ammoType", 0, 0, 2), maxRounds,
                                 Int(*e, "rounds", maxRounds, 0, maxRounds));
  }
}
