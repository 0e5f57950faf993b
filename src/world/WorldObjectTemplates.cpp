/*
 * Builds game objects and effects from a JSON table and registers a template for each path in it.
 * RegisterAll stores a small builder per path; when a template is instantiated, that builder looks
 * its definition up again and passes it to BuildObject or BuildEffect. Both create the object
 * inactive, add and configure components according to the keys present, and activate it last.
 * Values go through helpers that fall back to a default when a key is missing or of the wrong
 * type, so a faulty entry still yields an object. The registered paths are kept so that
 * UnregisterAll can remove exactly those.
 */
#include "world/WallHoleSky.h"
#include "world/WorldObjectTemplates.h"

#include "world/BleedParticle.h"

#include "world/WorldHitEffects.h"

#include <algorithm>
#include <cmath>

#include "creatures/SurvivorNote.h"
#include "creatures/TraderRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light2D.h"
#include "items/Heater.h"
#include "items/UsableObject.h"
#include "minigames/Openable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WorldHitEffects.h"
#include "engine/core/Templates.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/GroundLayer.h"
#include "world/LiquidFiller.h"
#include "world/LiquidLook.h"
#include "world/OilPipeScript.h"
#include "engine/physics/Physics2D.h"
#include "world/WorldObjectPictures.h"

namespace {
constexpr uint64_t kMaxFileBytes = 1u << 20;
// Upper limit for the particles one burst in the table may ask for.
constexpr int kMaxBurst = 500;

// Paths registered by RegisterAll, including those of the liquid and hit effect templates.
std::vector<std::string>& Registered() {
  static std::vector<std::string> r;
  return r;
}

// Read once, on first use, and kept for the rest of the program, so the builders can rely on its
// definitions staying in place. A later change to the file is not picked up.
const eng::json& Table() {
  static const eng::json t = WorldObjectTemplates::ReadTable(WorldObjectTemplates::kFile);
  return t;
}

const eng::json& Section(const char* name) { return WorldObjectTemplates::SectionOf(Table(), name); }

// Finite numbers only; anything else keeps the default.
float Num(const eng::json& j, const char* key, float def) {
  if (!j.contains(key) || !j[key].is_number()) return def;
  float v = j[key].get<float>();
  return std::isfinite(v) ? v : def;
}
// Only a real boolean true counts; a number or a string reads as false.
bool Flag(const eng::json& j, const char* key) { return j.contains(key) && j[key].is_boolean() && j[key].get<bool>(); }
std::string Str(const eng::json& j, const char* key, const std::string& def = {}) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : def;
}
// Both parts must be finite numbers, otherwise the whole default is used and never a mix of the
// two.
eng::Vector2 Vec2(const eng::json& j, const char* key, eng::Vector2 def) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return def;
  const auto& a = j[key];
  if (!a[0].is_number() || !a[1].is_number()) return def;
  eng::Vector2 v{a[0].get<float>(), a[1].get<float>()};
  return std::isfinite(v.x) && std::isfinite(v.y) ? v : def;
}
eng::Color Col(const eng::json& j, const char* key, eng::Color def) {
  if (!j.contains(key) || !j[key].is_array() || (j[key].size() != 3 && j[key].size() != 4)) return def;
  // Alpha starts at 1, not at the default's alpha, so a colour of three numbers is opaque.
  float c[4] = {def.r, def.g, def.b, 1};
  for (size_t i = 0; i < j[key].size(); ++i) {
    if (!j[key][i].is_number()) return def;
    float v = j[key][i].get<float>();
    if (!std::isfinite(v)) return def;
    // Parts outside 0 to 1 are pulled to the nearest end, while a part that is no finite number
    // rejects the whole colour.
    c[i] = std::clamp(v, 0.0f, 1.0f);
  }
  return {c[0], c[1], c[2], c[3]};
}
// [min, max] or a single number.
eng::ParticleMinMax Range(const eng::json& j, const char* key, eng::ParticleMinMax def) {
  if (j.contains(key) && j[key].is_number()) return {Num(j, key, def.max)};
  eng::Vector2 v = Vec2(j, key, {def.min, def.max});
  // A pair in the wrong order is sorted: [3, 1] gives 1 to 3.
  return {std::min(v.x, v.y), std::max(v.x, v.y)};
}

