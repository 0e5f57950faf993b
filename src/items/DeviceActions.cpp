/*
 * Supplies the effects that tools and devices have when used. RegisterAll ties item ids to
 * handlers through ItemActions; a handler receives the acting body and the item, looks up the
 * component or world object it works on, and leaves quietly when that is missing. Building
 * handlers share PlacePoint for the target and AfterPlacing for the cost. What must be remembered
 * between uses stays on the item, in the state and data of its CustomItemBehaviour, or on
 * WorldGeneration for the run. Wear is paid from the item's condition or, for several powered
 * devices, through BatteryItem.
 */
#include "items/DeviceActions.h"

#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Units.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "items/AmmoScript.h"
#include "items/BlueprintScript.h"
#include "items/EPdaScript.h"
#include "items/GeigerCounterAudio.h"
#include "items/PlushScript.h"
#include "items/ScannerScript.h"
#include "items/BatteryItem.h"
#include "items/ConsumableActions.h"
#include "items/CustomItemBehaviour.h"
#include "items/GrapplingHook.h"
#include "items/GunScript.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "player/Climbable.h"
#include "player/PlayerCamera.h"
#include "run/MP3Menu.h"
#include "substances/Recipes.h"
#include "minigames/TreatmentMinigames.h"
#include "substances/WaterContainerItem.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace device_actions {
namespace {

constexpr uint16_t kScrapPile = 3;
constexpr uint16_t kScaffolding = 21;
constexpr float kReach = 5;
// Longest drop of a hung rope, and also the divisor for its picture: ThrowRope scales the child by
// length / 25, so a rope of 10 units is drawn at 0.4.
constexpr float kRopeLength = 25;

eng::Vector2 Pos(const eng::Component& c) { return {c.transform().position().x, c.transform().position().y}; }
uint32_t Ground() { return eng::LayerMask::GetMask({"Ground"}); }
void PlayAt(const char* clip, eng::Vector2 at, bool pitch = true) {
  body_services::PlaySound(clip, {.clip = {}, .pos = at, .twoDimensional = false, .pitchShift = pitch});
}
void Alert(const std::string& key) { body_services::Alert(Locale::GetOther(key), false); }

// --- Firearms and magazines -----------------------------------------------------------

// The gun fires on its own frame step; using it only presses the trigger.
void PressTrigger(Body*, Item* it) {
  if (auto* gun = it ? it->GetComponent<GunScript>() : nullptr) gun->triggerPressed = true;
}

void TakeRound(Body*, Item* it) {
  if (auto* ammo = it ? it->GetComponent<AmmoScript>() : nullptr) ammo->UnloadRound();
}

// --- Building material ------------------------------------------------------------------

// Five units toward the aim, or just in front of the ground in between.
eng::Vector2 PlacePoint(const Body& b) {
  const eng::Vector2 from = Pos(b);
  eng::Vector2 d = b.targetLookPos - from;
  // An aim point practically on top of the body has no direction to normalise. The zero vector
  // then makes the target the body's own position.
  d = d.magnitude() > 1e-5f ? d.normalized() : eng::Vector2{};
  eng::Vector2 p = from + d * kReach;
  // The push of 0.2 along the surface normal moves the point out of the ground it hit. Without it
  // the point would lie on the boundary and could be read as the solid cell. A floor hit at y = 10
  // gives 10.2.
  if (eng::RaycastHit2D hit = eng::Physics2D::Linecast(from, p, Ground())) p = hit.point + hit.normal * 0.2f;
  return p;
}

// Shared ending of PlaceBlock and ThrowRope, called after something was really placed, so an
// attempt that fails earlier costs nothing. The half-second cooldown is set when this placement
// used the item up.
void AfterPlacing(Body* b, Item* it, eng::Vector2 p, float cost, const char* clip) {
  it->condition -= cost;
  if (it->condition <= 0) b->attackCooldown = 0.5f;
  if (b->armsAnimator) b->armsAnimator->Play("ArmsSwing");
  PlayAt(clip, p);
}

void PlaceBlock(Body* b, Item* it, uint16_t block, float cost, float minCondition) {
  WorldGeneration* w = WorldGeneration::world;
  // minCondition keeps a worn piece from paying for a whole block. Scrap metal costs 0.25 with a
  // limit of 0.24, so a full item gives four blocks (1, 0.75, 0.5, 0.25, 0) and the slightly lower
  // limit still accepts the last quarter.
  if (!b || !it || !w || !b->canPlaceBlock() || it->condition < minCondition) return;
  const eng::Vector2 p = PlacePoint(*b);
  // Only a cell holding block 0 is filled. Leaving here comes before the cost, so aiming at an
  // occupied cell keeps the material.
  if (w->GetBlock(p) != 0) return;
  w->SetBlock(p, block);
  AfterPlacing(b, it, p, cost, "scrapmetal");
}

void ThrowRope(Body* b, Item* it) {
  if (!b || !it || !b->canPlaceBlock()) return;
  const eng::Vector2 p = PlacePoint(*b);
  // Starts as the full 25-unit drop and is shortened when ground lies nearer, so over a deeper pit
  // the rope ends in the air.
  eng::Vector2 bottom = p + eng::Vector2{0, -kRopeLength};
  if (eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, {0, -1}, kRopeLength, Ground())) bottom = hit.point;
  eng::GameObject* rope = Utils::Create("climbingropeextended", p.x, p.y, 0);
  if (!rope) {
    eng::Log::Warning("[Items] no climbing rope to hang");
    return;
  }
  // The points run from the bottom to the top, the reverse of the order in which they were found.
  if (auto* climb = rope->GetComponent<Climbable>()) climb->points = {bottom, p};
  if (rope->transform().childCount() > 0)
    rope->transform().GetChild(0)->SetLocalScale({1, eng::Vector2::Distance(p, bottom) / kRopeLength, 0});
  // Slightly more than half, so that a full rope serves twice: 1 becomes 0.499, and the second
  // throw takes it below zero, which also triggers the cooldown in AfterPlacing.
  AfterPlacing(b, it, p, 0.501f, "ropeplace");
}

