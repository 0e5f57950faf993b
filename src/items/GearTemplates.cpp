/*
 * Attaches components and child objects to an item template, chosen by the item's id string.
 * GearTemplates::Add is the dispatcher, and the helpers in the unnamed namespace build the parts
 * and, where a behaviour needs them, store pointers to them in it. Several parts start dark,
 * silent or inactive and wait to be switched on. RegisterTemplates covers objects that are spawned
 * by name, among them the hook from BuildHookPoint that GrapplingHook::Use fires.
 */
#include "items/GearTemplates.h"

#include "creatures/Talker.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AltHoverScript.h"
#include "items/AutoPump.h"
#include "items/BlueprintScript.h"
#include "items/CustomItemBehaviour.h"
#include "items/EPdaScript.h"
#include "items/GeigeFruitScript.h"
#include "items/GeigerCounterAudio.h"
#include "items/GrapplingHook.h"
#include "items/Heater.h"
#include "items/HookPoint.h"
#include "items/ItemPictures.h"
#include "items/LightItem.h"
#include "items/NanoTechScanner.h"
#include "items/PlushScript.h"
#include "items/ScannerScript.h"
#include "items/ScarfPhysics.h"
#include "items/SleepingBagUse.h"
#include "items/WatchScript.h"

namespace {
// One drawn pixel is 1/8 unit, so a picture three pixels wide spans 0.375 units.
constexpr float kPixelsPerUnit = 8;

eng::LineRenderer* Line(eng::GameObject* go, float width, eng::Color c, int order) {
  auto* lr = go->AddComponent<eng::LineRenderer>();
  lr->startWidth = width;
  // The line tapers to 70 percent, so the rope goes from 0.06 at the barrel to 0.042 at the hook.
  lr->endWidth = width * 0.7f;
  lr->startColor = lr->endColor = c;
  lr->sortingOrder = order;
  return lr;
}

// The child carries the light's rotation, which leaves the item's own transform alone. A cone of
// 360 means light all round, a smaller one a beam of that many degrees.
eng::Light2D* ChildLight(eng::GameObject* go, eng::Color c, float radius, float cone) {
  auto* child = eng::GameObject::Create("Light", go);
  // A spot shines along its up axis; the item's pictures point along their right axis.
  child->transform().SetLocalRotation(cone < 360 ? -90.0f : 0.0f);
  auto* l = child->AddComponent<eng::Light2D>();
  l->color = c;
  l->pointLightOuterRadius = radius;
  l->pointLightInnerRadius = radius * 0.2f;
  l->pointLightOuterAngle = cone;
  // The inner cone is narrower than the beam: a cone of 55 gives 33. An all-round light keeps 360,
  // since a smaller angle would dim part of the circle.
  l->pointLightInnerAngle = cone < 360 ? cone * 0.6f : 360;
  l->shadowsEnabled = true;  // a beam stops at the wall it meets
  l->shadowIntensity = 1;
  // Full strength whenever it is enabled: the item's behaviour switches it (and the ones that
  // dim or strobe it write their own intensity).
  l->intensity = 1;
  // LightItem goes on the item itself, not on the child, and gets the light through this pointer.
  go->AddComponent<LightItem>()->light = l;
  return l;
}

// The barrel child is where GrapplingHook starts the rope and where it reels the hook back to. Its
// offset is local, so it turns with the item.
void AddHook(eng::GameObject* go) {
  auto* g = go->AddComponent<GrapplingHook>();
  auto* barrel = eng::GameObject::Create("Barrel", go);
  barrel->transform().SetLocalPosition({0.25f, 0.4f, 0});
  g->barrel = &barrel->transform();
  g->normSprite = ItemPictures::Get("grapplinghook");
  g->firedSprite = ItemPictures::GetVariant("grapplinghook", "fired");
  g->lineRenderer = Line(go, 0.06f, {0.62f, 0.55f, 0.42f, 1}, 45);
  g->lineRenderer->SetEnabled(false);
}

void AddScarf(eng::GameObject* go, eng::Color c) {
  auto* s = go->AddComponent<ScarfPhysics>();
  s->pointRenderer = Line(go, 0.16f, c, 44);
}

void AddDynamite(eng::GameObject* go) {
  go->AddComponent<CustomItemBehaviour>();  // its explosion, invoked by name
  // The lit fuse: a spark at the fuse's tip, shown once it burns, and its hiss.
  auto* spark = eng::GameObject::Create("Fuse", go);
  spark->transform().SetLocalPosition({0.375f, 0.4f, 0});
  auto* sr = spark->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::DrawRows({".e.", "efe", ".e."}, {{1, 0.5f, 0.1f, 1}, {1, 0.5f, 0.1f, 1}, {1, 0.5f, 0.1f, 1},
                                                              {1, 0.55f, 0.1f, 1}, {1, 0.95f, 0.6f, 1}},
                                      kPixelsPerUnit);
  sr->sortingOrder = 46;
  // The light sits on the spark's object, so the SetActive below hides both together.
  spark->AddComponent<eng::Light2D>()->pointLightOuterRadius = 2;
  spark->SetActive(false);
  auto* src = go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load("Sounds/fuse");
  src->playOnAwake = false;
  src->spatialBlend = 1;
}

// Prepares a looping source that is silent twice over: it does not start by itself and its volume
// is 0. Whatever drives it must raise the volume as well as play it.
eng::AudioSource* Loop(eng::GameObject* go, const char* clip, float spatial) {
  auto* src = go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load(clip);
  src->loop = true;
  src->playOnAwake = false;
  src->spatialBlend = spatial;
  src->volume = 0;
  return src;
}

// A small lit dot shown over the picture (the behaviour switches it).
void GlowDot(eng::GameObject* child, eng::Color c) {
  auto* sr = child->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::DrawRows({"e"}, {c, c, c, c}, kPixelsPerUnit);
  sr->sortingOrder = 46;
}

// Unlike ChildLight, this puts the light on the item's own object and adds no LightItem.
void OwnLight(eng::GameObject* go, eng::Color c, float radius) {
  auto* l = go->AddComponent<eng::Light2D>();
  l->color = c;
  l->pointLightOuterRadius = radius;
  l->pointLightInnerRadius = radius * 0.2f;
  l->intensity = 1;  // its behaviour sets it by the item's condition
}

// The flame at the torch's head (lit while it burns and is not stored) and its crackle.
void AddTorch(eng::GameObject* go) {
  auto* fire = eng::GameObject::Create("Fire", go);
  fire->transform().SetLocalPosition({0.6f, 0.2f, 0});
  auto* sr = fire->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::DrawRows({".e.", "efe", ".e."}, {{1, 0.55f, 0.1f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.55f, 0.1f, 1},
                                                              {1, 0.6f, 0.15f, 1}, {1, 0.9f, 0.5f, 1}},
                                      kPixelsPerUnit);
  sr->sortingOrder = 46;
  auto* l = fire->AddComponent<eng::Light2D>();
  l->color = {1, 0.6f, 0.3f, 1};
  l->pointLightOuterRadius = 7;
  l->pointLightInnerRadius = 1;
  auto* src = Loop(go, "Sounds/torch", 1);
  // Overrides Loop's setting so that the torch's source starts by itself; it stays inaudible until
  // its volume is raised from 0.
  src->playOnAwake = true;
}

// The exhaust flame below the pack, coloured by the behaviour while it thrusts.
void AddJetpack(eng::GameObject* go) {
  auto* flame = eng::GameObject::Create("Flame", go);
  flame->transform().SetLocalPosition({0, -0.6f, 0});
  auto* sr = flame->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::DrawRows({"e.e", "f.f", "e.e"}, {{1, 0.6f, 0.2f, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.6f, 0.2f, 1},
                                                              {1, 0.6f, 0.2f, 1}, {1, 0.95f, 0.6f, 1}},
                                      kPixelsPerUnit);
  sr->sortingOrder = 46;
  // Zero alpha hides the flame until a colour is written, while the object itself stays active.
  sr->color = {0, 0, 0, 0};
  Loop(go, "Sounds/jetpack", 1);
}

// The screen's glow over the picture's screen rows, shown while charged.
void AddPda(eng::GameObject* go) {
  auto* pda = go->AddComponent<EPdaScript>();
  pda->onSprite = ItemPictures::Get("epda");
  pda->offSprite = ItemPictures::GetVariant("epda", "off");
  auto* glow = eng::GameObject::Create("Glow", go);
  glow->transform().SetLocalPosition({0, 0.19f, 0});
  auto* sr = glow->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprite::Solid(4, 2, {0.6f, 0.9f, 1, 0.45f}, kPixelsPerUnit);
  sr->sortingOrder = 46;
  // Despite its name, light takes the glow's sprite renderer, not a Light2D.
  pda->light = sr;
}

// Builds the projectile for GrapplingHook::Use, which depends on the Rigidbody2D added here and
// gives up the shot without one. It is handed over inactive so that Use can set the owner and the
// rotation before it wakes.
eng::GameObject* BuildHookPoint(const eng::TemplateContext& ctx) {
  auto* go = eng::GameObject::Create("GrapplingHookPoint", ctx.parent);
  go->SetActive(false);
  // The hook strikes the blocks only, never the body that fired it.
  const int layer = eng::LayerMask::NameToLayer("Decoration");
  const uint32_t ground = eng::LayerMask::GetMask({"Ground"});
  // A negative layer means the name is not defined, and the hook then keeps its default layer.
  if (layer >= 0) {
    go->SetLayer(layer);
    // The mask belongs to the whole layer, so other objects on Decoration are limited to Ground as
    // well. It is written just when it differs.
    if (eng::Physics2D::GetLayerCollisionMask(layer) != ground) eng::Physics2D::SetLayerCollisionMask(layer, ground);
  }
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ItemPictures::DrawRows({"..o.", "oaao", "..oa", "oaao", "..o."}, {{0.68f, 0.71f, 0.74f, 1}}, kPixelsPerUnit);
  sr->sortingOrder = 46;
  auto* rb = go->AddComponent<eng::Rigidbody2D>();
  rb->SetMass(0.2f);
  // A fast hook could pass through a thin block between two physics steps; continuous detection
  // catches the hit on the way.
  rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  go->AddComponent<eng::BoxCollider2D>()->SetSize({0.4f, 0.4f});
  go->AddComponent<HookPoint>();
  return go;
}
}  // namespace

