/*
 * Runs a trader's life: its stock and prices, the first meeting with the player, its pose, its
 * fighting and its death. Update moves only the stand-up spring; nearly everything else hangs on
 * FrameLife, which runs at most once per frame and only while the trader is drawn and after Start.
 * Reputation drives prices and temper, hostility drives the warnings and attacks, and standTarget
 * and sitTime decide whether it stands or sits. Methods mostly set such targets, and later frames
 * ease the body towards them.
 */
#include "creatures/TraderScript.h"

#include <algorithm>
#include <cmath>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AmmoScript.h"
#include "items/FreshItemDrop.h"
#include "items/Item.h"
#include "items/ItemLootPool.h"
#include "items/UsableObject.h"
#include "player/PlayerCamera.h"
#include "world/LookTarget.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
using Pref = TraderScript::TraderItemPreference;

float U(float a, float b) { return eng::Random::Range(a, b); }
eng::Vector2 Flat(eng::Vector3 v) { return {v.x, v.y}; }

Body* Player() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// A missing body, an empty hand and an unknown item id all count as no gun.
bool HoldsGun(const Body* b) {
  const Item* held = b ? b->GetItem(b->handSlot) : nullptr;
  const ItemInfo* row = held ? Item::TryGetItem(held->id) : nullptr;
  return row && row->HasTag("gun");
}

// Covers a fraction of the remaining gap, not a fixed step. The clamp makes a long frame land on
// the target instead of overshooting it.
float MoveToward(float v, float target, float f) { return v + std::clamp(f, 0.0f, 1.0f) * (target - v); }

// Seated and standing poses of the rig's parts (local position, angle).
struct Pose {
  // Positions are local to the parent, angles are in degrees. The arms keep one position and only
  // turn, as the torso carries them.
  eng::Vector2 seated, standing;
  float seatedAngle, standingAngle;
};
constexpr Pose kHead{{0, 2.312f}, {0, 4.9f}, 0, 0};
constexpr Pose kTorso{{0, 1.034f}, {0, 3.44f}, 0, 0};
constexpr Pose kLThigh{{-0.345f, 0.79f}, {-0.4f, 2.11f}, -168, 0};
constexpr Pose kRThigh{{0.345f, 0.79f}, {0.4f, 2.11f}, 168, 0};
constexpr Pose kLFoot{{-0.627f, 0.727f}, {-0.34f, 0.74f}, -2.64f, 0};
constexpr Pose kRFoot{{0.627f, 0.727f}, {0.34f, 0.74f}, 2.64f, 0};
constexpr Pose kLArm{{-0.3f, 0.422f}, {-0.3f, 0.422f}, -13.97f, -10};
constexpr Pose kRArm{{0.3f, 0.422f}, {0.3f, 0.422f}, 41.995f, 10};

void Apply(eng::Transform* t, const Pose& p, float s, float bonusAngle = 0, eng::Vector2 offset = {}) {
  if (!t) return;
  const float a = std::clamp(s, 0.0f, 1.0f);
  const eng::Vector2 pos = p.seated + (p.standing - p.seated) * s + offset;
  t->SetLocalPosition({pos.x, pos.y, t->localPosition().z});
  t->SetLocalRotation(p.seatedAngle + a * (p.standingAngle - p.seatedAngle) + bonusAngle);
}
}  // namespace

const ItemInfo* TraderScript::TraderItem::info() const { return Item::TryGetItem(id); }

// Without a building the health is 0, so such a trader counts as dead everywhere.
float TraderScript::health() const { return build ? build->health() : 0; }
bool TraderScript::alive() const { return health() > kAliveHealth; }

eng::Color TraderScript::PrefToColor(Pref pref) { return PrefToColor(static_cast<int>(pref)); }
// A number outside 0 to 2 gives a fully transparent colour.
eng::Color TraderScript::PrefToColor(int pref) {
  switch (pref) {
    case 0: return {0, 1, 0, 1};
    case 1: return {1, 0.92156863f, 0.015686275f, 1};
    case 2: return {1, 0.5176471f, 0, 1};
    default: return {0, 0, 0, 0};
  }
}

