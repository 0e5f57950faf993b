/*
 * Runs an item's behaviour each frame by its id: the two hand lights are handled here and other
 * ids go on to UpdateOtherItems. Start has to find the Item first, since Update does nothing
 * without it. For the lights, state selects the mode, and LightMode turns it into a brightness and
 * a drain rate. An empty battery or a spent condition forces state back to 0, so the light stays
 * off until something sets the mode again.
 */
#include "items/CustomItemBehaviour.h"

#include <algorithm>
#include <array>
#include <any>
#include <cmath>

#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "items/BatteryItem.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

namespace {
// Our light pictures point along their right axis; the behaviour turns them
// so that this axis follows the pointer.
constexpr float kLightAimOffset = 0;

eng::Light2D* FirstChildLight(const eng::Component& c) {
  const eng::Transform& t = c.transform();
  if (t.childCount() == 0) return nullptr;
  return t.GetChild(0)->gameObject()->GetComponent<eng::Light2D>();
}

// In a hand slot of any body, not only the player's.
bool InHand(const Item* it) {
  // The item must sit directly in slot 0 or 1; inside a bag held in the hand it does not count.
  const eng::Transform* parent = it ? it->transform().parent() : nullptr;
  const auto* slot = parent ? parent->gameObject()->GetComponent<InventorySlot>() : nullptr;
  const Body* b = slot ? slot->body : nullptr;
  return b && b->slots.size() > 1 && (b->slots[0] == slot || b->slots[1] == slot);
}
}  // namespace

void CustomItemBehaviour::Awake() {
  // Invoked by name: the lit dynamite's fuse burns down on the component's own clock.
  HandleMessage("DynamiteExplode", [this](const std::any&) { DynamiteExplode(); });
}

void CustomItemBehaviour::Start() {
  item = GetComponent<Item>();
  if (item && item->id == "liquidcentrifuge") data = {0.0f};
}

void CustomItemBehaviour::AimAtPointer(float offset) {
  if (!InHand(item)) return;
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vector3 w = cam->ScreenToWorldPoint(ZQInput::mousePosition());
  const eng::Vector3 p = transform().position();
  eng::Vector2 d{w.x - p.x, w.y - p.y};
  // With the pointer almost on the item there is no usable direction, so the zero vector leads to
  // angle 0 below.
  d = d.magnitude() > 1e-5f ? d.normalized() : eng::Vector2{};
  // acos covers 0 to 180 degrees and the sign of y picks the half: straight down (0, -1) gives 90,
  // then -90. The clamp keeps a rounded 1.0000001 from producing NaN.
  float a = d.magnitude() < 1e-15f ? 0.0f : std::acos(std::clamp(d.x, -1.0f, 1.0f)) * eng::kRad2Deg;
  if (d.y < 0) a = -a;
  // In a mirrored hand (whichever way the body faces when its hand is mirrored) the item's right axis,
  // and the beam of a light turned along it, is drawn half a turn from its rotation.
  const eng::Vector3 s = transform().lossyScale();
  // Two mirrored axes amount to a plain half turn, so the correction applies when exactly one is
  // negative.
  if ((s.x < 0) != (s.y < 0)) a += 180;
  transform().SetRotation(a + offset);
}

// A negative intensity leaves the light as it is and still sets the drain. The caller must have
// checked item.
void CustomItemBehaviour::LightMode(float intensity, float decay) {
  if (eng::Light2D* l = FirstChildLight(*this); l && intensity >= 0) l->intensity = intensity;
  item->decayMultiplier = decay;
}

void CustomItemBehaviour::Update() {
  if (!item) return;
  const std::string& id = item->id;
  if (id == "flashlight") {
    AimAtPointer(kLightAimOffset);
    auto* battery = GetComponent<BatteryItem>();
    if (!battery || !battery->hasCharge()) state = 0;
    switch (state) {
      case 0: LightMode(0, 0); break;
      case 1: LightMode(1, 1); break;
      case 2: LightMode(0.5f, 0.5f); break;
      // The parity flips 18 times a second, giving 9 flashes: at 0.03 s the floor is 0 and the
      // light is on, at 0.06 s it is 1 and off.
      case 3: LightMode(static_cast<int>(std::floor(18 * eng::Time::time())) % 2 != 0 ? 0.0f : 1.0f, 0.5f); break;
      default: LightMode(-1, 0); break;
    }
  } else if (id == "emergencylight") {
    AimAtPointer(kLightAimOffset);
    if (item->condition <= 0) state = 0;
    if (state == 1) LightMode(1, 1);
    else if (state == 0) LightMode(0, 0);
    else LightMode(-1, 0);
  } else {
    if (id == "liquidcentrifuge") {
      if (data.empty()) data = {0.0f};
      // Runs on below zero; readers test for a value above 0.
      data[0] -= eng::Time::deltaTime();
    }
    UpdateOtherItems();
  }
}

bool CustomItemBehaviour::HasBehaviour(const std::string& id) {
  // The size must match the names given, since a spare entry would be a null pointer compared with
  // a string.
  static const std::array<const char*, 26> ids{
      "autozoomgoggles",  "blindfold",          "bloodcrystalshard", "campfire",        "craftingbottle",
      "cryogeniccore",    "digestioncrystalshard", "emergencylight", "exposedcore",     "flashlight",
      "gravbag",          "headlamp",           "heavydrill",        "jetpack",         "lightbulb",
      "liquidcentrifuge", "liquidpouch",        "minifleshrebuilder", "oxygencrystalshard", "pistol",
      "rangefinder",      "reliefcrystalshard", "roselight",         "scubadivinggear", "soothingcrystalshard",
      "torch"};
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CustomItemBehaviour::DynamiteExplode() {
  const eng::Vector3 p = transform().position();
  eng::Engine::Destroy(gameObject());
  ExplosionParams e;
  e.position = {p.x, p.y};
  e.range = kDynamiteRange;
  e.structuralDamage = kDynamiteStructuralDamage;
  WorldGeneration::CreateExplosion(e);
}