// Entries without an id are skipped. With only conditionMin given, the maximum takes the same
// value, so 0.4 alone means a condition of exactly 0.4.
std::vector<ItemDrop> Drops(const eng::json& j, const char* key) {
  std::vector<ItemDrop> out;
  if (!j.contains(key) || !j[key].is_array()) return out;
  for (const auto& d : j[key]) {
    if (!d.is_object() || Str(d, "id").empty()) continue;
    ItemDrop row;
    row.id = Str(d, "id");
    row.chance = Num(d, "chance", 1);
    row.conditionMin = Num(d, "conditionMin", 1);
    row.conditionMax = Num(d, "conditionMax", row.conditionMin);
    out.push_back(std::move(row));
  }
  return out;
}

// Fills a BuildingEntity from the definition's "building" part. Missing keys mean 100 health, the
// object's own name as id, no drops and all flags off.
void AddBuilding(eng::GameObject* go, const eng::json& b) {
  auto* be = go->AddComponent<BuildingEntity>(Num(b, "health", 100));
  be->id = Str(b, "id", go->name());
  be->requireGround = Flag(b, "requireGround");
  be->itemsDropOnDestroy = Drops(b, "drops");
  be->alwaysDrop = Drops(b, "alwaysDrop");
  be->dropChanceMultiplier = Num(b, "dropChanceMultiplier", 1);
  be->guaranteedDropAmount = std::clamp(static_cast<int>(Num(b, "guaranteedDropAmount", 0)), 0, 64);
  if (b.contains("itemCategoriesToAdd") && b["itemCategoriesToAdd"].is_array())
    for (const auto& c : b["itemCategoriesToAdd"])
      if (c.is_string()) be->itemCategoriesToAdd.push_back(c.get<std::string>());
  be->hitSound = Str(b, "hitSound");
  // Clamped while still a float, because converting a negative or too large number to an unsigned
  // 16-bit type would not be well defined.
  be->blockFootstepSoundId = static_cast<uint16_t>(std::clamp(Num(b, "blockFootstepSoundId", 0), 0.0f, 42.0f));
  be->cantHit = Flag(b, "cantHit");
  be->animal = Flag(b, "animal");
  be->ignoreBodyOptimize = Flag(b, "ignoreBodyOptimize");
  be->metallic = Flag(b, "metallic");
  be->indestructible = Flag(b, "indestructible");
}

// An unseen filler: its scale is the rectangle it floods.
eng::GameObject* BuildFiller(eng::GameObject* go, eng::Vector2 size, const eng::json& f) {
  // A filler gets no sprite, body or collider. BuildObject returns its result directly, which is
  // why the object is activated here.
  go->transform().SetLocalScale({size.x, size.y, 1});
  go->AddComponent<LiquidFiller>()->liquidId =
      static_cast<uint8_t>(std::clamp(Num(f, "liquidId", liquid::kWater), 0.0f, liquid::kKinds - 1.0f));
  go->SetActive(true);
  return go;
}

// A point light of the object's own (the lamp behaviour tints it), with its shadows and volume.
void AddLight(eng::GameObject* go, const eng::json& d) {
  auto* l = go->AddComponent<eng::Light2D>();
  l->lightType = eng::Light2DType::Point;
  l->color = Col(d, "color", eng::Color::white());
  l->intensity = std::clamp(Num(d, "intensity", 1), 0.0f, 8.0f);
  l->pointLightOuterRadius = std::clamp(Num(d, "radius", 3), 0.1f, 64.0f);
  // The inner radius is limited by the outer one, so the outer radius has to be set first.
  l->pointLightInnerRadius = std::clamp(Num(d, "innerRadius", 0), 0.0f, l->pointLightOuterRadius);
  // Shadows are on when the key is missing, unlike the other flags, which default to off.
  l->shadowsEnabled = !d.contains("shadows") || Flag(d, "shadows");
  l->shadowIntensity = std::clamp(Num(d, "shadowIntensity", 1), 0.0f, 1.0f);
  l->volumeIntensity = std::clamp(Num(d, "volume", 0), 0.0f, 1.0f);
  l->volumeIntensityEnabled = l->volumeIntensity > 0;
}

}  // namespace