// Finds the sibling components, gives the rig its shared material and registers the message
// handlers. A talker already linked by the rig is kept.
void TraderScript::Awake() {
  build = GetComponent<BuildingEntity>();
  if (!talker) talker = GetComponent<Talker>();
  if (talker) talker->trader = this;
  // One material copy for every part of the rig, so skin damage shades them together.
  mat = std::make_shared<eng::Material>(*eng::Material::DefaultSprite());
  for (eng::Transform* t : {head, torso, lArm, rArm, lThigh, rThigh, lFoot, rFoot})
    if (t)
      if (auto* sr = t->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->SetSharedMaterial(mat);
  bonusArmRot = {0, 0};
  HandleMessage("OnUse", [this](const std::any&) {
    if (PlayerCamera::main) PlayerCamera::main->ToggleTradeMenu();
  });
  // The trader reacts to the same hit and death messages as an animal; the handlers only add
  // effects, while the lasting results of death come from HandleDeath.
  HandleMessage("AnimalHit", [this](const std::any&) { OnHit(); });
  HandleMessage("AnimalDeath", [this](const std::any&) { OnDestroyed(); });
}

void TraderScript::Start() {
  standAmount = 0;
  // A provisional value until MeetPlayer rolls the real one.
  reputation = 100;
  desiredPos = Flat(transform().position());
  // A trader put down without a pod (the console) may wander around its place.
  if (!(MoveRange.x < MoveRange.y)) MoveRange = {desiredPos.x - 5, desiredPos.x + 5};
  GenerateInventory();
  // Set last, because OnWillRenderObject must not run FrameLife before the place and stock exist.
  started_ = true;
}

// --- Stock ---------------------------------------------------------------------------

std::vector<TraderScript::TraderItem> TraderScript::GenerateSingleItemList(Pref pref) const {
  static const char* const kCategories[8] = {"medical", "food",      "water",   "tool",
                                             "drug",    "container", "utility", "custom"};
  float amount = WorldGeneration::GetRunSettingFloat("traderitemamount");
  // Rolls 2 to 8 entries, scaled by the run setting and rounded. Character 2 gets about two
  // thirds: 8 becomes 5.28, so 5.
  int n = static_cast<int>(eng::RoundHalfEvenF(static_cast<float>(eng::Random::Range(2, 9)) * amount));
  if (character == 2) n = static_cast<int>(eng::RoundHalfEvenF(static_cast<float>(n) * 0.66f));
  std::vector<TraderItem> out;
  for (int i = 0; i < n; ++i) {
    // Draws until a tradeable row worth something comes up; a catalogue
    // without any would otherwise spin forever, so the draws are bounded.
    for (int attempt = 0; attempt < 10000; ++attempt) {
      const char* cat = kCategories[eng::Random::Range(0, 8)];
      // An unknown or empty category costs one attempt and a new one is drawn. If all attempts
      // fail the slot stays empty, so the list can be shorter than n.
      if (!ItemLootPool::Ids(cat) || ItemLootPool::Ids(cat)->empty()) continue;
      ItemLootPool::Entry e = ItemLootPool::RandomFromPool(cat);
      if (!e.second || e.second->value < 1 || e.second->untradeable) continue;
      out.push_back(TraderItem{e.first, false, e.second->DefaultValue(), pref});
      break;
    }
  }
  return out;
}

void TraderScript::SortByPreference() {
  // The stable sort keeps the order within a preference, so entries don't shuffle when one is
  // added.
  std::stable_sort(items.begin(), items.end(),
                   [](const TraderItem& a, const TraderItem& b) { return a.preference < b.preference; });
}

// Replaces the whole stock with one batch per preference. Only character 1 goes on to get
// ammunition and a gun.
void TraderScript::GenerateInventory() {
  items.clear();
  for (Pref p : {Pref::WantsTrade, Pref::Indifferent, Pref::WantsKeep}) {
    auto list = GenerateSingleItemList(p);
    items.insert(items.end(), list.begin(), list.end());
  }
  if (character != 1) return;
  static const char* const kAmmo[3] = {"smallmagazine", "riflemagazine", "boxof12gauge"};
  static const char* const kGuns[3] = {"pistol", "rifle", "shotgun"};
  // Ids missing from the catalogue are left out. The preference is random, which is why the list
  // is sorted afterwards.
  auto add = [this](const char* id) {
    const ItemInfo* row = Item::TryGetItem(id);
    if (!row) return;
    items.push_back(TraderItem{id, false, row->value, static_cast<Pref>(eng::Random::Range(0, 3))});
  };
  // The two draws are independent, so the same ammunition can appear twice.
  add(kAmmo[eng::Random::Range(0, 3)]);
  add(kAmmo[eng::Random::Range(0, 3)]);
  add(kGuns[eng::Random::Range(0, 3)]);
  SortByPreference();
}

// The curve is read at a hundredth of the reputation, so 100 reads it at 1. An empty curve leaves
// prices unchanged.
float TraderScript::ValueMultiplier() const {
  if (valueMultiplierCurve.length() == 0) return 1;
  return valueMultiplierCurve.Evaluate(reputation * 0.01f);
}

// Computed afresh from the current reputation, so a price can change between two looks at the same
// entry. The free offers come last and override every multiplier; halves round to the even number,
// 2.5 to 2.
int TraderScript::ItemPrice(const TraderItem& item) const {
  float p = static_cast<float>(item.value) * ValueMultiplier();
  if (item.preference == Pref::WantsKeep) p *= WantsKeepPriceMult;
  else if (item.preference == Pref::WantsTrade) p *= WantsTradePriceMult;
  const ItemInfo* row = item.info();
  if (freeDressing && row && row->HasTag("dressing")) p = 0;
  if (freeAmount >= 1) p = 0;
  return static_cast<int>(eng::RoundHalfEvenF(p));
}

// --- Meeting -------------------------------------------------------------------------

void TraderScript::MeetPlayer() {
  Body* p = Player();
  if (!p) return;
  if (eyes && eyeSprites.size() > 1) eyes->sprite = eyeSprites[1];
  // FrameLife tests this flag, so the meeting happens once.
  startedConvo = true;
  sitTime = eng::Time::time();
  // The final reputation is built up in order. A roll of 100 with INTFrom10 at 2 and no offset
  // gives 108; a brainHealth of 80 then takes 10 and a happiness of 20 adds 10.
  reputation = U(75, 135) + 4 * p->skills.INTFrom10() + WorldGeneration::GetRunSettingFloat("traderrepoffset");
  if (p->talker && p->talker->impairedSpeech()) reputation -= 20;
  if (p->disfigured) reputation -= 5;
  if (p->dirtyness > 50) reputation -= 0.25f * p->dirtyness;
  if (HoldsGun(p)) {
    // 50 lies above the first warning level of HandleHostility (30) and below the second (55).
    hostility += 50;
    reputation -= 20;
  }
  // The factor covers only the terms above it; brain health, happiness and hearing are applied in
  // full.
  if (p->mindWipe) reputation *= 0.7f;
  reputation -= 0.5f * (100 - p->brainHealth);
  reputation += 0.5f * p->happiness;
  if (p->hearingLoss > 50) reputation -= 20;
  // A bleeding player is offered a dressing for nothing, and a bandage is added so that there is
  // one to take. It goes in at the end, so the stock is sorted again.
  if (p->totalBleedSpeed > 0.001f) {
    freeDressing = true;
    if (const ItemInfo* row = Item::TryGetItem("bandage"))
      items.push_back(TraderItem{"bandage", false, row->value, Pref::Indifferent});
    SortByPreference();
  }
  StartRoutine(Conversation());
}

// Plays the first exchange as a sequence: the player's remark, a reaction to a gun, the greeting,
// then a remark on wounds. Each wait lets the previous line finish.
eng::Routine TraderScript::Conversation() {
  Body* p = Player();
  if (p && p->talker) p->talker->Talk(Locale::GetCharacter("tradeemeet"), nullptr, false, false);
  co_await eng::WaitSeconds(1.5f);
  // The player is looked up again after a wait, as the earlier pointer may no longer hold.
  p = Player();
  if (HoldsGun(p)) {
    Say("traderseegun");
    // A trader without a talker counts as finished, otherwise the routine would never go on.
    co_await eng::WaitUntil([this] { return !talker || talker->FinishedTalking(); });
    p = Player();
  }
  // Impaired speech gets its own greeting unless mindWipe is set. Otherwise reputation picks the
  // line: above 125 good, above 75 normal, else bad.
  if (p && p->talker && p->talker->impairedSpeech() && !p->mindWipe) Say("tradermeetimpairedspeech");
  else Say(std::string("tradermeet") + (reputation > 125 ? "good" : reputation > 75 ? "normal" : "bad"));
  standTarget = U(0.9f, 1.0f);
  co_await eng::WaitUntil([this] { return !talker || talker->FinishedTalking(); });
  // Read only now: a purchase made during the greeting clears the offer, and then the line is left
  // out.
  if (freeDressing) Say("traderseehurt");
}

// The character number selects this trader's own version of the lines.
void TraderScript::Say(const std::string& key) {
  if (talker) talker->Talk(Locale::GetCharacter(key, character), nullptr, false, false);
}

// --- Per frame -----------------------------------------------------------------------

void TraderScript::Update() {
  // The stand-up spring runs whether or not the trader is drawn.
  const float dt = eng::Time::deltaTime();
  const float t = eng::Time::time();
  // A spring towards standTarget. The sine makes a living trader sway: with a target of 1 it
  // hovers around 0.94, between about 0.88 and 1. A dead one has no sway.
  standVelocity += dt * (standTarget + 0.06f * std::sin(1.7f * t) * (alive() ? 1.0f : 0.0f) - standAmount - 0.06f) * 0.2f;
  standVelocity /= (1 + 4 * dt);
  // While paused dt is 0 and the velocity stays as it was; without this test the leftover velocity
  // would keep moving the body.
  if (eng::Time::timeScale() > 0) standAmount += standVelocity;
}

void TraderScript::OnWillRenderObject() {
  // Once per frame, however many cameras draw it, and not before its start
  // (its place and stock are set there).
  if (!started_ || lastLifeFrame_ == eng::Time::frameCount()) return;
  // Noted before the call, so a second camera in the same frame finds the work done. While the
  // trader isn't drawn, meeting, anger and death handling all wait.
  lastLifeFrame_ = eng::Time::frameCount();
  FrameLife(Player());
}

// One frame of behaviour. Pose comes before the face, hostility before the death check, and the
// position last, so that it uses a target set by Swing in the same frame.
void TraderScript::FrameLife(Body* player) {
  const float dt = eng::Time::deltaTime();
  const eng::Vector2 me = Flat(transform().position());
  // Empties the fluid cell one unit above the trader's origin each frame, so liquid doesn't settle
  // there. The bounds test covers traders outside the grid.
  if (WorldGeneration* w = WorldGeneration::world; w && FluidManager::main && FluidManager::main->gridExists()) {
    FluidManager& f = *FluidManager::main;
    const eng::Vector2Int c = w->WorldToBlockPos(me + eng::Vector2{0, 1});
    if (c.x >= 0 && c.y >= 0 && c.x < f.width() && c.y < f.height()) f.SetLiquid(c.x, c.y, 0);
  }
  const eng::Vector2 pp = player ? Flat(player->transform().position()) : eng::Vector2{};
  // Without a player the distance is huge, so the nearness test fails.
  const float dist = player ? eng::Vector2::Distance(me, pp) : 1e9f;
  if (player && dist < kMeetDistance && alive()) {
    if (!startedConvo) MeetPlayer();
    // Tested again because MeetPlayer may just have raised hostility. A hostile trader isn't
    // offered to the camera as the current one.
    if (!hostile() && alive() && PlayerCamera::main) {
      PlayerCamera::main->currentTrader = this;
      PlayerCamera::main->lastTrader = this;
    }
  }
  PoseRig(dt, player, startedConvo);
  // A minute after sitTime the trader sits down again, not quite to 0. Hostility keeps renewing
  // sitTime, so an angry one stays up.
  if (startedConvo && alive() && eng::Time::time() - sitTime > 60) standTarget = 0.1f;
  if (character != 2 && eyes && player) {
    const bool mirrored = pp.x < me.x;
    eyes->flipX = mirrored;
    if (shiftface) eyes->transform().SetLocalPosition({mirrored ? -0.125f : 0.0f, 0, eyes->transform().localPosition().z});
  }
  // Unscaled time keeps the mouth in step with speech while the game is paused or slowed.
  talkTime -= eng::Time::unscaledDeltaTime();
  if (headRender && headSprites.size() > 1) headRender->sprite = headSprites[talkTime > 0 ? 1 : 0];
  if ((hostile() || reputation < HostilityRepThreshold) && alive() && player) HandleHostility(dt, player);
  if (mat) mat->SetFloat("_SkinDamage", std::max(0.0f, (800 - health()) * 0.125f));
  // The material's shading, as the parts' tint: a beaten trader reddens.
  const float damage = std::clamp((800 - health()) / 600, 0.0f, 1.0f);
  for (eng::Transform* part : {head, torso, lArm, rArm, lThigh, rThigh, lFoot, rFoot})
    if (part)
      if (auto* sr = part->gameObject()->GetComponent<eng::SpriteRenderer>())
        sr->color = eng::Color{1, 1 - 0.45f * damage, 1 - 0.5f * damage, 1};
  // Called each frame while dead; HandleDeath itself keeps its one-time part from repeating.
  if (health() < kAliveHealth) HandleDeath(player);
  if (player) {
    // Catches the frame on which sleep has ended, by comparing with the last one seen. An energy
    // of 45 or less brings neither greeting nor reputation.
    if (lastSlept && !player->sleeping && player->energy > 45) {
      DoWakeUpGreet();
      // A slower sleep cycle earns more: a speed of 2 gives 4 points. The floor prevents a
      // division by zero.
      reputation += 8 / std::max(player->sleepCycleSpeed, 0.01f);
    }
    lastSlept = player->sleeping;
  }
  if (reputation >= 199.5f) SteamManager::TryUnlockAchievement("REALSUCKUP", false);
  // Covers a share of the way each frame, a tenth at 60 frames per second, so the trader slows as
  // it arrives.
  const eng::Vector2 next = me + (desiredPos - me) * std::clamp(6 * dt, 0.0f, 1.0f);
  transform().SetPosition({next.x, next.y, 0});
}

// Rebuilds the pose from the seated and standing tables, then adds lean and arm swing. Starting
// afresh each frame keeps the lean's offsets from adding up.
void TraderScript::PoseRig(float dt, Body* player, bool met) {
  const float s = standAmount;
  const eng::Vector2 face = shiftface ? eng::Vector2{0.125f, 0} : eng::Vector2{};
  Apply(head, kHead, s, 0, face);
  Apply(torso, kTorso, s);
  Apply(lThigh, kLThigh, s);
  Apply(rThigh, kRThigh, s);
  Apply(lFoot, kLFoot, s);
  Apply(rFoot, kRFoot, s);
  Apply(lArm, kLArm, s, bonusArmRot[0]);
  Apply(rArm, kRArm, s, bonusArmRot[1]);
  // Head and torso lean about the pivot.
  const float rad = bonusRot * 3.14159265f / 180;
  const float c = std::cos(rad), sn = std::sin(rad);
  // Turns each part's offset around rotatePoint, so head and torso tilt as one piece. The plain
  // bonusRot may replace the angle set by Apply, since both have pose angles of 0.
  for (eng::Transform* t : {head, torso}) {
    if (!t) continue;
    const eng::Vector3 lp = t->localPosition();
    const eng::Vector2 d{lp.x - rotatePoint.x, lp.y - rotatePoint.y};
    t->SetLocalPosition({rotatePoint.x + d.x * c - d.y * sn, rotatePoint.y + d.x * sn + d.y * c, lp.z});
    t->SetLocalRotation(bonusRot);
  }
  // The arms' extra angle from a swing fades back to 0 here.
  for (float& r : bonusArmRot) r = MoveToward(r, 0, 8 * dt);
  float target = 0;
  if (player && met && alive()) {
    const float dx = player->transform().position().x - transform().position().x;
    // Within 2 units sideways the trader leans 8 degrees towards the player: a negative angle
    // tilts right. Jolts from hits and swings fade into this target too.
    if (std::abs(dx) < 2) target = dx > 0 ? -8.0f : 8.0f;
  }
  bonusRot = MoveToward(bonusRot, target, 5 * dt);
  for (eng::Transform* t : lerptrans) {
    if (!t) continue;
    const eng::Vector3 lp = t->localPosition();
    // For a part posed by Apply, y is fresh each frame, so the factor doesn't compound.
    t->SetLocalPosition({lp.x, lp.y * heightMult, lp.z});
  }
}

// hostileLineTime is a stage from 0 to 3 that lets each threat be spoken once. The stages are
// tested in order, so a jump straight to 100 passes through all three in one call.
void TraderScript::HandleHostility(float dt, Body* player) {
  if (hostility > 30 && hostileLineTime < 1) {
    hostileLineTime = 1;
    sitTime = eng::Time::time();
    Say("traderwarning");
    standTarget = 1;
  }
  if (hostility > 55 && hostileLineTime <= 1) {
    hostileLineTime = 2;
    Say("traderwarning");
  }
  if (hostility >= 100 && hostileLineTime <= 2) {
    hostileLineTime = 3;
    Say("tradercombat");
    if (lookTarget) lookTarget->scaredFace = true;
    player->happiness -= 2;
    if (eyes && eyeSprites.size() > 2) eyes->sprite = eyeSprites[2];
  }
  const float dist = eng::Vector2::Distance(Flat(transform().position()), Flat(player->transform().position()));
  // Staying within 12 units adds 5 per second: from 50 it takes 10 seconds to reach 100. Stepping
  // away only halts the rise.
  if (dist < 12) hostility = std::min(100.0f, hostility + 5 * dt);
  if (hostile()) {
    // A hostile trader can be hit, whatever cantHit was before.
    if (build) build->cantHit = false;
    sitTime = eng::Time::time();
    // It sinks as it weakens: 200 health gives a target of 0.5, and 400 or more full height.
    standTarget = std::clamp(health() / 400, 0.0f, 1.0f);
    // Swing shifts lastAttackTime by up to half a second either way, so the pause varies between
    // about 0.28 and 1.28 seconds.
    if (eng::Time::time() - lastAttackTime > 0.78f && dist < 8) Swing();
  }
}

// One attack: the effect and arm movement come first, then damage if the player is in reach, and
// last a step to a new place. A swing out of reach still does all but the damage.
void TraderScript::Swing() {
  Body* p = Player();
  if (!p) return;
  const eng::Vector2 tp = torso ? Flat(torso->position()) : Flat(transform().position()) + eng::Vector2{0, 1};
  const eng::Vector2 pp = Flat(p->transform().position());
  const bool right = pp.x >= tp.x;
  eng::Vector2 dir = pp - tp;
  if (dir.magnitude() > 1e-4f) dir = dir.normalized();
  const float up = torso ? torso->rotation() * 3.14159265f / 180 : 0;
  // 0.8 units from the torso along its own up direction, so the effect follows the lean.
  const eng::Vector2 at = tp + eng::Vector2{-std::sin(up), std::cos(up)} * 0.8f;
  if (!attackAnimation.empty() && eng::Templates::Exists(attackAnimation))
    if (eng::GameObject* fx = eng::Templates::Instantiate(attackAnimation, {at.x, at.y, 0},
                                                          std::atan2(dir.y, dir.x) * 180 / 3.14159265f)) {
      // Aimed left, the effect is turned by about 180 degrees; the flip keeps it from appearing
      // upside down.
      if (!right) fx->transform().SetLocalScale({1, -1, 1});
      eng::Engine::Destroy(fx, 2);
    }
  Sound::Play("BSSwing1", at);
  lastAttackTime = eng::Time::time() + U(-0.5f, 0.5f);
  if (right) bonusArmRot[1] += 90;
  else bonusArmRot[0] -= 90;
  if (PlayerCamera::main) {
    PlayerCamera::main->threatMusicTime = 10;
    PlayerCamera::main->currentThreatTheme = 12;
  }
  // Throws the body towards the player's side; PoseRig eases it back.
  bonusRot += right ? -10.0f : 10.0f;
  if (U(0, 1) < 0.1f) Say("tradercombat");
  // The reach is measured from the torso and is shorter than the distance of 8 that starts a
  // swing, so a swing can fall short.
  if (eng::Vector2::Distance(tp, pp) < 6.5f && !p->limbs.empty()) {
    const float f = character == 2 ? 1.3f : character == 1 ? 0.9f : 1.0f;
    Limb* l = p->limbs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(p->limbs.size())))];
    if (l) {
      // Armor divides the damage: a value of 2 halves it, so character 0 takes 10 muscle health
      // instead of 20. The floor avoids dividing by zero.
      const float a = std::max(l->GetArmorReduction(), 0.01f);
      l->muscleHealth -= 20 * f / a;
      l->skinHealth -= f * U(24, 40) / a;
      l->bleedAmount += f * U(0, 1) * 12 / a;
      l->pain += 45 * f / a;
      l->DamageWearables(0.3f * f);
      p->adrenaline = 100;
      p->DoGoreSound();
      // One hit in ten by character 2 also tears off a limb, picked apart from the wounded one and
      // never from the first three.
      if (character == 2 && U(0, 1) < 0.1f) {
        Limb* other = p->limbs[static_cast<size_t>(eng::Random::Range(3, static_cast<int>(p->limbs.size())))];
        if (other && !other->dismembered) other->Dismember();
      }
    }
  }
  // Steps along the line to the player: a quarter of them go back at 1.6 times the length, a fifth
  // are 5 times longer. The longest are 2.5 units forward and 4 back.
  const float r = U(0.125f, 0.5f);
  const float s = U(0, 1) < 0.25f ? -1.6f : 1.0f;
  const float t = U(0, 1) < 0.2f ? 5.0f : 1.0f;
  const eng::Vector2 me = Flat(transform().position());
  // Keeps the target inside MoveRange, with its ends in either order, and at the present height.
  desiredPos = {std::clamp(me.x + dir.x * r * s * t, std::min(MoveRange.x, MoveRange.y), std::max(MoveRange.x, MoveRange.y)),
                me.y};
}

