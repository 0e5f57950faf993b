/*
 * Runs the dragging of patches onto a prosthesis. Start converts the item's condition into a
 * number of patches and the limb's health into holes, then spawns both; Update carries the grabbed
 * patch, notes the hole it is over, and applies the repair when the hand lets go. The holes and
 * patches vectors hold only what can still be used, so Fix and the release code must take used
 * entries out. A limb that starts out broken follows another path: its holes are disabled and
 * patches count along the break.
 */
#include "minigames/ProsthesisRepairMinigame.h"

#include <algorithm>
#include <cmath>

#include "body/Limb.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
void UiSound(const char* clip, float pitch) { Sound::Play(clip, {0, 0}, true, false, nullptr, 1, pitch, false, true); }
eng::Vector2 Pos2(const eng::Transform& t) {
  eng::Vector3 p = t.position();
  return {p.x, p.y};
}
}  // namespace

ProsthesisRepairMinigame::ProsthesisRepairMinigame(Limb* l, int fillCount)
    : limb(l), patchesLeft(fillCount), maxPatches(fillCount) {
  if (limb && limb->prostheticInfo.maxHoles > 0) maxHoles = limb->prostheticInfo.maxHoles;
}

void ProsthesisRepairMinigame::Start() {
  MinigameBase& g = game();
  eng::GameObject* screen = g.CreateScreen(kScreen);
  if (screen) {
    // The lookups go by child index: the plate is child 0 of the screen and holds the break
    // overlay (0) and the mask (1); the pile is child 1 of the screen.
    prosthesis = minigame_screens::Child<eng::ui::Image>(screen, 0);
    eng::GameObject* picture = minigame_screens::ChildObject(screen, 0);
    brokeOverlay = minigame_screens::Child<eng::ui::Image>(picture, 0);
    mask = minigame_screens::Child<eng::ui::RectTransform>(picture, 1);
    // The plate in the prosthesis's own colour (wood, steel, titanium).
    if (prosthesis && limb && limb->fitted()) {
      const auto& p = limb->prostheticInfo;
      prosthesis->color = {std::clamp(p.r * 1.6f, 0.0f, 1.0f), std::clamp(p.g * 1.6f, 0.0f, 1.0f),
                           std::clamp(p.b * 1.6f, 0.0f, 1.0f), 1};
    }
  }
  Item* item = g.item();
  // Rounded down, so a part of a patch is worth nothing: condition 0.5 of 5 patches gives 2. A
  // missing item gives 0, which ends the minigame just below.
  patchesLeft = int(std::floor((item ? item->condition : 0) * float(patchesLeft)));
  if (patchesLeft <= 0 || !screen || !limb) {
    g.EndMinigame();
    return;
  }
  // Rounding the healthy share down makes a partly lost share a whole hole. With 15 holes and
  // muscle health 70, 15 - floor(10.5) = 5 holes appear.
  holesPresent = maxHoles - int(std::floor(Clamp01(limb->muscleHealth / 100) * float(maxHoles)));
  for (int i = 0; i < holesPresent && mask; ++i) {
    eng::GameObject* go = Utils::Create(kHole, &mask->transform());
    if (!go) break;
    go->SetActive(true);
    auto* rt = go->GetComponent<eng::ui::RectTransform>();
    rt->SetAnchoredPosition({eng::Random::Range(-300.0f, 300.0f), eng::Random::Range(-370.0f, 370.0f)});
    // Random mirroring on both axes gives four looks to the one hole template.
    rt->transform().SetLocalScale(
        {eng::Random::value() < 0.5f ? -1.0f : 1.0f, eng::Random::value() < 0.5f ? -1.0f : 1.0f, 1});
    holes.push_back(rt);
  }
  eng::Vector2 pile{};
  if (auto* p = minigame_screens::Child<eng::ui::RectTransform>(screen, 1)) pile = p->anchoredPosition();
  for (int i = 0; i < patchesLeft; ++i) {
    eng::GameObject* go = Utils::Create(kPatch, &screen->transform());
    if (!go) break;
    go->SetActive(true);
    auto* rt = go->GetComponent<eng::ui::RectTransform>();
    rt->SetAnchoredPosition(pile + eng::Vector2{eng::Random::Range(-50.0f, 50.0f), eng::Random::Range(-50.0f, 50.0f)});
    patches.push_back(rt);
  }
  if (limb->broken) {
    // The break is mended first: no hole can be filled meanwhile.
    for (auto* h : holes)
      if (auto* img = h->gameObject()->GetComponent<eng::ui::Image>()) img->color = {0.8f, 0.8f, 0.8f, 0.3f};
    // The greyed holes stay on screen, but with the list empty closeHole can never be set, so a
    // released patch can only count for the break. startedBroken lets Update end the minigame once
    // the break is mended, without going on to the holes.
    holes.clear();
    startedBroken = true;
  }
}