// Builds one object from its definition `d`. The sprite, body, layer and collider come first, then
// the optional behaviours, and activation last; code added here belongs before that final
// SetActive so that its component wakes together with the rest.
eng::GameObject* WorldObjectTemplates::BuildObject(const std::string& path, const eng::json& d,
                                                  const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create(Str(d, "name", path), ctx.parent);
  go->SetActive(false);  // every component wakes with the others present
  eng::Vector2 size = Vec2(d, "size", {1, 1});
  // Negative sizes lose their sign and the lower limit keeps both sides above zero, since the box
  // below divides by the width.
  size = {std::clamp(std::abs(size.x), 0.05f, 64.0f), std::clamp(std::abs(size.y), 0.05f, 64.0f)};
  if (d.contains("liquidFiller") && d["liquidFiller"].is_object()) return BuildFiller(go, size, d["liquidFiller"]);
  eng::Vector2 pivot = Vec2(d, "pivot", {0.5f, 0.5f});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = WorldObjectPictures::Get(path, size, pivot);
  if (!sr->sprite) {  // no picture of its own: a box of its colour
    constexpr int kPixels = 16;
    // The box is 16 pixels wide and as tall as the proportions ask: a size of 2 x 1 gives 16 x 8
    // pixels at 8 per unit, which is 2 x 1 units again. The limit of 256 rows bounds the texture
    // of very narrow, tall objects.
    int tall = std::clamp(static_cast<int>(std::lround(kPixels * size.y / size.x)), 1, 256);
    sr->sprite = eng::Sprite::Solid(kPixels, tall, Col(d, "color", {0.6f, 0.6f, 0.6f, 1}), kPixels / size.x);
    sr->sprite->pivot = pivot;
  }
  sr->sortingOrder = static_cast<int>(Num(d, "sortingOrder", 0));
  // A material of its own on a named shader (the game's shader names, so the New mode's profiles find it).
  if (d.contains("material") && d["material"].is_object()) {
    const std::string shader = Str(d["material"], "shader");
    // An unknown shader is only warned about, and the renderer keeps the material it already has.
    if (eng::Shader::Find(shader)) {
      auto mat = eng::Material::Create(shader);
      mat->name = Str(d["material"], "name", shader);
      sr->SetSharedMaterial(mat);
    } else {
      eng::Log::Warning("[World] " + path + ": unknown shader \"" + shader + "\"; drawn plainly");
    }
  }
  if (Str(d, "drawMode") == "tiled") {  // stretched by whoever places it
    sr->drawMode = eng::SpriteDrawMode::Tiled;
    sr->size = size;
  }
  std::string body = Str(d, "body", "dynamic");
  if (body != "none") {
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    // Any word other than "none" and "static" gives a dynamic body, and so does a missing key.
    rb->SetBodyType(body == "static" ? eng::RigidbodyType2D::Static : eng::RigidbodyType2D::Dynamic);
    // The lower limit keeps the mass above zero whatever the table says.
    rb->SetMass(std::max(Num(d, "mass", 5), 0.01f));
    if (Flag(d, "freezeRotation")) rb->SetConstraints(eng::RigidbodyConstraints2D::FreezeRotation);
  }
  if (Flag(d, "groundOnly")) {
    // Collides with the block grid only, so it settles on the floor through
    // whatever it was put on.
    const int layer = eng::LayerMask::NameToLayer("Decoration");
    const uint32_t mask = GroundMask();
    // The layer lookup is negative when no layer has that name; the object then keeps its layer
    // and collides as usual.
    if (layer >= 0) {
      go->SetLayer(layer);
      // The mask belongs to the layer, not to this object, so it affects everything on that layer
      // and is written only when it differs.
      if (eng::Physics2D::GetLayerCollisionMask(layer) != mask) eng::Physics2D::SetLayerCollisionMask(layer, mask);
    }
  }
  // An object with a body always gets a box; one with body "none" gets it only when "collider" is
  // set, and then without a rigidbody.
  if (body != "none" || Flag(d, "collider")) {
    auto* box = go->AddComponent<eng::BoxCollider2D>();
    // The offset moves the box from the pivot to the sprite's middle: a pivot of (0.5, 0) and a
    // size of 2 x 3 give (0, 1.5).
    box->SetSize(size);
    // The box covers the sprite whatever its pivot.
    box->SetOffset({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
    box->SetTrigger(Flag(d, "trigger"));  // plants and props that bodies walk through
  }
  if (d.contains("building") && d["building"].is_object()) {
    // The layer changes only if it is still 0, so an object that groundOnly has already moved to
    // its own layer stays there.
    AddBuilding(go, d["building"]);
    // World objects that describe themselves live where the hover, the
    // pointer's use and pickup, shots and the lamp's trader search look.
    if (go->layer() == 0) go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  }
  // These installers receive their part of the definition unchecked, whatever its JSON type.
  if (d.contains("trader")) TraderRig::Install(go, d["trader"]);
  if (Flag(d, "sky")) WallHoleSky::Install(go);
  if (d.contains("note")) SurvivorNote::Install(go, d["note"]);
  if (d.contains("openable")) Openable::Install(go, d["openable"]);
  if (Flag(d, "oilPipe")) go->AddComponent<OilPipeScript>();
  if (d.contains("heater") && d["heater"].is_object()) {
    const eng::json& h = d["heater"];
    auto* heater = go->AddComponent<Heater>();
    // The component's own values serve as defaults, so the table needs to name only what differs.
    heater->maxDistance = std::max(Num(h, "maxDistance", heater->maxDistance), 0.0f);
    heater->desiredTemp = Num(h, "desiredTemp", heater->desiredTemp);
    heater->tempLerpStrength = Num(h, "tempLerpStrength", heater->tempLerpStrength);
    heater->cooker = Flag(h, "cooker");
  }
  if (d.contains("light") && d["light"].is_object()) AddLight(go, d["light"]);
  // The string given under "usable" both turns the behaviour on and becomes its language key.
  if (!Str(d, "usable").empty()) go->AddComponent<UsableObject>()->langToggleString = Str(d, "usable");
  if (d.contains("audio") && d["audio"].is_object()) {
    auto* src = go->AddComponent<eng::AudioSource>();
    src->loop = Flag(d["audio"], "loop");
    const std::string clip = Str(d["audio"], "clip");
    if (!clip.empty()) src->clip = eng::AudioClip::Load(clip);
    // Playback on waking is requested only when a clip was loaded; since the object is still
    // inactive, the settings below are in place before it starts.
    src->playOnAwake = src->clip != nullptr;
    src->volume = std::clamp(Num(d["audio"], "volume", 1), 0.0f, 1.0f);
    src->spatialBlend = 1;
    src->maxDistance = std::max(Num(d["audio"], "maxDistance", 40), 1.0f);
  }
  // The components wake here, with their fields filled in.
  go->SetActive(true);
  return go;
}

// Builds either a line or a particle system. The keys choose: "line" set to true gives a
// LineRenderer, anything else gives particles.
eng::GameObject* WorldObjectTemplates::BuildEffect(const std::string& path, const eng::json& d,
                                                  const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create(path, ctx.parent);
  go->SetActive(false);
  // A line returns early, so the timed removal at the end does not apply to it and whoever creates
  // it decides how long it lives.
  if (Flag(d, "line")) {
    auto* lr = go->AddComponent<eng::LineRenderer>();
    float w = std::clamp(Num(d, "width", 0.08f), 0.001f, 4.0f);
    lr->startWidth = lr->endWidth = w;
    lr->startColor = Col(d, "color", {1, 1, 1, 1});
    // Without an end colour the line has one colour along its whole length.
    lr->endColor = Col(d, "endColor", lr->startColor);
    lr->sortingOrder = static_cast<int>(Num(d, "sortingOrder", 50));
    go->SetActive(true);
    return go;
  }
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  // Without "loop" the object is destroyed after its duration, the longest particle lifetime and
  // 0.1 seconds: with the defaults 0.5 + 1 + 0.1 = 1.6 seconds. A looping effect stays until
  // something else removes it.
  ps->loop = Flag(d, "loop");
  ps->duration = std::clamp(Num(d, "duration", 0.5f), 0.01f, 60.0f);
  ps->startLifetime = Range(d, "lifetime", {0.5f, 1.0f});
  ps->startSpeed = Range(d, "speed", {1, 3});
  ps->startSize = Range(d, "size", {0.2f, 0.5f});
  ps->startColor = Col(d, "color", {1, 1, 1, 1});
  ps->startColorMax = Col(d, "colorMax", ps->startColor);
  // Random colours need the key itself; without it both colours are equal and the choice stays
  // off.
  ps->useRandomColor = d.contains("colorMax");
  ps->gravityModifier = Num(d, "gravity", 0);
  ps->simulationSpace = Flag(d, "local") ? eng::ParticleSimulationSpace::Local : eng::ParticleSimulationSpace::World;
  ps->shapeType = eng::ParticleShapeType::Circle;
  ps->shapeRadius = std::max(Num(d, "radius", 0.5f), 0.0f);
  ps->colorOverLifetime = true;
  ps->lifetimeColorStart = ps->startColor;
  // Particles fade out by alpha alone, keeping the start colour's red, green and blue so that they
  // do not darken on the way.
  ps->lifetimeColorEnd = eng::Color{ps->startColor.r, ps->startColor.g, ps->startColor.b, 0};
  ps->sizeOverLifetime = Flag(d, "shrink");
  ps->sortingOrder = static_cast<int>(Num(d, "sortingOrder", 20));
  ps->rateOverTime = std::max(Num(d, "rate", 0), 0.0f);
  int burst = std::clamp(static_cast<int>(Num(d, "burst", 0)), 0, kMaxBurst);
  if (burst > 0) ps->bursts.push_back(eng::ParticleBurst{0, burst, 1, 0.01f, 1});
  // Blood and vomit leave stains where their particles end.
  if (d.contains("stains") && d["stains"].is_string()) {
    // "vomit" and "human" set one flag each; any other string leaves stains with both flags off.
    auto* bleed = go->AddComponent<BleedParticle>();
    bleed->vomit = d["stains"] == "vomit";
    bleed->isHuman = d["stains"] == "human";
  }
  go->SetActive(true);
  // A one-shot burst removes its object once its last particle can have died.
  if (!ps->loop) eng::Engine::Destroy(go, ps->duration + ps->startLifetime.max + 0.1f);
  return go;
}

// Reads a table from the assets folder. On failure it warns and returns an empty object, so
// callers find no entries rather than having to handle an error.
eng::json WorldObjectTemplates::ReadTable(const char* file) {
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), file);
  auto text = path ? eng::Files::ReadText(*path, kMaxFileBytes) : std::nullopt;
  std::string err;
  eng::json j = text ? eng::ParseJson(*text, &err) : eng::json();
  if (!j.is_object()) {
    eng::Log::Warning(std::string("[World] ") + file + " could not be read " + err);
    return eng::json::object();
  }
  return j;
}

