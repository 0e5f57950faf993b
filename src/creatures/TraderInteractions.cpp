// What the player does with a trader through the trade panel: buying, handing
// over items for credit, haggling (or, at a dune trader, being bitten for
// credit), hugging, threatening, resting, asking it to move; and the trader's
// answers to the player's remarks, its greeting after a sleep and its anger
// at a broken lamp.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/BoughtItem.h"
#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "items/AmmoScript.h"
#include "items/Container.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

namespace {
using Pref = TraderScript::TraderItemPreference;
using UI = PlayerCamera::UISoundType;

float U(float a, float b) { return eng::Random::Range(a, b); }
Body* Player() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
void UISound(UI s) {
  if (PlayerCamera::main) PlayerCamera::main->PlayUISound(s, 1);
}
// Caps a credit counter at MAX_VALUE_GIVEN, so neither the spendable credit nor the running total
// can pass it.
int AddCredit(int counter, int amount) { return std::min(TraderScript::MAX_VALUE_GIVEN, counter + amount); }
}  // namespace

// Call this after a change to stock, credit or reputation, since prices depend on all of them;
// without a camera there is no panel and it does nothing.
void TraderScript::UpdateScreen() {
  if (!PlayerCamera::main) return;
  PlayerCamera::main->UpdateTradeTexts();
  PlayerCamera::main->RefreshTraderInventories();
}

// Sells one stock entry: checks the credit, then that the item can be built, and only then
// charges, removes the entry and spawns the item. Both refusals leave stock and credit as they
// were.
void TraderScript::TryPurchase(const TraderItem& wanted) {
  if (!alive()) return;
  // The row may be rebuilt while the click is pending: buy the entry it showed.
  auto it = std::find_if(items.begin(), items.end(), [&](const TraderItem& e) {
    // Entries are matched by content, so among identical ones the first is sold, which makes no
    // difference to the buyer.
    return e.id == wanted.id && e.preference == wanted.preference && e.value == wanted.value;
  });
  if (it == items.end()) return;
  // A copy, because the entry is erased below while its id and preference are still needed.
  const TraderItem item = *it;
  const int price = ItemPrice(item);
  Body* p = Player();
  if (valueGiven < price) {
    // totalValueGiven never falls on a purchase, while valueGiven is what remains to spend. At the
    // cap the player can't earn more credit, hence the separate line.
    Say(totalValueGiven == MAX_VALUE_GIVEN ? "traderbuyfailmaxvalue" : "traderbuyfail");
    UISound(UI::Deny);
    reputation -= 2;
    UpdateScreen();
    return;
  }
  // An item the catalogue cannot build stays in the stock, and the credit with the player.
  if (!eng::Templates::Exists(item.id)) {
    UISound(UI::Deny);
    UpdateScreen();
    return;
  }
  valueGiven -= price;
  if (price > 0) {
    // Only a paid purchase earns goodwill, and a WantsKeep item earns none even then.
    if (item.preference == Pref::Indifferent) reputation += 4;
    else if (item.preference == Pref::WantsTrade) reputation += 7;
  }
  // With a free item in hand ItemPrice gives 0 and the purchase uses up one freeAmount, without
  // the line, happiness or experience. A free dressing costs 0 too, but takes this first branch
  // when freeAmount is 0.
  if (freeAmount < 1) {
    Say("traderbuy");
    if (p) {
      p->happiness += 0.75f;
      p->skills.AddExp(2, 1);
    }
  } else {
    --freeAmount;
  }
  // The first completed purchase ends the free dressing offer, whatever was bought.
  freeDressing = false;
  items.erase(it);
  const eng::Vector3 at = transform().position();
  if (eng::GameObject* go = Utils::Create(item.id, at.x, at.y + 1, 0)) {
    // The mark makes GiveItem refuse the item later, so goods can't be returned for credit.
    go->AddComponent<BoughtItem>();
    // The upper bound is exclusive: a 30-round magazine comes with 15 to 29 rounds.
    if (auto* ammo = go->GetComponent<AmmoScript>(); ammo && ammo->itemType == AmmoScript::Magazine && ammo->maxRounds > 0)
      ammo->rounds = eng::Random::Range(ammo->maxRounds / 2, ammo->maxRounds);
    if (p)
      if (auto* bought = go->GetComponent<Item>()) p->AutoPickUpItem(bought);
  }
  UISound(UI::Click);
  UpdateScreen();
}