// Reacts to a blow without changing health: the body drops and tilts, and the spring and PoseRig
// bring it back.
void TraderScript::OnHit() {
  standAmount -= U(0.1f, 0.2f);
  bonusRot += U(-20, 20);
  if (U(0, 1) < 0.75f && alive() && !painSounds.empty()) {
    const eng::Vector2 at = head ? Flat(head->position()) : Flat(transform().position());
    Sound::Play(painSounds[static_cast<size_t>(Sound::Picks().Range(0, static_cast<int>(painSounds.size())))], at, false,
                true, nullptr, 1, hurtPitch);
  }
  // One hit in five makes the player speak, through the player's own talker.
  if (U(0, 1) < 0.2f && alive())
    if (Body* p = Player(); p && p->talker) p->talker->Talk(Locale::GetCharacter("swingresponse"), nullptr, false, false);
}

void TraderScript::OnDestroyed() {
  const eng::Vector2 at = torso ? Flat(torso->position()) : Flat(transform().position());
  Sound::Play("gore", at);
  if (eng::Templates::Exists("BloodExplosion")) eng::Templates::Instantiate("BloodExplosion", {at.x, at.y, 0}, 0);
}

// The first lines hold the dead pose on each call; everything after the flag happens once.
void TraderScript::HandleDeath(Body* player) {
  sitTime = eng::Time::time();
  // Below 0, so the body sinks a little under the seated pose, as Apply doesn't clamp positions.
  standTarget = -0.1f;
  if (eyes && !eyeSprites.empty()) eyes->sprite = eyeSprites[0];
  if (didDeathMoodDebuff) return;
  didDeathMoodDebuff = true;
  DropStock();
  if (player) {
    player->skills.AddExp(1, 60);
    // A charType 2 player is spared the grief but still gets the experience and the line.
    if (player->charType != 2) {
      player->happiness -= 10;
      player->traumaAmount += 30;
      player->sicknessAmount += player->mindWipe ? 15 : 30;
      player->StartRoutine(player->Cry());
    }
    if (player->talker) player->talker->Talk(Locale::GetCharacter("murderregret"), nullptr, false, false);
  }
  if (build) {
    build->description = Locale::GetBuilding("traderdscdead");
    build->fullName = Locale::GetBuilding("corpseseen");
  }
  SteamManager::TryUnlockAchievement("MYSURVIVALOVERYOURS", false);
  if (auto* use = GetComponent<UsableObject>()) eng::Engine::Destroy(use);
}

// Each entry has a 66 percent chance to drop, if its template exists; the rest are lost with the
// trader.
void TraderScript::DropStock() {
  const eng::Vector3 at = transform().position();
  for (const TraderItem& e : items) {
    if (U(0, 1) >= 0.66f || !eng::Templates::Exists(e.id)) continue;
    eng::GameObject* go = Utils::Create(e.id, at.x, at.y + 1, U(0, 360));
    if (!go) continue;
    go->AddComponent<FreshItemDrop>();
    // Unlike a bought magazine, a dropped one may be anywhere from empty upwards: a roll of 0.5 on
    // 15 rounds gives 7.
    if (auto* ammo = go->GetComponent<AmmoScript>(); ammo && ammo->itemType == AmmoScript::Magazine)
      ammo->rounds = static_cast<int>(std::floor(U(0, 1) * static_cast<float>(ammo->maxRounds)));
  }
  // Emptied so that nothing dropped is still listed as stock.
  items.clear();
}