const eng::json& WorldObjectTemplates::SectionOf(const eng::json& table, const char* name) {
  // Static because a reference to it is returned. A reference to a real section lasts only as long
  // as `table` does.
  static const eng::json empty = eng::json::object();
  return table.contains(name) && table[name].is_object() ? table[name] : empty;
}

// Lists the table's own paths, taken straight from its sections whether or not they are
// registered; the liquid and hit effect templates are not among them.
std::vector<std::string> WorldObjectTemplates::Paths() {
  std::vector<std::string> out;
  for (const char* s : {"objects", "effects"})
    for (auto& [path, d] : Section(s).items())
      if (d.is_object()) out.push_back(path);
  return out;
}

// Registers the table's objects and effects, then the liquid templates and the hit effects. Table
// paths that already exist are skipped, so a template registered earlier under the same path wins
// and is not removed by UnregisterAll.
void WorldObjectTemplates::RegisterAll() {
  for (auto& [path, d] : Section("objects").items()) {
    if (!d.is_object() || eng::Templates::Exists(path)) continue;
    if (d.contains("note")) SurvivorNote::PrepareFonts(d["note"]);
    // The builder outlives this loop, so it captures its own copy of the path.
    std::string p = path;
    eng::Templates::Register(p, [p](const eng::TemplateContext& ctx) {
      return BuildObject(p, Section("objects").at(p), ctx);
    });
    Registered().push_back(p);
  }
  for (auto& [path, d] : Section("effects").items()) {
    if (!d.is_object() || eng::Templates::Exists(path)) continue;
    std::string p = path;
    eng::Templates::Register(p, [p](const eng::TemplateContext& ctx) {
      return BuildEffect(p, Section("effects").at(p), ctx);
    });
    Registered().push_back(p);
  }
  for (std::string& p : liquid_look::RegisterTemplates()) Registered().push_back(std::move(p));
  // This one name stands for both hit effect templates, which are registered together.
  if (!eng::Templates::Exists("DamageText"))
    for (std::string& p : world_hit_effects::RegisterTemplates()) Registered().push_back(std::move(p));
}

// The list is emptied afterwards, so a second call does nothing and RegisterAll can start afresh.
void WorldObjectTemplates::UnregisterAll() {
  for (const std::string& p : Registered()) eng::Templates::Unregister(p);
  Registered().clear();
}
