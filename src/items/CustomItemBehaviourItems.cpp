// The per-frame behaviours of the items other than the lights, the
// centrifuge's cooldown and the dynamite: crystal shards acting on the body
// that carries them, the gear that acts while worn, the jetpack, the gravity
// bag, the drill's spin, the torch and the campfire, the light bulb in a
// mouth, the cryogenic core and the containers' animated pictures.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "core/ZQInput.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/CrystalDeathAnimation.h"
#include "creatures/CrystalEnemy.h"
#include "creatures/Talker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/CustomItemBehaviour.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "items/LightItem.h"
#include "items/LiquidFillPicture.h"
#include "player/PlayerCamera.h"
#include "substances/LiquidAffect.h"
#include "substances/WaterContainerItem.h"
#include "world/ExplosionParams.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {

// Compared with the world's biomeDepth: at this depth the exposed core and the gravity bag do not
// go off.
constexpr int kEndLab = 11;
// A liquid id as FluidManager returns it, while kObsidian below is a block id for SetBlock; the
// two are not comparable.
constexpr uint8_t kMagma = 6;
constexpr uint16_t kObsidian = 37;

// Where the item is: held in a slot of a body, or worn on a limb.
struct Place {
  InventorySlot* slot = nullptr;
  Limb* wornOn = nullptr;
  Body* body = nullptr;
};

// Looks at the direct parent alone, so an item inside a container gets an empty Place even when
// the container is carried. That is why a shard in a bag has no effect. The body can be null, so
// callers test it.
Place Where(const Item& it) {
  Place p;
  const eng::Transform* parent = it.transform().parent();
  if (!parent) return p;
  if ((p.slot = parent->gameObject()->GetComponent<InventorySlot>())) p.body = p.slot->body;
  else if ((p.wornOn = parent->gameObject()->GetComponent<Limb>())) p.body = p.wornOn->body;
  return p;
}