// Turns an item into credit and destroys it. Filled containers, worthless items and goods bought
// from a trader are turned away before any credit changes.
void TraderScript::GiveItem(Item* item) {
  if (!item || !alive()) return;
  if (Container* c = item->container(); c && c->GetHoldingWeight() > 0) {
    if (PlayerCamera::main) PlayerCamera::main->DoAlert(Locale::GetOther("alertsellcontainer"), false);
    return;
  }
  const ItemInfo* row = Item::TryGetItem(item->id);
  if (!row || row->GetValue(item) < 1 || item->GetComponent<BoughtItem>()) return;
  if (totalValueGiven == MAX_VALUE_GIVEN) {
    Say("tradergiveitemrefuse");
    return;
  }
  Say("tradergiveitem");
  // Only the room left under the cap is granted: with 10 left, an item worth 25 adds 10 to both
  // counters.
  const int granted = std::min(MAX_VALUE_GIVEN - totalValueGiven, row->GetValue(item));
  valueGiven = AddCredit(valueGiven, granted);
  totalValueGiven = AddCredit(totalValueGiven, granted);
  if (PlayerCamera::main) PlayerCamera::main->UpdateTradeTexts();
  // The player lets go of it before it goes.
  if (Body* p = Player(); p && p->HoldingItem(item)) p->DropItem(item);
  // The item must leave its container and the camera's drag slot before it is destroyed, or both
  // would keep pointing at a dead object.
  if (Container* parent = item->ParentContainer()) parent->UnloadItem(item);
  if (PlayerCamera::main && PlayerCamera::main->dragItem == item) PlayerCamera::main->dragItem = nullptr;
  eng::Engine::Destroy(item->gameObject());
}

// Character 2 trades a bite for credit; the others gamble reputation on each attempt. Neither
// branch changes stock.
void TraderScript::TryHaggle() {
  Body* p = Player();
  if (!alive() || !p) return;
  if (character == 2) {
    if (totalValueGiven >= MAX_VALUE_GIVEN) {
      if (talker) talker->Talk("...", nullptr, false, false);
    } else {
      Say("traderbite");
      std::vector<Limb*> whole;
      // Starts at index 3, so the first three limbs are never bitten, and dismembered ones are
      // left out. With no limb left the method ends without credit.
      for (size_t i = 3; i < p->limbs.size(); ++i)
        if (p->limbs[i] && !p->limbs[i]->dismembered) whole.push_back(p->limbs[i]);
      if (whole.empty()) return;
      Limb* l = whole[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(whole.size())))];
      l->muscleHealth -= U(25, 40);
      l->skinHealth -= U(12, 20);
      l->bleedAmount += U(6, 12);
      l->pain += U(37, 55);
      p->adrenaline += 40;
      p->DoGoreSound();
      const eng::Vector3 pp = p->transform().position();
      Sound::Play("eatFlesh", {pp.x, pp.y});
      // A prosthetic limb is worth 0.4 of the reward: a roll of 8 gives 3.2, rounded to 3 credit.
      // The wounds above are not reduced.
      const float k = l->prostheticInfo.hasProsthetic ? 0.4f : 1.0f;
      reputation += k * U(20, 28);
      const int credit = static_cast<int>(eng::RoundHalfEvenF(k * static_cast<float>(eng::Random::Range(6, 11))));
      valueGiven = AddCredit(valueGiven, credit);
      totalValueGiven = AddCredit(totalValueGiven, credit);
    }
  } else {
    haggleAmount += 1;
    // The swing shrinks with each attempt: at a haggleAmount of 5 it is at most 5 points either
    // way.
    const float r = U(-25, 25) / haggleAmount;
    reputation += r;
    // From a haggleAmount of 8 on, reputation still shifts a little but no experience is earned.
    if (haggleAmount < 8) {
      if (r > 0) {
        p->skills.AddExp(2, 2.5f);
        Say("traderhagglesuccess");
      } else {
        Say("traderhagglefail");
      }
    } else {
      Say("...");
    }
  }
  UpdateScreen();
  UISound(UI::MiniClick);
}

// A hug fails on low reputation or a dirty player. didHug is shared by both outcomes, so
// reputation and happiness change for one hug only; later ones just bring the line and sounds.
void TraderScript::TryHug() {
  Body* p = Player();
  if (!alive() || !p) return;
  // A player of charType 1 refuses to hug unless happiness is -50 or lower; the trader isn't
  // asked.
  if (p->charType == 1 && p->happiness > -50) {
    UISound(UI::Deny);
    return;
  }
  if (reputation < minHugReputation || p->dirtyness > 50) {
    Say("traderhugfail");
    if (!didHug) {
      reputation -= 8;
      p->happiness -= 2.5f;
      const eng::Vector3 from = torso ? torso->position() : transform().position();
      const eng::Vector3 pp = p->transform().position();
      eng::Vector2 away{pp.x - from.x, pp.y - from.y};
      // When both stand on the same spot there is no direction to normalize, so the shove goes
      // right.
      away = away.magnitude() > 1e-4f ? away.normalized() : eng::Vector2{1, 0};
      p->SetVelocity(away * 3);
      p->Ragdoll();
      Sound::Play("BSSwing1", {from.x, from.y});
      UpdateScreen();
      didHug = true;
    }
  } else {
    Say("traderhugsuccess");
    const eng::Vector3 at = transform().position();
    Sound::Play("combine", {at.x, at.y});
    // Character 2 accepts the hug without any gain and leaves didHug unset, so a later failed hug
    // still has its full cost.
    if (!didHug && character != 2) {
      reputation += 5;
      p->happiness += 2.5f;
      UpdateScreen();
      didHug = true;
    }
  }
  // A failed hug's loss of 8 can push reputation below the threshold, which starts a fight at
  // once.
  if (reputation < HostilityRepThreshold) hostility = 100;
  UISound(UI::MiniClick);
}