// --- Devices ------------------------------------------------------------------------------

void SpaceDrain(Body* b, Item* it) {
  // At 0.1 or less the drain refuses, so paying 0.1 leaves the condition above zero. From 0.25 it
  // works twice (0.15, then 0.05) and refuses the third time.
  if (!b || !it || it->condition <= 0.1f) return;
  it->condition -= 0.1f;
  PlayAt("drainuse", Pos(*it));
  FluidManager* f = FluidManager::main;
  WorldGeneration* w = WorldGeneration::world;
  if (!f || !w) return;
  const eng::Vector2Int c = w->WorldToBlockPos(Pos(*b));
  for (int dy = -2; dy <= 2; ++dy) {
    // Trims the corners off a 5 by 5 square around the body: the outer rows clear three cells and
    // the inner rows five, 3 + 5 + 5 + 5 + 3 = 21 in all.
    const int half = std::abs(dy) == 2 ? 1 : 2;
    for (int dx = -half; dx <= half; ++dx) f->SetLiquid(c.x + dx, c.y + dy, 0);
  }
}

void ToggleLight(Item* it, int modes) {
  auto* cib = it ? it->GetComponent<CustomItemBehaviour>() : nullptr;
  if (!cib) return;
  // Steps through 0 to modes - 1 and wraps. With four modes the states go 0, 1, 2, 3, 0; a stored
  // state beyond the range also falls back to 0.
  cib->state = cib->state + 1 >= modes ? 0 : cib->state + 1;
  PlayAt("flashlighttoggle", Pos(*it));
}

Talker* DeviceTalker(Item* it) { return it ? it->GetComponent<Talker>() : nullptr; }

std::string Clock(double seconds) {
  const long long s = static_cast<long long>(seconds);
  char buf[32];
  // Fractions are cut off and the hours wrap after a day: 90061.7 seconds are 25 h 1 min 1 s and
  // read 01:01:01.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
  return buf;
}

void Watch(Body*, Item* it) {
  auto* battery = it ? it->GetComponent<BatteryItem>() : nullptr;
  Talker* t = DeviceTalker(it);
  // The watch speaks through a Talker on the item itself, so it needs both that and a charged
  // battery. Reading it drains nothing here.
  if (!battery || !battery->hasCharge() || !t) return;
  const float temp = WorldGeneration::world ? WorldGeneration::world->ambientTemperature : 0;
  t->Talk(Locale::GetOther("watchruntime") + Clock(WorldGeneration::TotalRunTime()) + "\n" +
              Locale::GetOther("watchtemperature") + eng::FormatNumber(Units::ConvertTemperature(temp), "0.#") +
              Units::TemperatureUnit(false),
          nullptr, false, false);
}

