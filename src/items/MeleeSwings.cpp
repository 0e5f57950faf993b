/*
 * A constant table gives each tool its swing figures, and RegisterAll binds one use action per
 * row. On use, the action builds an AttackInfo with Record and passes it to Body::Attack, and wear
 * is charged only when that returns true. What a row does not hold, such as animation, sounds and
 * volume, is chosen in Record from the powered flag and, for a few tools, the id.
 */
#include "items/MeleeSwings.h"

#include <cstring>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "items/ItemActions.h"

namespace {
using R = MeleeSwings::Row;
// id, damage, knockBack, distance, structuralDamage, cooldown, stamina, rotate, cooldown mult, cost, powered
constexpr R kRows[] = {
    {"primitivediggingtool", 50, 270, 5.2f, 75, 0.4f, 1.65f, 15.5f, 0.75f, 1.0f / 600, false},
    {"makeshiftdiggingtool", 32, 270, 5.2f, 65, 0.4f, 1.65f, 15.5f, 0.82f, 1.0f / 400, false},
    {"shovel", 27, 100, 5.7f, 45, 0.26f, 1, 11.5f, 0.8f, 1.0f / 550, false},
    {"woodshovel", 20, 80, 5.7f, 40, 0.25f, 0.75f, 10, 0.75f, 1.0f / 300, false},
    {"pitchfork", 50, 150, 5.88f, 40, 0.35f, 0.87f, 13.5f, 0.7f, 1.0f / 380, false},
    {"woodpitchfork", 43, 150, 5.88f, 35, 0.32f, 0.8f, 13.5f, 0.8f, 1.0f / 220, false},
    {"pickaxe", 60, 300, 5.2f, 110, 0.55f, 1.75f, 19, 0.65f, 1.0f / 550, false},
    {"titaniumpickaxe", 70, 300, 5.2f, 140, 0.48f, 1.7f, 19, 0.65f, 1.0f / 3000, false},
    {"sledgehammer", 60, 700, 5.9f, 90, 0.66f, 3, 45, 0.72f, 1.0f / 800, false},
    {"wrench", 15, 70, 4.75f, 25, 0.2f, 1, 10, 1, 1.0f / 800, false},
    {"makeshiftwrench", 14, 70, 5, 20, 0.2f, 1, 10, 1, 1.0f / 300, false},
    {"woodpickaxe", 55, 280, 5.2f, 105, 0.49f, 1.5f, 17.5f, 0.75f, 1.0f / 140, false},
    {"wooddiggingtool", 38, 220, 5.2f, 49, 0.33f, 1, 15.5f, 0.8f, 1.0f / 300, false},
    {"machete", 50, 270, 5.75f, 38, 0.35f, 0.75f, 15.5f, 0.66f, 1.0f / 380, false},
    {"titaniummachete", 80, 300, 5.75f, 50, 0.32f, 0.7f, 15.5f, 0.55f, 1.0f / 3000, false},
    {"crudecleaver", 25, 270, 5, 20, 0.35f, 0.5f, 10.5f, 0.66f, 1.0f / 250, false},
    {"sickle", 40, 270, 5.2f, 35, 0.3f, 0.7f, 14.5f, 0.75f, 1.0f / 380, false},
    {"woodsickle", 38, 270, 5.2f, 32, 0.3f, 0.7f, 14.5f, 0.75f, 1.0f / 200, false},
    {"rake", 30, 250, 5.2f, 35, 0.35f, 0.88f, 14.5f, 0.8f, 1.0f / 420, false},
    {"claws", 35, 170, 5, 24, 0.15f, 0.5f, 9.5f, 0.9f, 1.0f / 700, false},
    {"trowel", 16, 185, 5, 32, 0.25f, 0.6f, 12, 0.88f, 1.0f / 400, false},
    {"titaniummultitool", 20, 185, 5, 25, 0.25f, 0.6f, 12, 0.88f, 1.0f / 2000, false},
    {"woodtrowel", 15, 185, 5, 28, 0.24f, 0.5f, 12, 0.88f, 1.0f / 260, false},
    {"flimsyknife", 16, 50, 5, 16, 0.2f, 0.4f, 4, 0.75f, 1.0f / 100, false},
    {"minilaserdrill", 15, 0, 5.5f, 25.1f, 0.16f, 0, 3, 0.5f, 1.0f / 700, true},
    {"plasmacutter", 10, 0, 5.5f, 10, 0.1f, 0, 2, 0.5f, 1.0f / 1000, true},
    {"heavydrill", 50, 180, 4, 60, 0.16f, 0, 12, 0.4f, 1.0f / 420, true},
};
}  // namespace

// Compares the ids one by one; an id without a row gives nullptr, which callers have to test
// before using Record.
const MeleeSwings::Row* MeleeSwings::Find(const std::string& id) {
  for (const Row& r : kRows)
    if (id == r.id) return &r;
  return nullptr;
}

// Fields not set here keep the defaults of AttackInfo. This matters for hand tools, which leave
// physicalSwing and doAttackAnim alone, and for the heavy drill, which leaves attackAnim and
// swingSounds alone.
AttackInfo MeleeSwings::Record(const Row& row) {
  AttackInfo a;
  a.attackCooldownMult = row.attackCooldownMult;
  a.distance = row.distance;
  a.damage = row.damage;
  a.knockBack = row.knockBack;
  a.structuralDamage = row.structuralDamage;
  a.cooldown = row.cooldown;
  a.staminaUse = row.staminaUse;
  a.piercing = false;
  a.rotateAmount = row.rotateAmount;
  if (row.powered) {
    a.physicalSwing = false;
    a.doAttackAnim = false;
    // The two cutting beams hiss and glow; the heavy drill makes no swing of its own.
    const bool beam = std::strcmp(row.id, "heavydrill") != 0;
    // A new powered row counts as a beam unless its id is excluded above. The mini laser drill,
    // for example, gets LaserAnim and the laser sound but no extra damage to metal, which is kept
    // for the plasma cutter.
    if (beam) {
      a.attackAnim = "LaserAnim";
      a.swingSounds = {"laser"};
    }
    a.volume = 0.8f;
    a.metalMoreDamage = std::strcmp(row.id, "plasmacutter") == 0;
  } else {
    a.attackAnim = std::strcmp(row.id, "claws") == 0 ? "ClawAnim" : "SwingAnim";
    a.swingSounds = {"BSSwing1", "BSSwing2", "BSSwing3", "BSSwing4"};
    a.volume = 0.5f;
  }
  return a;
}

void MeleeSwings::RegisterAll() {
  for (const Row& r : kRows) {
    // The action keeps a pointer into the static table, so it stays valid after this function
    // returns.
    const Row* row = &r;
    ItemActions::RegisterUse(r.id, [row](Body* body, Item* item) {
      if (!body || !item) return;
      if (row->powered && !(item->condition > 0)) return;  // an empty battery: no swing until recharged
      // The record is built afresh for every swing, so changes made to it during one attack cannot
      // reach the next.
      AttackInfo atk = Record(*row);
      if (!body->Attack(atk, 0)) return;
      if (!row->powered) {
        // The cost is a share of the condition: the shovel's 1/550 wears a full condition of 1
        // down in about 550 successful attacks. Hand tools have no condition test in this action.
        item->condition -= row->costPerHit;
      } else if (auto* battery = item->GetComponent<BatteryItem>()) {
        // A powered tool without a BatteryItem swings at no cost.
        battery->DrainCharge(row->costPerHit);
      }
    });
  }
}