// Ids are matched exactly, and at most one branch of the chain applies. An id with no branch is
// not an error: the chain simply adds nothing.
void GearTemplates::Add(eng::GameObject* go, const std::string& id) {
  if (!go) return;
  // Stands outside the chain, so an id can get the general behaviour and its own parts as well.
  if (CustomItemBehaviour::HasBehaviour(id)) go->AddComponent<CustomItemBehaviour>();
  if (id == "grapplinghook") AddHook(go);
  else if (id == "scarf") AddScarf(go, {0.78f, 0.19f, 0.17f, 1});
  else if (id == "mercscarf") AddScarf(go, {0.23f, 0.23f, 0.23f, 1});
  else if (id == "flashlight") ChildLight(go, {1, 0.96f, 0.8f, 1}, 11, 55);
  else if (id == "emergencylight") ChildLight(go, {1, 0.55f, 0.3f, 1}, 7, 360);
  else if (id == "headlamp") ChildLight(go, {1, 0.95f, 0.75f, 1}, 9, 60);
  else if (id == "lightbulb") ChildLight(go, {1, 0.93f, 0.7f, 1}, 6, 360);
  else if (id == "minifleshrebuilder") GlowDot(ChildLight(go, {1, 0.45f, 0.55f, 1}, 3, 360)->gameObject(), {1, 0.5f, 0.6f, 1});
  else if (id == "roselight") OwnLight(go, {1, 0.55f, 0.7f, 1}, 5);
  else if (id == "liquidcentrifuge") GlowDot(eng::GameObject::Create("Spin", go), {0.4f, 1, 0.5f, 1});
  else if (id == "dynamite") AddDynamite(go);
  else if (id == "torch") AddTorch(go);
  else if (id == "jetpack") AddJetpack(go);
  else if (id == "heavydrill") Loop(go, "Sounds/drillspin", 1);
  else if (id == "watch") {
    go->AddComponent<Talker>();
    go->AddComponent<WatchScript>();
  } else if (id == "rangefinder") go->AddComponent<Talker>();
  else if (id == "nanotechscanner") {
    go->AddComponent<Talker>();
    go->AddComponent<NanoTechScanner>();
  } else if (id == "plushie") PlushScript::Fill(go->AddComponent<PlushScript>());
  else if (id == "geigercounter") GeigerCounterAudio::Fill(go->AddComponent<GeigerCounterAudio>());
  else if (id == "blueprint") go->AddComponent<BlueprintScript>();
  else if (id == "epda") AddPda(go);
  else if (id == "autopump") go->AddComponent<AutoPump>();
  else if (id == "popfruit") go->AddComponent<GeigeFruitScript>();
  else if (id == "campfire") {
    // Warms whoever sits by it and cooks the raw meat thrown on it.
    auto* h = go->AddComponent<Heater>();
    h->maxDistance = 5;
    h->desiredTemp = 38;
    h->tempLerpStrength = 0.03f;
    h->cooker = true;
  }
}

void GearTemplates::RegisterTemplates() {
  ScannerScript::RegisterTemplates();
  SleepingBagUse::RegisterTemplate();
  AltHoverScript::RegisterTemplate();
  // The Exists check lets this run again without registering the hook twice. What is registered is
  // the builder function, not a finished object.
  if (!eng::Templates::Exists(GrapplingHook::kHookTemplate)) eng::Templates::Register(GrapplingHook::kHookTemplate, BuildHookPoint);
}