bool Charged(const eng::Component& c) {
  auto* b = c.GetComponent<BatteryItem>();
  return b && b->hasCharge();
}

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// Steps toward the target without passing it: from 0.1 toward 0 with a step of 0.25 the result is
// exactly 0. Code that compares the result with 0 depends on this.
float Toward(float v, float target, float step) {
  return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

eng::Vector2 Pos(const eng::Component& c) { return eng::Vector2(c.transform().position()); }

float DistanceToPlayer(const eng::Component& c) {
  Body* b = PlayerBody();
  // With no player the distance is huge, so range tests fail without a separate null check.
  return b ? eng::Vector2::Distance(Pos(c), Pos(*b)) : 1e30f;
}

eng::GameObject* FirstChild(const eng::Component& c) {
  const eng::Transform& t = c.transform();
  return t.childCount() > 0 ? t.GetChild(0)->gameObject() : nullptr;
}

eng::SpriteRenderer* FirstChildSprite(const eng::Component& c) {
  eng::GameObject* ch = FirstChild(c);
  return ch ? ch->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void SetSprite(Item& it, const eng::SpritePtr& s) {
  // A missing picture keeps the present one instead of blanking the item.
  if (auto* sr = it.sprite(); sr && s && sr->sprite != s) sr->sprite = s;
}

// Flips twice a second: true at 0.3 s, false at 0.7 s, true again at 1.0 s. Unscaled time keeps
// the blinking independent of the game's time scale.
bool EvenHalfSeconds() { return static_cast<long long>(std::floor(2 * eng::Time::unscaledTime())) % 2 == 0; }

// Without a world this is 0, which differs from kEndLab, so the core and the bag can still go off.
int LayerDepth() { return WorldGeneration::world ? WorldGeneration::world->biomeDepth : 0; }

void SetLight(const eng::Component& c, bool on) {
  if (auto* l = c.GetComponent<LightItem>()) l->shouldEnable = on;
}

// Fades a looping source in or out.
void Fade(eng::AudioSource* src, bool on, float inRate, float outRate, float outPitch) {
  // Rates are per second. The drill's 3 brings a silent source to full volume in a third of a
  // second, and its 1.3 takes about 0.77 s to silence it. Playback stops once the volume reaches
  // 0, so the sound is not cut short.
  if (!src) return;
  const float dt = eng::Time::deltaTime();
  if (on) {
    if (!src->isPlaying()) src->Play();
    src->pitch = Toward(src->pitch, 1, inRate * dt);
    src->volume = Toward(src->volume, 1, inRate * dt);
  } else {
    src->pitch = Toward(src->pitch, outPitch, outRate * dt);
    src->volume = Toward(src->volume, 0, outRate * dt);
    if (src->volume <= 0 && src->isPlaying()) src->Stop();
  }
}

}  // namespace

void CustomItemBehaviour::UpdateOtherItems() {
  Item& it = *item;
  const std::string& id = it.id;
  const float dt = eng::Time::deltaTime();
  // Found once for the whole chain; at.slot separates held from worn, and the body comes from
  // whichever matched.
  const Place at = Where(it);
  Body* b = at.body;

  if (id == "autozoomgoggles") {
    if (at.wornOn && Charged(*this) && PlayerCamera::main) PlayerCamera::main->zoomTime = 0.5f;
  } else if (id == "blindfold") {
    if (at.wornOn && b) b->eyeCloseTime = 1;
  } else if (id == "bloodcrystalshard") {
    // Slow and capped: going from 90 to 99 takes about 112 seconds. Each shard held adds its own
    // share.
    if (at.slot && b && b->bloodVolume < 99) b->bloodVolume += 0.08f * dt;
  } else if (id == "digestioncrystalshard") {
    if (at.slot && b) {
      b->sicknessAmount -= 0.5f * dt;
      // Venom stops at 0 and falls by one point in four seconds.
      b->venomTotal = Toward(b->venomTotal, 0, 0.25f * dt);
    }
  } else if (id == "oxygencrystalshard") {
    if (at.slot && b) b->stamina += 2 * dt;
  } else if (id == "reliefcrystalshard") {
    // The body's average decides whether relief runs at all; then each limb loses 20 pain per
    // second.
    if (at.slot && b && b->averagePain > 0)
      for (Limb* l : b->limbs)
        if (l) l->pain -= 20 * dt;
  } else if (id == "soothingcrystalshard") {
    if (at.slot && b) b->happiness += 0.06f * dt;
  } else if (id == "campfire") {
    if (it.isWet()) it.condition -= dt;
    Body* player = PlayerBody();
    if (player && player->HoldingItem(&it)) {
      // Too hot to hold: both hands let go.
      player->DropItem(0);
      player->DropItem(1);
      // A campfire at 0.995 condition or more is dropped without the cry.
      if (it.condition < 0.995f && player->talker)
        player->talker->Talk(Locale::GetCharacter("hitgroundhard", player->charType), nullptr, false, false);
    }
  } else if (id == "craftingbottle") {
    auto* w = GetComponent<WaterContainerItem>();
    if (w && w->CurrentTotal() <= 0) {
      eng::Engine::Destroy(gameObject());
      return;
    }
    // Our bottle shows its contents through its window instead of blinking.
    if (!GetComponent<LiquidFillPicture>())
      SetSprite(it, EvenHalfSeconds() ? ItemPictures::GetVariant(id, "alt") : ItemPictures::Get(id));
  } else if (id == "cryogeniccore") {
    Body* player = PlayerBody();
    // This can hold for many frames, yet the burst happens once, because CryoActivate sets the
    // condition to 0 and returns early from then on.
    if (player && player->temperature > 41.5f && DistanceToPlayer(*this) <= kCryoRange) CryoActivate();
  } else if (id == "exposedcore") {
    if (it.condition <= 0 && LayerDepth() != kEndLab) {
      // Taken before the object is destroyed, as both creatures and the laugh are placed from it.
      const eng::Vector2 p = Pos(*this);
      eng::Engine::Destroy(gameObject());
      for (float dx : {0.5f, -0.5f})
        if (eng::GameObject* go = Utils::Create("crystalenemy", p.x + dx, p.y))
          if (auto* enemy = go->GetComponent<CrystalEnemy>()) {
            const float r = eng::Random::Range(0.5f, 1.0f), g = eng::Random::Range(0.5f, 1.0f);
            enemy->SetColor({r, g, eng::Random::Range(0.5f, 1.0f), 1});
          }
      Sound::Play("observerlaugh", p, true, false, nullptr, 1, 1, true, true);
    }
  } else if (id == "gravbag") {
    auto* battery = GetComponent<BatteryItem>();
    // A fitted battery is enough for the blast, even an empty one; charge matters just for the
    // weight effect below.
    if (it.condition <= 0.005f && battery && battery->hasBattery() && LayerDepth() != kEndLab) {
      ExplosionParams e;
      e.position = Pos(*this);
      e.disfigureChance = 0.15f;
      eng::Engine::Destroy(gameObject());
      WorldGeneration::CreateExplosion(e);
      return;
    }
    // Contents weighing 20 encumber by 0 while charged and by 20 when the charge is gone. The
    // weight limits stay the same.
    if (auto* c = GetComponent<Container>()) c->encumberanceMult = Charged(*this) ? 0.0f : 1.0f;
  } else if (id == "headlamp") {
    SetLight(*this, Charged(*this));
  } else if (id == "heavydrill") {
    WorldGeneration* w = WorldGeneration::world;
    // The drill must be in the active hand. Letting the cooldown run to -0.1 keeps the sound up
    // for a moment after it reaches zero, bridging short gaps between attacks.
    const bool spinning = at.slot && b && b->GetItem(b->handSlot) == &it && b->attackCooldown > -0.1f &&
                          !(w && w->generatingWorld);
    Fade(GetComponent<eng::AudioSource>(), spinning, 3, 1.3f, 0.2f);
  } else if (id == "jetpack") {
    Jetpack(at.wornOn, b);
  } else if (id == "lightbulb") {
    SetLight(*this, Charged(*this));
    // Slot 2 is taken as the mouth, and bodies with charType 2 are exempt.
    if (at.slot && b && b->slots.size() > 2 && at.slot == b->slots[2] && b->charType != 2) BulbInMouth(*at.slot, *b);
  } else if (id == "liquidcentrifuge") {
    const bool cooling = !data.empty() && data[0] > 0;
    // Ready shows the alternate picture steadily; cooling down blinks between the two, with the
    // child sprite following.
    const bool alt = !cooling || EvenHalfSeconds();
    SetSprite(it, alt ? ItemPictures::GetVariant(id, "alt") : ItemPictures::Get(id));
    if (auto* sr = FirstChildSprite(*this)) sr->SetEnabled(alt);
  } else if (id == "liquidpouch") {
    auto* w = GetComponent<WaterContainerItem>();
    // Our pouch's window already shows how full it is.
    if (GetComponent<LiquidFillPicture>()) return;
    // Zero capacity counts as empty. The bounds are exclusive, so a pouch at exactly 0.75 shows
    // level 3 and one at 0.1 shows level 1.
    const float f = w && w->Capacity() > 0 ? w->CurrentTotal() / w->Capacity() : 0;
    const char* level = f > 0.75f ? "4" : f > 0.4f ? "3" : f > 0.1f ? "2" : "1";
    SetSprite(it, ItemPictures::GetVariant(id, level));
  } else if (id == "minifleshrebuilder") {
    auto* c = GetComponent<Container>();
    // Counts Items, because a child that is just a picture would make itemCount report a full
    // machine.
    const bool full = c && c->GetActualItemCount() > 0;
    SetLight(*this, full);
    if (auto* sr = FirstChildSprite(*this)) sr->SetEnabled(full);
  } else if (id == "pistol") {
    auto* own = it.sprite();
    // A container hides the pistol by disabling its main sprite, and the child part has to follow
    // or it would stay visible.
    if (auto* sr = FirstChildSprite(*this); sr && own) sr->SetEnabled(own->enabled());
  } else if (id == "rangefinder") {
    AimAtPointer(0);
  } else if (id == "roselight") {
    if (auto* l = GetComponent<eng::Light2D>()) l->intensity = it.condition;
  } else if (id == "scubadivinggear") {
    // Dries the wearer by 3 per second when out of water and below 37 degrees.
    if (at.wornOn && b && b->bodyAffect && !b->bodyAffect->wasWater && b->temperature < 37) b->wetness -= 3 * dt;
  } else if (id == "torch") {
    if (it.isWet()) it.condition = std::max(it.condition - dt, 0.0f);
    if (auto* src = GetComponent<eng::AudioSource>()) src->volume = it.condition > 0 ? 0.2f : 0.0f;
    // The flame also goes out of sight inside a container, though the condition is unaffected by
    // that.
    if (eng::GameObject* fire = FirstChild(*this)) fire->SetActive(it.condition > 0 && !it.ParentContainer());
  }
}

// data[0] is the sputter clock in seconds, moved toward 0 each frame. A dry pack rests at 0, which
// permits thrust, so sputtering comes from wetness alone.
void CustomItemBehaviour::Jetpack(Limb* wornOn, Body* b) {
  Item& it = *item;
  const float dt = eng::Time::deltaTime();
  if (data.empty()) data = {0.0f};
  float t = Toward(data[0], 0, dt);
  // A wet jetpack sputters: negative values thrust until they climb back to 0, positive ones pause.
  if (t == 0 && it.isWet()) t = eng::Random::Range(-1.0f, 0.7f);
  const bool thrust = t <= 0 && it.condition > 0 && wornOn && b && b->conscious() && !b->climbing() &&
                      ZQInput::GetKey(KeyBinds::GetBind("up")) && !b->forceWalk;
  auto* src = GetComponent<eng::AudioSource>();
  auto* flame = FirstChildSprite(*this);
  if (thrust) {
    // A full condition of 1 lasts about 74 seconds of thrust.
    it.condition -= 0.0135f * dt;
    eng::Vector2 dir{0, 1};
    eng::Rigidbody2D* rb = b->rb;
    // A standing body is pushed straight up as a whole. Otherwise the limb wearing the pack takes
    // the force along its own up axis while being turned upright.
    if (!b->standing && wornOn->rb) {
      rb = wornOn->rb;
      const float e = rb->rotation();
      // Covers a share of the remaining angle: at 0.02 s the share is 0.3, so a limb at 90 degrees
      // is sent to 63. The clamp stops a long frame from overshooting, and DeltaAngle takes the
      // shorter way round.
      rb->MoveRotation(e + std::clamp(15 * dt, 0.0f, 1.0f) * eng::mathf::DeltaAngle(e, 0));
      dir = wornOn->transform().up();
    }
    // Scaled by frame time because it is applied once per frame. Full sideways input adds a push
    // of about 30% of the lift.
    if (rb) rb->AddForce((dir * 198000 + eng::Vector2{1, 0} * 60000 * b->moveDir.x) * dt);
    if (flame) flame->color = {1, 1, 1, eng::Random::value()};
    if (src) {
      src->volume = Toward(src->volume, 1, 3 * dt);
      src->pitch = Toward(src->pitch, 1, 3 * dt);
      if (!src->isPlaying()) src->Play();
    }
  } else {
    if (flame) flame->color = {0, 0, 0, 0};
    // The in rate is unused when fading out; at 5 per second the sound is gone within 0.2 s.
    Fade(src, false, 0, 5, 0);
  }
  // Without this write-back the countdown would not advance between frames.
  data[0] = t;
}

// The clock counts every millisecond spent in a mouth, over all the times.
void CustomItemBehaviour::BulbInMouth(InventorySlot& mouth, Body& b) {
  // For the bulb, state is a millisecond counter rather than a mode: a 0.016 s frame adds 16, and
  // the bulb breaks after about 1.5 s.
  state += static_cast<int>(eng::RoundHalfEvenF(eng::Time::deltaTime() * 1000));
  if (state < 1501) return;
  const eng::Vector2 p = Pos(*this);
  eng::Engine::Destroy(gameObject());
  // A slot may have no limb; the adrenaline, achievement and sound still follow.
  if (Limb* l = mouth.limb) {
    l->bleedAmount += 10;
    l->skinHealth -= 30;
    l->muscleHealth -= 5;
    // Set to a fixed amount, unlike the bleeding and pain around it, which add to what the limb
    // already has.
    l->shrapnel = 5;
    l->pain += 80;
  }
  b.adrenaline = 60;
  body_services::Achievement("CONSEQUENCES");
  Sound::Play("bulbbreak", p);
}

void CustomItemBehaviour::CryoActivate() {
  // Makes the burst a single event: a spent core does nothing however often this is called.
  if (!item || item->condition <= 0) return;
  const eng::Vector2 p = Pos(*this);
  // The burst's haze collapses and goes like a dying crystal creature's.
  if (eng::GameObject* haze = Utils::Create(CrystalBehaviour::kDistortTemplate, p.x, p.y))
    haze->AddComponent<CrystalDeathAnimation>();
  Sound::Play("droneFire1", p, false, false);
  item->condition = 0;
  if (Body* player = PlayerBody(); player && DistanceToPlayer(*this) <= kCryoRange) player->temperature -= 10;
  WorldGeneration* w = WorldGeneration::world;
  FluidManager* fluids = FluidManager::main;
  // By now the core is spent and the player chilled; without a world or fluids just the freezing
  // is left out.
  if (!w || !fluids) return;
  const eng::Vector2Int c = w->WorldToBlockPos(p);
  const int r = 8;
  // Both loops are cut to the world's edges, so a burst near a border reads no cell outside it.
  for (int x = std::max(c.x - r, 0); x <= std::min(c.x + r, static_cast<int>(w->width) - 1); ++x)
    for (int y = std::max(c.y - r, 0); y <= std::min(c.y + r, static_cast<int>(w->height) - 1); ++y) {
      // Trims the square to a circle: an offset of (8, 0) gives 64 and is kept, (6, 6) gives 72
      // and is skipped.
      if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) > r * r) continue;
      // The liquid must be read before the next line clears it. Other liquids in the circle vanish
      // without leaving a block.
      if (fluids->GetLiquid(x, y) == kMagma) w->SetBlock(x, y, kObsidian);
      fluids->SetLiquid(x, y, 0);
    }
}
