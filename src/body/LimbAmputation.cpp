// Amputation, reattachment and prostheses: operations on a limb together with
// every limb farther from the heart along its joints.
#include <algorithm>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "core/ConsoleScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "world/WorldServices.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"

namespace {
body_services::SoundRequest At(eng::Vector2 p) {
  body_services::SoundRequest r;
  r.pos = p;
  r.pitchShift = true;
  return r;
}
eng::Vector2 PosOf(const Limb* l) { return eng::Vector2(l->transform().position()); }
}  // namespace

std::vector<Limb*> Limb::GetLowerLimbs() {
  // Depth first from this limb, each step one joint farther from the heart.
  std::vector<Limb*> out;
  std::vector<Limb*> stack{this};
  while (!stack.empty()) {
    Limb* l = stack.back();
    stack.pop_back();
    // A limb reachable along two paths is listed once.
    if (std::find(out.begin(), out.end(), l) != out.end()) continue;
    out.push_back(l);
    // Pushed in reverse, so the first connected limb is popped first. The strict comparison keeps
    // the walk from turning back toward the heart.
    for (auto it = l->connectedLimbs.rbegin(); it != l->connectedLimbs.rend(); ++it)
      if (*it && (*it)->distanceToHeart > l->distanceToHeart) stack.push_back(*it);
  }
  return out;
}

void Limb::Dismember() {
  // A limb already lost is left alone, so its neighbours are not wounded a second time.
  if (dismembered || ZQInvulnerabilityController::IsProtected(body)) return;
  if (isHead || isAbdomen || isVital) {
    ConsoleScript::Alert("Can only amputate extremities!");
    return;
  }
  if (WoundView::view) WoundView::view->limbLookingAt = 1;  // the upper torso: this limb is gone
  const bool wasFitted = fitted();
  body_services::PlaySound("gore", At(PosOf(this)));
  if (wasFitted) {
    body_services::PlaySound("prostheticBreak", body_services::SoundFlat());
  } else if (body) {
    body->DoGoreSound();
    body->traumaAmount += 30;
  }
  for (Limb* l : GetLowerLimbs()) {
    l->gameObject()->SendMessage("OnDismember");  // splints and tourniquets come off
    if (body)
      for (Item* w : l->GetLimbWearables()) body->DropWearable(w);
    if (l->fitted() && !l->prostheticInfo.destroyItem.empty())
      if (auto* go = world_services::CreateItem(l->prostheticInfo.destroyItem, PosOf(l)))
        go->transform().SetRotation(eng::Random::Range(0.0f, 360.0f));
    if (body)
      for (size_t i = 0; i < body->slots.size(); ++i)
        if (body->slots[i] && body->slots[i]->limb == l) body->DropItem(static_cast<int>(i));
    // This limb is finished after the stump has been dealt with. The lower ones are marked lost
    // right here, which makes the stump loop skip them, so the wound falls on what is still
    // attached to the body.
    if (l == this) continue;
    l->dismembered = true;
    l->gameObject()->SetActive(false);
    l->ClearLost();
  }
  // The stump bleeds; a prosthesis breaking off leaves a much smaller wound.
  for (Limb* c : connectedLimbs) {
    if (!c || c->dismembered) continue;
    if (wasFitted) {
      // Fits under the cap that Step puts on bleeding: whole skin drops to 80, which allows up to
      // 20.
      c->bleedAmount = 10;
      c->skinHealth -= 20;
      c->muscleHealth -= 7.5000005f;
      c->pain = 25;
    } else {
      // Full bleeding needs the skin gone as well, because Step limits it to 100 minus the skin.
      // Skin or muscle pushed below zero is clamped there too.
      c->bleedAmount = 100;
      c->skinHealth -= 100;
      c->muscleHealth -= 50;
      c->pain = 100;
    }
  }
  dismembered = true;
  // Whatever is still worn on the limb at this point goes with it.
  for (Item* w : GetLimbWearables()) eng::Engine::Destroy(w->gameObject());
  gameObject()->SetActive(false);
  ClearLost();
}

void Limb::ClearLost() {
  // A blank record makes fitted() false, so a limb put back later starts as a natural one.
  prostheticInfo = ProstheticInfo{};
  Mat(kOverlayVis) = 0;
  infected = false;
  infectionAmount = 0;
  skinHealth = 0;
  muscleHealth = 0;
  bleedAmount = 0;
}

void Limb::Reattach() {
  if (!dismembered) return;
  // The walk starts from the top of the extremity, so asking for one lost limb also brings back
  // the others missing in that group. Without a body, or without an answer from it, this limb
  // serves as the top.
  Limb* top = body ? body->GetTopOfExtremity(this) : nullptr;
  if (!top) top = this;
  const std::vector<Limb*> group = top->GetLowerLimbs();
  for (Limb* l : group) {
    // Limbs of the group that were never lost keep their injuries.
    if (!l->dismembered) continue;
    l->dismembered = false;
    // Back onto the parent's origin in x and y; z keeps its value.
    l->transform().SetLocalPosition(eng::Vector3{0, 0, l->transform().localPosition().z});
    l->gameObject()->SetActive(true);
    l->skinHealth = 100;
    l->muscleHealth = 100;
    // The broken and dislocated flags are not touched, but with both timers at zero the next Step
    // clears them.
    l->dislocationTimer = 0;
    l->boneHealTimer = 0;
    l->bleedAmount = 0;
    l->shrapnel = 0;
    l->infected = false;
    l->infectionAmount = 0;
    l->pain = 0;
  }
}

void Limb::AttachProsthetic(const ProstheticInfo& prosthetic, bool isLoad) {
  if (!RunSettingBool<"amputee">()) body_services::Achievement("TRANSHUMANIST");
  if (!isLoad) {
    // Must come before the values are applied: it reactivates lost limbs and sets their muscle to
    // 100, which from then on is the integrity of the prosthesis. A restored save keeps its stored
    // health instead.
    Reattach();
    body_services::PlaySound("prostheticapply", body_services::SoundFlat());
  }
  for (Limb* l : GetLowerLimbs()) l->ApplyProstheticValues(prosthetic);
  if (!body) return;
  bool allSteel = true;
  for (int root : {3, 6, 9, 12}) {
    const Limb* l = body->limb(root);
    // One root that is absent, bare or fitted with another item makes the result false for good.
    allSteel = allSteel && l && l->fitted() && l->prostheticInfo.itemId == "peo";
  }
  if (allSteel) body_services::Achievement("CERTAINTYOFSTEEL");
}

void Limb::ApplyProstheticValues(const ProstheticInfo& prosthetic) {
  prostheticInfo = prosthetic;
  Mat(kOverlayVis) = 1;
}
