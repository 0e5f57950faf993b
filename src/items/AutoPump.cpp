/*
 * Raises the wearer's blood pressure in pulses while the pump is worn and its battery has charge,
 * with a steady drain plus an extra one for each pulse.
 */
#include "items/AutoPump.h"

#include "body/Body.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

void AutoPump::Start() { item = GetComponent<Item>(); }

void AutoPump::Update() {
  const float dt = eng::Time::deltaTime();
  coolDown -= dt;
  wearCheckTime -= dt;
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  // The search for the worn item runs about once a second, so worn can lag behind putting on or
  // taking off by that long.
  if (wearCheckTime < 0) {
    wearCheckTime = 1;
    worn = body && item && body->HasWearable(item);
  }
  if (!worn || !body) return;
  auto* battery = GetComponent<BatteryItem>();
  if (!battery || !battery->hasCharge()) return;
  // Adds up to one charge unit in 1200 seconds, which empties a battery of maxCharge 100 in 20
  // minutes without pulses.
  battery->DrainCharge(dt / 1200);
  if (body->bloodPressure < kLowPressure && coolDown <= 0) {
    coolDown = 0.3f;
    body->bloodPressure += kPush;
    battery->DrainCharge(0.002f);
    Sound::Play("autopump", {}, true, true, nullptr, 0.6f);
  }
}