void ProsthesisRepairMinigame::PhysicsUpdate(float dt) {
  MinigameBase& g = game();
  g.handVelocity = g.handVelocity * 0.9f;
  // The hand covers a share of its distance to the mouse in each step, 20% at dt = 0.02. The clamp
  // stops it from overshooting when dt exceeds 0.1.
  g.handPos += (g.GetMousePos() - g.handPos) * Clamp01(10 * dt);
}

bool ProsthesisRepairMinigame::GrabbedInPos() const {
  if (!grabbed || !limb) return false;
  const eng::Vector2 p = grabbed->anchoredPosition();
  // The left limit follows boneHealTimer: -170 at 100, 115 at 50 and 400 at 0. The strip that
  // accepts patches thus shrinks towards its right end as the break heals.
  return p.y > -50 && p.y < 50 && p.x < 470 && p.x > 400 - 570 * Clamp01(limb->boneHealTimer / 100);
}

void ProsthesisRepairMinigame::Fix(eng::ui::RectTransform* patch) {
  if (auto* img = patch->gameObject()->GetComponent<eng::ui::Image>()) {
    img->raycastTarget = false;
    img->color = {0.5f, 0.5f, 0.5f, 1};
  }
  // Off the list and no longer a raycast target, the patch cannot be grabbed a second time.
  patches.erase(std::remove(patches.begin(), patches.end(), patch), patches.end());
  if (mask) patch->transform().SetParent(&mask->transform(), true);
}

void ProsthesisRepairMinigame::Wear() {
  Item* item = game().item();
  if (!item) return;
  // Each use costs slightly less than its full share, so the count in Start does not lose a patch
  // to rounding. With 5 patches one use leaves 0.8015, and 0.8015 * 5 still rounds down to 4. The
  // small remainder after the last use is cleared below 0.01.
  item->condition -= 1.0f / float(std::max(maxPatches, 1)) - 0.0015f;
  if (item->condition < 0.01f) item->condition = 0;
}

void ProsthesisRepairMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  if (!limb) return;
  // The limit is just under 100 because the added shares, such as 100 / 15, need not sum to
  // exactly 100.
  if (limb->muscleHealth >= 99.9f || limb->dismembered || (startedBroken && !limb->broken)) {
    g.EndMinigame();
    return;
  }
  if (g.handStartedClicking)
    for (const auto& hit : uiCasts) {
      auto* rt = hit.gameObject ? hit.gameObject->GetComponent<eng::ui::RectTransform>() : nullptr;
      if (rt && std::find(patches.begin(), patches.end(), rt) != patches.end()) {
        grabbed = rt;
        // Remembers where the patch was gripped, so it does not jump to the hand's centre.
        heldOffset = rt->anchoredPosition() - g.handPos;
        break;
      }
    }
  if (grabbed) {
    grabbed->SetAnchoredPosition(g.handPos + heldOffset);
    eng::ui::RectTransform* taken = nullptr;
    for (auto* h : holes)
      if (eng::Vector2::Distance(Pos2(h->transform()), Pos2(grabbed->transform())) < 20) taken = h;  // the later wins
    if (taken) {
      // Snaps the patch onto the hole. The next update places it by the hand again, so moving 20
      // units or more away frees it.
      grabbed->transform().SetPosition(taken->transform().position());
      // closeHole still holds the previous update's result here, so the click sounds on arrival
      // and does not repeat while the patch rests there.
      if (!closeHole) UiSound("prosthesisclick", 1);
    }
    closeHole = taken;
    if (limb->broken) {
      const bool inside = GrabbedInPos();
      if (inside && !lastInsideBroken) UiSound("prosthesisclick", 1);
      lastInsideBroken = inside;
    }
  }
  if (g.handStoppedClicking && grabbed) {
    if (closeHole) {
      Fix(grabbed);
      holes.erase(std::remove(holes.begin(), holes.end(), closeHole), holes.end());
      UiSound("prosthesisrepair", patchPitch + 0.7f);
      limb->muscleHealth += 100.0f / float(maxHoles);
      Wear();
      closeHole = nullptr;
      patchPitch += 0.05f;
      --patchesLeft;
    } else if (limb->broken && GrabbedInPos()) {
      Fix(grabbed);
      UiSound("prosthesisrepair", 0.7f + 0.7f * (100 - limb->boneHealTimer) / 100);
      limb->boneHealTimer -= 100.0f / float(maxHoles);
      // With 15 holes a patch takes 6.67 off the timer: from 10 it falls to 3.33, which is under 5
      // and mends the bone at once.
      if (limb->boneHealTimer < 5) limb->MendBone();
      Wear();
      --patchesLeft;
    }
    grabbed = nullptr;
    lastInsideBroken = false;
    if (patchesLeft <= 0) {
      // Clears whatever condition the rounding has left, so an item with no patches remaining ends
      // at exactly 0.
      if (Item* item = g.item()) item->condition = 0;
      g.EndMinigame();
      return;
    }
  }
  if (brokeOverlay) brokeOverlay->SetFillAmount(limb->broken ? limb->boneHealTimer / 100 : 0);
}
