// The object templates of the crystals and what their effects add: the five
// wall crystals of the crystal mine, the core crystal of the deep layers, the
// crystal creature, the distortion haze, the gravity ring, sparks and flame.
#include <string>

#include "creatures/CreatureKit.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/CrystalEffects.h"
#include "creatures/CrystalEnemy.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/SpriteLibrary.h"
#include "items/ItemDrop.h"
#include "items/UsableObject.h"
#include "world/BuildingEntity.h"
#include "world/CampfireAnimation.h"

namespace {
constexpr float kFireUpOffset = 1.5f;  // a crystal of size 1 carries its flame about its middle

struct CrystalKind {
  const char* id;
  float size;      // crystalSize: scales every effect
  int w, h;        // picture in pixels at 8 a unit
  float health;
};
// The mine's wall crystals; the smallest never carries an effect.
constexpr CrystalKind kKinds[] = {
    {"crystalmini", 0.3f, 5, 7, 15},    {"crystalsmall", 0.5f, 7, 10, 30},
    {"crystalmedium", 0.75f, 9, 14, 55}, {"crystalbig", 1.0f, 12, 18, 90},
    {"crystalmassive", 1.5f, 17, 26, 160},
};

// One picture per crystal size, shared by every crystal of it: the mine makes
// hundreds, and the rows and their texture are the same each time.
eng::SpritePtr CrystalPicture(int w, int h) {
  const std::string path = "Sprites/crystal" + std::to_string(w) + "x" + std::to_string(h);
  if (!eng::SpriteLibrary::Exists(path)) eng::SpriteLibrary::Register(path, hazard::Picture(creaturekit::CrystalRows(w, h), {0.5f, 0}));
  return eng::SpriteLibrary::Load(path);
}

eng::GameObject* MakeCrystal(const eng::TemplateContext& ctx, const std::string& id, float size, int w, int h,
                             float health, bool examinable) {
  auto* go = eng::GameObject::Create(id, ctx.parent);
  go->SetActive(false);  // every component wakes with the others present
  // Crystals are part of the rock: sight and shots stop at them, and the crystal
  // creature lodges in them as in the ground.
  go->SetLayer(hazard::kGroundLayer);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = CrystalPicture(w, h);
  sr->sortingOrder = 1;
  // No rigid body: a wall crystal never falls; its collider is part of the static world.
  auto* col = go->AddComponent<eng::BoxCollider2D>();
  const eng::Rect b = sr->sprite->localBounds();
  col->SetSize({b.width * 0.8f, b.height * 0.9f});
  col->SetOffset({0, b.height * 0.45f});
  auto* be = go->AddComponent<BuildingEntity>(health);
  be->id = id;
  be->hitSound = "glass";
  auto* light = go->AddComponent<eng::Light2D>();
  light->pointLightOuterRadius = 3 + size * 5;
  light->intensity = 0.6f;
  if (examinable) go->AddComponent<UsableObject>();
  auto* c = go->AddComponent<CrystalBehaviour>();
  c->crystalSize = size;
  c->spawnHeightOffset = -0.25f * size;  // its foot sinks into the rock
  go->SetActive(true);
  return go;
}

void RegisterEffectParts() {
  eng::Templates::Register(CrystalBehaviour::kDistortTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("CrystalDistort", ctx.parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = creaturekit::Ring(false);
    sr->color = {0.85f, 0.9f, 1, 0.35f};
    sr->sortingOrder = 2;
    // Named as the graphics profiles know it, on the game's distortion shader.
    auto mat = eng::Material::Create(CrystalBehaviour::kDistortShader);
    mat->name = CrystalBehaviour::kDistortMaterial;
    sr->SetSharedMaterial(mat);
    sr->transform().SetLocalScale({4, 4, 4});
    return go;
  });
  eng::Templates::Register(CrystalGravity::kRingTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("crystalring", ctx.parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = creaturekit::Ring(false);
    sr->sortingOrder = -2;
    return go;
  });
  const auto sparks = [](const char* path, float rate, float radius) {
    eng::Templates::Register(path, [path, rate, radius](const eng::TemplateContext& ctx) {
      creaturekit::Emitter e;
      e.rate = rate;
      e.lifetime = {0.05f, 0.18f};
      e.speed = {2, 6};
      e.size = {0.04f, 0.1f};
      e.color = {1, 0.95f, 0.4f, 1};
      e.colorMax = {0.6f, 0.85f, 1, 1};
      e.radius = radius;
      e.sortingOrder = 5;
      return creaturekit::MakeEmitter(path, ctx.parent, e)->gameObject();
    });
  };
  sparks("Special/Tesla", 14, 0.6f);
  sparks("Special/TeslaMini", 6, 0.3f);
  // A burning crystal's flame: the flip-book that follows the crystal upright
  // with its flickering light, and embers rising from it.
  eng::Templates::Register("Special/CrystalFire", [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("CrystalFire", ctx.parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    CampfireAnimation::RegisterFrames();
    sr->sprite = eng::SpriteLibrary::Load(CampfireAnimation::kFrames);
    auto* light = go->AddComponent<eng::Light2D>();
    light->color = {1, 0.6f, 0.25f, 1};
    light->pointLightOuterRadius = 4;
    light->volumeIntensity = 0.06f;
    light->volumeIntensityEnabled = true;
    auto* anim = go->AddComponent<CampfireAnimation>();
    anim->upwardsParentOffset = kFireUpOffset;  // the burning crystal scales it by its size
    anim->relativePos = {0, 0.6f, 0};
    creaturekit::Emitter e;
    e.rate = 10;
    e.lifetime = {0.3f, 0.7f};
    e.speed = {0.6f, 1.8f};
    e.size = {0.05f, 0.1f};
    e.color = {1, 0.55f, 0.1f, 0.9f};
    e.colorMax = {1, 0.85f, 0.25f, 0.9f};
    e.gravity = -0.15f;  // embers rise
    e.radius = 0.2f;
    e.sortingOrder = 5;
    creaturekit::MakeEmitter("Embers", go, e)->transform().SetLocalPosition({0, 0.5f, 0});
    return go;
  });
}

}  // namespace

eng::SpritePtr CrystalBehaviour::MessyRingSprite() {
  static constexpr const char* kPath = "Sprites/crystalringmessy";
  if (!eng::SpriteLibrary::Exists(kPath)) eng::SpriteLibrary::Register(kPath, creaturekit::Ring(true));
  return eng::SpriteLibrary::Load(kPath);
}

eng::MaterialPtr CrystalBehaviour::ShimmerMaterial() {
  // The game's crystal shader, named for the New mode's profile (its copy shimmers).
  auto m = eng::Material::Create("Shader Graphs/CrystalShimmer");
  m->name = "CrystalShimmer";
  m->SetColor({0.85f, 0.9f, 1, 1});  // a cold metallic sheen over the tint
  return m;
}

void CrystalBehaviour::RegisterTemplates() {
  for (const CrystalKind& k : kKinds) {
    const CrystalKind kind = k;
    eng::Templates::Register(kind.id, [kind](const eng::TemplateContext& ctx) {
      return MakeCrystal(ctx, kind.id, kind.size, kind.w, kind.h, kind.health, true);
    });
  }
  // The deep layers' core crystal: a great cluster that never wakes (the layer
  // does not set it up like the mine's), breaking into an exposed core.
  eng::Templates::Register(kCoreTemplate, [](const eng::TemplateContext& ctx) {
    eng::GameObject* go = MakeCrystal(ctx, kCoreTemplate, 1.25f, 14, 20, 220, false);
    auto* be = go->GetComponent<BuildingEntity>();
    be->alwaysDrop.push_back(ItemDrop{"exposedcore", 1, 1, 1});
    if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->color = {1, 0.45f, 0.3f, 1};
    if (auto* l = go->GetComponent<eng::Light2D>()) l->color = {1, 0.45f, 0.3f, 1};
    return go;
  });
  RegisterEffectParts();
  CrystalEnemy::RegisterTemplates();
}

void CrystalEnemy::RegisterTemplates() {
  eng::Templates::Register(kTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("crystalenemy", ctx.parent);
    go->SetActive(false);
    go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    // A floating shard pointing along its up axis, with a dark core.
    sr->sprite = hazard::Picture({
                                     "...w...",
                                     "..wwl..",
                                     "..wgl..",
                                     ".wwkll.",
                                     ".wgkgl.",
                                     "wwkkkll",
                                     ".wgkgl.",
                                     ".wwkll.",
                                     "..wgl..",
                                     "..wl...",
                                     "...l...",
                                 });
    sr->sortingOrder = 6;
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(20);
    auto* col = go->AddComponent<eng::CircleCollider2D>();
    col->SetRadius(0.45f);
    auto* be = go->AddComponent<BuildingEntity>(250);
    be->id = "crystalenemy";
    be->animal = true;
    be->hitSound = "glass";
    auto* light = go->AddComponent<eng::Light2D>();
    light->pointLightOuterRadius = 5;
    creaturekit::AddLoop(go, "crystalenemyhum", 40, 0.3f);
    auto* aim = eng::GameObject::Create("Aim", go);
    auto* line = aim->AddComponent<eng::LineRenderer>();
    line->startWidth = line->endWidth = 0.08f;
    line->sortingOrder = 5;
    go->AddComponent<CrystalEnemy>();
    go->SetActive(true);
    return go;
  });
}