void RangeFinder(Body*, Item* it) {
  Talker* t = DeviceTalker(it);
  if (!it || it->condition <= 0 || !t) return;
  // Along the picture's right axis as drawn (a mirrored hand turns it half round from right()).
  const eng::Vector3 tip = it->transform().TransformPoint({1, 0, 0});
  eng::Vector2 along{tip.x - Pos(*it).x, tip.y - Pos(*it).y};
  // If the transformed point falls onto the item's own position, for instance through a zero
  // scale, there is no direction left and right() stands in.
  along = along.magnitude() > 1e-6f ? along.normalized() : eng::Vector2(it->transform().right());
  const eng::RaycastHit2D hit = eng::Physics2D::Raycast(Pos(*it), along, 9999, Ground());
  std::string text = "???";
  // A hit 10 units away is passed on as 3 and then converted to the player's unit. With no ground
  // along the ray the text stays at the question marks, and the charge below is taken all the
  // same.
  if (hit) text = eng::FormatNumber(Units::ConvertDistance(hit.distance * 0.3f), "0.0") + Units::DistanceUnit(false);
  t->Talk(text, nullptr, false, false);
  if (auto* battery = it->GetComponent<BatteryItem>()) battery->DrainCharge(0.0025f);
}

void SleepingBag(Body* b, Item* it) {
  if (!b || !it) return;
  // The second test stops a bag from being paid for again while one is already in use. A refusal
  // gives the deny sound and leaves the condition alone.
  if (!b->canTakeNap() || b->usingSleepingBag) {
    if (PlayerCamera::main) PlayerCamera::main->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
    return;
  }
  // A little over a twentieth, so the twentieth use of a full bag ends just below zero (20 x
  // 0.0501 = 1.002) instead of leaving a rounding remainder.
  it->condition -= 0.0501f;
  b->TakeANap();
  b->usingSleepingBag = true;
  const eng::Vector2 from = Pos(*b);
  // The bag's prop stands one unit above the ground found below the body. With no ground within
  // 100 units the nap goes on without it.
  if (eng::RaycastHit2D hit = eng::Physics2D::Raycast(from, {0, -1}, 100, Ground()))
    Utils::Create("Special/sleepingbaguse", hit.point.x, hit.point.y + 1, 0);
}

void Centrifuge(Body* b, Item* it) {
  auto* cib = it ? it->GetComponent<CustomItemBehaviour>() : nullptr;
  auto* wat = it ? it->GetComponent<WaterContainerItem>() : nullptr;
  if (!cib || !wat) return;
  // A first data entry above zero marks a running centrifuge. Further uses then sound the error
  // and leave the contents untouched.
  if (!cib->data.empty() && cib->data[0] > 0) {
    PlayAt("error", Pos(*it), false);
    return;
  }
  if (wat->stack.empty()) return;
  const eng::Vector2 at = Pos(*it);
  // Every liquid in the mixture gets its own bottle with about two thirds of its amount: 300 of
  // one and 90 of another come out as roughly 200 and 60 in two bottles.
  for (const auto& s : wat->stack) {
    eng::GameObject* go = Utils::Create("craftingbottle", at.x, at.y, 0);
    Item* bottle = go ? go->GetComponent<Item>() : nullptr;
    if (!bottle) continue;
    if (auto* bw = bottle->GetComponent<WaterContainerItem>()) {
      // Whatever the bottle template already holds has to go first, or the separated liquid would
      // be mixed again.
      bw->stack.clear();
      bw->AddLiquid(s.liquidId, 0.6666f * s.amount);
    }
    eng::Engine::Destroy(go, 300);
    if (b) b->AutoPickUpItem(bottle);
  }
  // Emptied after the loop, because the loop reads the stack while filling the bottles. The 60
  // stored next is what makes the check at the top report a busy machine.
  wat->stack.clear();
  cib->data = {60.0f};
  Sound::Play("centrifuge", at, false, false, it->gameObject());  // the whir goes where the centrifuge goes
}

