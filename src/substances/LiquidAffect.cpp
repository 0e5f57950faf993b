/*
 * Reads the fluid cell under an object once per physics step and turns it into motion, body
 * changes, burns and splashes. Start caches the sibling components, and those that are null decide
 * which effects are skipped; without a rigidbody Step does nothing. Step moves the object first,
 * then handles wetness and washing, then magma through Burn, and last calls Splash when the object
 * has just entered liquid. wasWater belongs to each object, but lastSplash is shared, so many
 * objects falling in together make one splash per interval.
 */
#include "substances/LiquidAffect.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/CustomItemBehaviour.h"
#include "items/Item.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

// Far enough in the past that the first splash passes the interval test even at time 0.
float LiquidAffect::lastSplash = -1000;

namespace {
template <size_t N>
const char* Pick(const char* const (&set)[N]) {
  // The size comes from the array, so a set can grow without a change here. The index relies on
  // the integer Range excluding its upper bound.
  return set[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(N)))];
}
}  // namespace

void LiquidAffect::Start() {
  // Start runs for each instance, but the reset of the shared timestamp needs registering only
  // once.
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("LiquidAffect", [] { LiquidAffect::lastSplash = -1000; });
  }
  rb = GetComponent<eng::Rigidbody2D>();
  body = GetComponent<Body>();
  limb = GetComponent<Limb>();
  item = GetComponent<Item>();
}

void LiquidAffect::FixedUpdate() { Step(eng::Time::fixedDeltaTime()); }

void LiquidAffect::Step(float dt) {
  // Without a dynamic body there is nothing to move: the component stays inert
  // (the body and limbs keep their pointer to it).
  if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic) return;
  // A limb is still processed while its rigidbody is not simulated; other objects are skipped.
  // These early returns leave currentLiquid and wasWater at their previous values.
  if (!rb->simulated() && !limb) return;
  WorldGeneration* w = WorldGeneration::world;
  FluidManager* fm = FluidManager::main;
  if (!w || !fm || !fm->gridExists() || !w->worldExists()) return;
  const eng::Vector2 pos(transform().position());
  const eng::Vector2Int cell = w->WorldToBlockPos(pos);
  if (cell.x < 0 || cell.y < 0 || cell.x >= fm->width() || cell.y >= fm->height()) return;
  const FluidManager::Info info = fm->WaterInfo(cell);
  currentLiquid = static_cast<uint8_t>(info.kind);
  if (info.kind == 0) {
    // Leaving the liquid re-arms the splash for the next entry.
    wasWater = false;
    return;
  }

  // Drag is the share of speed kept per step, so 1 means no slowing. Scuba gear halves the loss:
  // 0.8 becomes 0.9. Spin below uses the plain value.
  const float drag = body && body->hasScubaGear ? (1 - info.drag) * 0.5f + info.drag : info.drag;
  eng::Vector2 v = rb->velocity() * drag;
  v.y += info.buoyancy;
  rb->SetVelocity(v);
  rb->SetAngularVelocity(rb->angularVelocity() * info.drag);

  if (body) {
    body->wetness += 15 * dt;
    if (info.kind == liquid::kOil) body->dirtyness += 10 * dt;
    // The threshold of 10 keeps a wash from taking dirtyness below zero. The timer gains 3 a
    // second, so a wash comes after just over a third of a second, and it turns the cell into
    // dirty water, which no longer washes.
    if (info.kind == liquid::kWater && body->dirtyness > 10) {
      body->dirtReduceTime += 3 * dt;
      if (body->dirtReduceTime > 1) {
        body->dirtReduceTime = 0;
        body->dirtyness -= 10;
        fm->SetLiquid(cell.x, cell.y, liquid::kDirtyWater);
      }
    }
  }
  if (info.kind == liquid::kMagma) {
    if (limb) Burn(dt);
    if (item) {
      // A cryogenic core bursts before the magma takes it.
      if (item->id == "cryogeniccore")
        if (auto* cib = item->GetComponent<CustomItemBehaviour>()) cib->CryoActivate();
      // Returning here means an item lost to magma makes neither scald nor splash.
      eng::Engine::Destroy(item->gameObject());
      return;
    }
  }
  if (!wasWater) {
    wasWater = true;
    Splash(static_cast<uint8_t>(info.kind));
  }
}

// Needs a non-null limb. Armour divides the harm: with r at 2, pain rises by 10 a second instead
// of 20. Wear on clothing and the closing of wounds ignore it. Each burning limb runs this
// separately, so the body's heat adds up across limbs.
void LiquidAffect::Burn(float dt) {
  const float r = limb->GetArmorReduction();
  limb->DamageWearables(0.5f * dt);
  limb->pain += 20 * dt / r;
  limb->skinHealth -= 33.3f * dt / r;
  limb->muscleHealth -= 8 * dt / r;
  limb->bleedAmount -= 25 * dt;  // the heat closes wounds
  Body* b = limb->body;
  if (!b) return;
  b->temperature += 0.1f * dt / r;
  // Set, not added, so several burning limbs do not stack it; likewise adrenaline is only raised
  // to 50, never lowered.
  b->eyePanicTime = 0.2f;
  b->adrenaline = std::max(b->adrenaline, 50.0f);
  if (b->consciousness < 50 && !b->inCardiacArrest()) b->consciousness += 15 * dt;
  if (b->shock > 0) b->shock -= 4 * dt;
  if (b->talker && b->talker->FinishedTalking()) b->Scream();
}

void LiquidAffect::Splash(uint8_t kind) {
  const float now = eng::Time::time();
  if (!(now - lastSplash > kSplashInterval)) return;
  lastSplash = now;
  const eng::Vector2 pos(transform().position());
  if (kind == liquid::kMagma) Sound::Play("Scald", pos);
  // A limb is judged by the speed of its whole body, not by its own swing.
  const eng::Rigidbody2D* speedBody = limb && limb->body && limb->body->rb ? limb->body->rb : rb;
  const float speed = speedBody->velocity().magnitude();
  const char* clip = nullptr;
  const char* dust = nullptr;
  // An object using its own rigidbody has already been slowed by Step: entering at 22 with drag
  // 0.8 leaves 17.6 before buoyancy, a medium splash.
  if (speed > 20) {
    clip = Pick(kBigSplash);
    dust = "DustBig";
  } else if (speed > 8) {
    clip = Pick(kMediumSplash);
    dust = "DustBig";
  } else if (speed > 0.5f) {
    clip = Pick(kSmallSplash);
    dust = "DustSmall";
  }
  if (!clip) return;
  Sound::Play(clip, pos);
  // The sound has already played, so an unregistered dust template costs only the visual.
  if (eng::Templates::Exists(dust)) eng::Templates::Instantiate(dust, pos, 0);
}