// Costs reputation and the player's mood first, then rolls for free items, a warning or a fight.
// With no modifiers and enough reputation the chances are 40, 30 and 30 percent.
void TraderScript::Threaten() {
  Body* p = Player();
  if (!alive() || !p) return;
  reputation *= 0.3f;
  p->happiness -= 5;
  p->traumaAmount += 5;
  float v = U(0, 1);
  const Item* held = p->GetItem(p->handSlot);
  const ItemInfo* row = held ? Item::TryGetItem(held->id) : nullptr;
  // A gun in hand closes a quarter of the gap to 1: a roll of 0.5 becomes 0.625.
  if (row && row->HasTag("gun")) v += (1 - v) * 0.25f;
  // Halving keeps character 2 at 0.5 or less, below the 0.6 needed. Only a charType 2 player can
  // still succeed, since 0.5 times 1.3 is 0.65.
  if (character == 2) v *= 0.5f;
  if (p->charType == 2) v *= 1.3f;
  // The reputation tested is the one already cut to 0.3 above. If it is too low, a winning roll
  // ends as a warning.
  if (v > 0.6f && reputation > HostilityRepThreshold) {
    Say("traderthreatensuccess");
    // Gives 2 or 3 free items, on top of those still unused.
    freeAmount += eng::Random::Range(2, 4);
    UpdateScreen();
  } else if (v > 0.3f) {
    Say("traderwarning");
    UpdateScreen();
  } else {
    hostility = 100;
  }
}

// Puts the player to sleep beside the trader. The menu call is a toggle, so it closes the panel
// only if it is open.
void TraderScript::DoRest() {
  Body* p = Player();
  if (!p || !p->canTakeNap()) return;
  p->sleeping = true;
  p->consciousness = 30;
  p->forcedSleepQuality = Body::SleepQuality::Good;
  if (PlayerCamera::main) PlayerCamera::main->ToggleTradeMenu();
}

// Asking costs reputation either way: 3 when refused below 70, 1 when granted. The return value
// tells the caller whether the trader moves.
bool TraderScript::AskToMove() {
  if (!alive()) return false;
  if (reputation < 70) {
    Say("tradermovefail");
    reputation -= 3;
    return false;
  }
  reputation -= 1;
  Say("tradermove");
  didMove = true;
  // Only the target is set, in the middle of MoveRange at the present height; FrameLife glides the
  // trader there.
  desiredPos = {(MoveRange.x + MoveRange.y) * 0.5f, transform().position().y};
  return true;
}

// Answers a remark only if the trader has met the player, is not hostile, has a reputation above
// 30 and stands within 15 units.
void TraderScript::PromptResponse(const std::string& type) {
  Body* p = Player();
  if (!p || !alive() || !startedConvo || hostile() || reputation <= 30) return;
  const eng::Vector3 me = transform().position(), pp = p->transform().position();
  if (eng::Vector2::Distance({me.x, me.y}, {pp.x, pp.y}) >= 15) return;
  // The remark's type names the text: "type" looks up "typeresponse" for this character. No lines
  // means no answer.
  const std::vector<std::string> lines = Locale::GetCharacter(type + "response", character);
  if (lines.empty()) return;
  std::string line = lines[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(lines.size())))];
  StartRoutine(DelayedLine(U(0.9f, 1.5f), std::move(line), false));
}

// The loss of 40 can bring reputation under the threshold from which FrameLife runs
// HandleHostility.
void TraderScript::LightBroken() {
  if (health() < kAliveHealth) return;
  standTarget = 1;
  reputation -= 40;
  Say("traderlightbreak");
  UpdateScreen();
}

// FrameLife calls this when it sees that the player has stopped sleeping. The wait is in real
// seconds, so the time scale doesn't stretch it.
void TraderScript::DoWakeUpGreet() {
  if (!alive() || !startedConvo || reputation <= 30) return;
  const std::vector<std::string> lines = Locale::GetCharacter("traderwakegreet", character);
  if (lines.empty()) return;
  StartRoutine(DelayedLine(1.8f, lines[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(lines.size())))], true));
}

// The line is taken by value because the routine outlives the caller's string. The talker is
// looked at only after the wait, when it may have changed.
eng::Routine TraderScript::DelayedLine(float delay, std::string line, bool realTime) {
  if (realTime) co_await eng::WaitRealSeconds(delay);
  else co_await eng::WaitSeconds(delay);
  if (talker) talker->Talk(line, nullptr, false, false);
}