void Dynamite(Body*, Item* it) {
  auto* cib = it ? it->GetComponent<CustomItemBehaviour>() : nullptr;
  // A positive first data entry means the fuse is already lit, so using the stick again cannot
  // start a second countdown.
  if (!cib || (!cib->data.empty() && cib->data[0] > 0)) return;
  if (WorldGeneration::world && WorldGeneration::world->biomeDepth == 11) return;
  if (it->transform().childCount() > 0) it->transform().GetChild(0)->gameObject()->SetActive(true);
  if (auto* src = it->GetComponent<eng::AudioSource>()) src->Play();
  // The explosion is called by name after a delay of 5, so this string must match the name the
  // behaviour knows. The marker below records that it is pending.
  cib->Invoke("DynamiteExplode", 5);
  cib->data = {1.0f};
}

void Present(Body* b, Item* it) {
  if (!it) return;
  it->condition = 0;
  const eng::Vector2 at = Pos(*it);
  // The gifts go to the camera's body when there is one, and otherwise to the body that opened the
  // present. Both appear at the present's position before the pick-up is tried.
  Body* player = PlayerCamera::main ? PlayerCamera::main->body : b;
  for (const char* id : {"holidayhat", "plushie"}) {
    eng::GameObject* go = Utils::Create(id, at.x, at.y, 0);
    if (Item* gift = go ? go->GetComponent<Item>() : nullptr; gift && player) player->AutoPickUpItem(gift);
  }
  PlayAt("combine", at);
}

void MusicPlayer(Body*, Item* it) {
  if (!it || it->condition <= 0) return;
  PlayerCamera* cam = PlayerCamera::main;
  if (!cam) return;
  MP3Menu::Open(cam->mainCanvas);
  // The charge is per opening of the menu, not for the time spent in it.
  if (auto* battery = it->GetComponent<BatteryItem>()) battery->DrainCharge(0.005f);
  cam->radialOpen = false;
}

void RosePod(Body* b, Item* it) {
  if (!b || !it) return;
  it->condition = 0;
  consumable_actions::ReplaceItem(b, it, "roselight");
  PlayAt("goo", Pos(*it));
}

void NanotechScanner(Body* b, Item*) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  // The repeat check must come first: a successful scan clears canStartMercRun, so with the order
  // reversed a second scan would report failure instead of repetition.
  if (w->isMercRun) return Alert("alertnanotechrepeat");
  if (!w->canStartMercRun) return Alert("alertnanotechfail");
  w->canStartMercRun = false;
  w->isMercRun = true;
  for (size_t i = 0; i < Recipes::recipes.size(); ++i) {
    Recipe& r = Recipes::recipes[i];
    if (r.result.id != "mercscarf") continue;
    r.INT = 18;
    r.specialKnown = true;
    if (PlayerCamera* pc = PlayerCamera::main) {
      // The loop position itself is stored as the selection, so it has to be set before PinRecipe
      // and the crafting screen work with it. The loop ends at the first matching recipe.
      pc->selectedRecipe = static_cast<int>(i);
      pc->PinRecipe();
      if (!pc->CraftingPanelOpen()) pc->OpenCraftScreen();
    }
    break;
  }
  if (b) b->skills.AddExp(2, 200);
  Alert("alertnanotechsuccess");
}

void Plush(Body*, Item* it) {
  if (auto* p = it ? it->GetComponent<PlushScript>() : nullptr) p->Squeak();
}

void Blueprint(Body* b, Item* it) {
  auto* bp = it ? it->GetComponent<BlueprintScript>() : nullptr;
  if (!bp) return;
  // Spending the item and granting experience come before the index check, so they do not depend
  // on the blueprint naming an existing recipe.
  it->condition = 0;
  if (b) b->skills.AddExp(2, 25);
  if (bp->recipeIndex >= 0 && static_cast<size_t>(bp->recipeIndex) < Recipes::recipes.size()) {
    Recipe& r = Recipes::recipes[static_cast<size_t>(bp->recipeIndex)];
    r.INT = 0;
    std::string text = Locale::GetOther("learnedrecipe");
    // The translated sentence carries the marker r1 where the item's name belongs. A translation
    // without the marker is shown unchanged.
    if (size_t at = text.find("r1"); at != std::string::npos) text.replace(at, 2, Locale::GetItem(r.simpleName()));
    body_services::Alert(text, false);
    if (PlayerCamera* pc = PlayerCamera::main) {
      pc->selectedRecipe = r.index;
      // An open panel already shows a list, which needs refreshing for the changed recipe; a
      // closed one is opened instead.
      if (pc->CraftingPanelOpen()) pc->RefreshRecipeList();
      else pc->OpenCraftScreen();
    }
  }
  PlayAt("combine", Pos(*it));
}

void TerrainScanner(Body*, Item* it) {
  if (!it || it->condition <= 0.01f) return;
  // ScannerScript::main holds the current scan, and it is removed before the new one is created so
  // that two displays do not overlap.
  if (ScannerScript::main) eng::Engine::Destroy(ScannerScript::main->gameObject());
  PlayerCamera* pc = PlayerCamera::main;
  eng::GameObject* go = eng::Templates::Instantiate(ScannerScript::kTemplate, {}, 0,
                                                    pc && pc->mainView ? pc->mainView : nullptr);
  if (auto* s = go ? go->GetComponent<ScannerScript>() : nullptr) s->pos = Pos(*it);
  if (auto* battery = it->GetComponent<BatteryItem>()) battery->DrainCharge(0.02f);
}

void GeigerCounter(Body*, Item* it) {
  auto* g = it ? it->GetComponent<GeigerCounterAudio>() : nullptr;
  if (!g || it->condition <= 0) return;
  g->active = !g->active;
  // The multiplier follows the switch, 1 while ticking and 0 while off. With no condition left the
  // switch does not react in either direction.
  it->decayMultiplier = g->active ? 1.0f : 0.0f;
}

void Pda(Body*, Item* it) {
  if (!it || it->condition <= 0) return;
  // Charge is taken before the PDA decides whether the body can read, so each press on a working
  // device costs 0.126.
  if (auto* battery = it->GetComponent<BatteryItem>()) battery->DrainCharge(0.126f);
  if (auto* pda = it->GetComponent<EPdaScript>()) pda->Use();
}

void Grapple(Body* b, Item* it) {
  if (auto* hook = it ? it->GetComponent<GrapplingHook>() : nullptr) hook->Use(b);
}

}  // namespace

// Binds the ids to the handlers. Lambdas are used where one handler serves several items with
// different numbers, such as two blocks for PlaceBlock and two mode counts for ToggleLight.
void RegisterAll() {
  for (const char* id : {"pistol", "rifle", "makeshiftrifle", "shotgun"}) ItemActions::RegisterUse(id, PressTrigger);
  for (const char* id : {"smallmagazine", "boxof12gauge", "riflemagazine"}) ItemActions::RegisterUse(id, TakeRound);
  ItemActions::RegisterUse("scrapmetal", [](Body* b, Item* it) { PlaceBlock(b, it, kScrapPile, 0.25f, 0.24f); });
  // The hugely negative limit switches the minimum condition off, so scaffolding can be placed
  // down to the last remainder, at 0.01 per block.
  ItemActions::RegisterUse("scaffoldingpack", [](Body* b, Item* it) { PlaceBlock(b, it, kScaffolding, 0.01f, -1e30f); });
  ItemActions::RegisterUse("climbingrope", ThrowRope);
  ItemActions::RegisterUse("spacedrain", SpaceDrain);
  ItemActions::RegisterUse("flashlight", [](Body*, Item* it) { ToggleLight(it, 4); });
  ItemActions::RegisterUse("emergencylight", [](Body*, Item* it) { ToggleLight(it, 2); });
  ItemActions::RegisterUse("nanotechscanner", NanotechScanner);
  ItemActions::RegisterUse("watch", Watch);
  ItemActions::RegisterUse("rangefinder", RangeFinder);
  ItemActions::RegisterUse("sleepingbag", SleepingBag);
  ItemActions::RegisterUse("liquidcentrifuge", Centrifuge);
  ItemActions::RegisterUse("dynamite", Dynamite);
  ItemActions::RegisterUse("present", Present);
  ItemActions::RegisterUse("handcrank", [](Body*, Item* it) {
    // handCrank is a replaceable factory and may be unset; the crank then does nothing.
    if (it && TreatmentMinigames::handCrank) TreatmentMinigames::Start(TreatmentMinigames::handCrank(), it);
  });
  ItemActions::RegisterUse("rosepod", RosePod);
  ItemActions::RegisterUse("mp3player", MusicPlayer);
  ItemActions::RegisterUse("grapplinghook", Grapple);
  ItemActions::RegisterUse("plushie", Plush);
  ItemActions::RegisterUse("blueprint", Blueprint);
  ItemActions::RegisterUse("terrainscanner", TerrainScanner);
  ItemActions::RegisterUse("geigercounter", GeigerCounter);
  ItemActions::RegisterUse("epda", Pda);
}

}  // namespace device_actions
