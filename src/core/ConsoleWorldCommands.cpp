// The console commands that change the player's body, the items around it and
// the layer (the cheat commands).
#include <algorithm>
#include <cmath>
#include <optional>

#include "creatures/HazardTemplates.h"
#include "body/Body.h"
#include "body/FieldTable.h"
#include "body/Limb.h"
#include "core/ConsoleCommandActions.h"
#include "core/ConsoleParsers.h"
#include "core/ConsoleScript.h"
#include "core/DuneMode.h"
#include "core/Utils.h"
#include "core/ZQPrefs.h"
#include "creatures/HazardTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "items/ItemLootPool.h"
#include "items/PlushScript.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "run/SaveSystem.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/ExplosionParams.h"
#include "world/LayerModifier.h"
#include "world/WorldGeneration.h"

using namespace console;

namespace console_actions {
namespace {

// Throws instead of returning null, so callers can use the reference directly. Once it has
// returned, PlayerCamera::main is known to be set as well, which MovePlayerTo relies on.
Body& Player() {
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!b) throw CommandError("The player's body has not been placed yet.");
  return *b;
}

// The same contract as Player: a command that needs a world stops here with a message for the
// console instead of testing the pointer itself.
WorldGeneration& World() {
  if (!WorldGeneration::world) throw CommandError("No world is loaded. Try starting a game?");
  return *WorldGeneration::world;
}

eng::Vector2 PlayerPos() {
  eng::Vector3 p = Player().transform().position();
  return {p.x, p.y};
}

// Needs a placed body first, so without one the player reads that message and not the one about
// the limb name.
Limb& LimbNamed(const std::string& name) {
  Limb* l = Player().LimbByName(name);
  if (!l) throw CommandError("\"" + name + "\" is not a valid limb!");
  return *l;
}

// Moves body and camera together. The body is put at z 0, while the camera keeps its own z and
// changes only x and y.
void MovePlayerTo(eng::Vector2 p) {
  Player().transform().SetPosition({p.x, p.y, 0});
  PlayerCamera::main->transform().SetPosition({p.x, p.y, PlayerCamera::main->transform().position().z});
}

// Creates an item near the player and lets the body take it.
void GiveItem(const std::string& id) {
  eng::Vector2 p = PlayerPos();
  eng::GameObject* go = Utils::Create(id, p.x, p.y);
  // An id that creates nothing is skipped silently, so one missing entry does not stop the rest of
  // a kit.
  if (!go) return;
  if (Item* item = go->GetComponent<Item>()) Player().AutoPickUpItem(item);
}

// An unknown or empty category gives nothing; the test comes first so that the random pick always
// has an entry to choose from.
void SpawnBodyItem(const std::string& category) {
  const auto* ids = ItemLootPool::Ids(category);
  if (!ids || ids->empty()) return;
  GiveItem(ItemLootPool::RandomFromPool(category).first);
}

}  // namespace

void Heal(const Args& a) {
  // Without an argument the flag is false.
  bool ignore = a.size() > 1 ? ParseBool(a[1]) : false;
  Player().Heal(ignore);
  Log("Healed the player.");
}

void Coagulate(const Args&) {
  Body& b = Player();
  // Limb slots can be null. Internal bleeding is held on the body and not on a limb, so it is
  // cleared separately below.
  for (Limb* l : b.limbs)
    if (l) l->bleedAmount = 0;
  b.internalBleeding = 0;
  Log("Stopped bleeding on player.");
}

// Refused in the plaza before the body is touched. Elsewhere it zeroes the brain health and does
// not call a death routine itself.
void Kill(const Args&) {
  if (ZQMultiplayerState::IsPlaza()) {
    Log(ZQStatusTranslator::IsKorean() ? "여기서는 플레이어를 죽일 수 없습니다." : "You cannot kill player here.");
    return;
  }
  Player().brainHealth = 0;
  Log("Killed the player.");
}

namespace {
// How far below the point the spawn looks for ground, in blocks.
constexpr int kSpawnGroundReach = 30;

// Where a prop that stands on the ground goes for a point: one unit above the top of the
// first solid cell at or below the point (the height the command has always assumed), with
// that cell as the one it stands on; nullopt when there is none within reach.
struct GroundSpot {
  eng::Vector2 at;
  eng::Vector2Int cell;
};
// Walks straight down from the point's own cell, at most 30 rows further. If the point is in row
// 10 and the first solid cell is in row 7, the loop stops at d = 3 and the spot is 1.5 above the
// position BlockToWorldPos gives for row 7: half a block to its top, plus one unit. The x of the
// point is kept and not snapped to the cell.
std::optional<GroundSpot> GroundBelow(eng::Vector2 pos) {
  const WorldGeneration* w = WorldGeneration::world;
  if (!w) return std::nullopt;
  const eng::Vector2Int start = w->WorldToBlockPos(pos);
  for (int d = 0; d <= kSpawnGroundReach; ++d) {
    const eng::Vector2Int cell{start.x, start.y - d};
    if (w->GetBlock(cell) == 0) continue;
    if (d == 0) return std::nullopt;  // the point itself lies in the ground
    const eng::Vector2 top = w->BlockToWorldPos(cell) + eng::Vector2{0, 0.5f};
    return GroundSpot{{pos.x, top.y + 1}, cell};
  }
  return std::nullopt;
}
}  // namespace

// Only the id is required: the position defaults to the cursor, the condition to 1 and the amount
// to 1. All arguments are parsed before the loop, so a malformed number creates nothing.
void Spawn(const Args& a) {
  const std::string& id = a[1];
  eng::Vector2 pos = a.size() > 2 ? ParsePosition(a[2]) : ParsePosition("cursor");
  float condition = a.size() > 3 ? ParseFloat(a[3]) : 1.0f;
  int amount = a.size() > 4 ? ParseInt(a[4]) : 1;
  for (int i = 0; i < amount; ++i) {
    eng::GameObject* go = Utils::Create(id, pos.x, pos.y);
    if (!go) throw CommandError("Could not find entity \"" + id + "\".");
    // A prop that needs ground stands on the ground below the point (it would break at once
    // in the air), or is not made, and the console says why.
    if (auto* be = go->GetComponent<BuildingEntity>(); be && be->requireGround && WorldGeneration::world) {
      // Whether a prop needs ground is known only from its component, so the object is created at
      // the point first and then moved or removed.
      const std::optional<GroundSpot> spot = GroundBelow(pos);
      if (!spot) {
        // Switched off before Destroy, so the refused prop is already inactive whenever the
        // removal takes effect.
        go->SetActive(false);
        eng::Engine::Destroy(go);
        throw CommandError("\"" + id + "\" needs ground to stand on, and there is none within " +
                           std::to_string(kSpawnGroundReach) + " blocks below " + FormatVector(pos) + ".");
      }
      go->transform().SetPosition({spot->at.x, spot->at.y, go->transform().position().z});
      // The cell is set before ListenToGround is called, so that call already finds the block the
      // prop stands on.
      be->blockPlacedOn = spot->cell;
      be->ListenToGround();
      // Makes the closing message name the place where a single prop ended up. With a larger
      // amount the message names the requested point, and each copy searches from that same point.
      if (i == 0 && amount == 1) pos = spot->at;
      // Skips the generic placement below, which would overwrite blockPlacedOn with the cell under
      // the requested point.
      continue;
    }
    if (Item* item = go->GetComponent<Item>()) {
      item->SetCondition(condition);
      Body* body = PlayerCamera::main->body;
      if (body) {
        eng::Vector3 bp = body->transform().position();
        float dx = bp.x - pos.x, dy = bp.y - pos.y;
        // The item goes to the body only when the point is less than 2 units away: offsets of 1
        // and 1.5 give about 1.8 and it is offered, while 2 and 1 give about 2.24 and it stays
        // where it was created.
        if (std::sqrt(dx * dx + dy * dy) < 2) body->AutoPickUpItem(item);
      }
    }
    // Reached by buildings that do not require ground. The cell one unit below the point is
    // recorded whether or not it is solid.
    if (auto* be = go->GetComponent<BuildingEntity>())
      if (WorldGeneration::world) be->blockPlacedOn = WorldGeneration::world->WorldToBlockPos({pos.x, pos.y - 1});
  }
  Log("Created \"" + id + "\" " + (amount >= 2 ? "(x" + std::to_string(amount) + ") " : "") + "at " +
      FormatVector(pos) + ".");
}

void SpawnCategory(const Args& a) {
  eng::Vector2 pos = ParsePosition(a[2]);
  std::vector<ItemLootPool::Entry> pool;
  if (!ItemLootPool::AllItemsFromPool(a[1], pool)) throw CommandError("Invalid item category \"" + a[1] + "\".");
  for (const auto& [id, row] : pool) {
    // Each item gets its own offset inside a circle of radius 3, so the items do not all start at
    // one spot.
    eng::Vector2 off = eng::Random::insideUnitCircle() * 3.0f;
    eng::GameObject* go = Utils::Create(id, pos.x + off.x, pos.y + off.y);
    // An entry that creates nothing is skipped, and the rest of the category still appears.
    if (!go) continue;
    // Without gravity the spawned items are not pulled down and stay spread around the point.
    if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetGravityScale(0);
  }
  Log("Spawned all items from category \"" + a[1] + "\" at " + FormatVector(pos) + ".");
}

void Teleport(const Args& a) {
  eng::Vector2 pos = a.size() > 1 ? ParsePosition(a[1]) : ParsePosition("cursor");
  MovePlayerTo(pos);
  Log("Teleported player to " + FormatVector(pos) + ".");
}

void SkipLayer(const Args& a) {
  WorldGeneration& w = World();
  const int index = a.size() > 1 ? ParseInt(a[1]) : w.biomeDepth + 1;
  // Checked before the world changes: a refused index leaves the layer as it was.
  if (index < 0 || index >= static_cast<int>(w.biomeTitles.size()))
    throw CommandError("Index was out of range. Must be non-negative and less than the size of the list.");
  // Set one below the target because regeneration moves on to the next layer: for index 3 the
  // depth becomes 2, and for index 0 it becomes -1. The message therefore takes its title from
  // index and not from biomeDepth.
  w.biomeDepth = index - 1;
  w.StartRoutine(w.RegenerateWorld(false));
  Log("Going to layer " + std::to_string(index) + " (" + w.biomeTitles[static_cast<size_t>(index)] + ").");
}

void SaveAndQuit(const Args&) {
  WorldGeneration& w = World();
  // Depth 8 can still be saved; 9 is the first that is refused.
  if (w.biomeDepth > 8) throw CommandError("Cannot save the game at WHERE WE MUST REACH and beyond!");
  // The stored index names the layer before, so continuing regenerates this one.
  // A failed save keeps the layer index and the running game: nothing is lost.
  const int depth = w.biomeDepth;
  // On layer 4 the save holds 3. The depth is lowered only around the save, and the handler below
  // puts it back if saving throws.
  w.biomeDepth = depth - 1;
  try {
    SaveSystem::SaveGame();
  } catch (const std::exception& e) {
    w.biomeDepth = depth;
    throw CommandError(std::string("The game could not be saved: ") + e.what());
  }
  // Reached only after a successful save. The lowered depth is not restored on this path, since
  // the run is being left.
  DeathScreen::LeaveRun();
  Log("Saved the game and quit to menu.");
}

void ResetSkills(const Args&) {
  Skills& s = Player().skills;
  s.STR = s.RES = s.INT = 0;
  s.expSTR = s.expRES = s.expINT = 0;
  // Called after the levels and the experience are zeroed, so the boundaries are refreshed from
  // the new values.
  s.UpdateExpBoundaries();
  Log("Reset all player skills.");
}

void TimeScale(const Args& a) {
  float v = ParseFloat(a[1]);
  eng::Time::SetTimeScale(v);
  Log("Set timescale to " + a[1] + ".");
}

void AddXp(const Args& a) {
  // A negative amount becomes 0, so this command cannot take experience away.
  float amount = std::max(0.0f, ParseFloat(a[2]));
  int stat;
  const char* name;
  if (a[1] == "str") stat = 0, name = "strength";
  else if (a[1] == "res") stat = 1, name = "resilience";
  else if (a[1] == "int") stat = 2, name = "intelligence";
  else throw CommandError("\"" + a[1] + "\" is not a valid skill type!");
  // The skill indices are 0 for strength, 1 for resilience and 2 for intelligence, the same ones
  // StarterKit passes.
  Player().skills.AddExp(stat, amount);
  // Only the message is rounded, with halves going to the even number: 2.5 is added in full and
  // shown as 2.
  Log("Gave the player " + eng::FormatNumber(eng::RoundHalfEven(double(amount)), "0") + " " + name + " experience.");
}

// The index is not checked here. An out_of_range thrown while applying it becomes a console error,
// and that exit is what keeps a bad index from reaching the list lookup in the message.
void ApplyLayerModifier(const Args& a) {
  const int index = ParseInt(a[1]);
  try {
    World().ApplySpecificModifier(index);
  } catch (const std::out_of_range& e) {
    throw CommandError(e.what());
  }
  Log(std::string("Applied layer modifier \"") +
      LayerModifier::availableModifiers()[static_cast<size_t>(index)]->ClassName() + "\".");
}

// With a name it deletes that one preference; without arguments it deletes them all. Both branches
// save at once, so the deletion does not wait for a later save.
void NukePlayerPrefs(const Args& a) {
  if (a.size() > 1) {
    ZQPrefs::DeleteKey(a[1]);
    ZQPrefs::Save();
    Log("Deleted the stored preference \"" + a[1] + "\".");
  } else {
    ZQPrefs::DeleteAll();
    ZQPrefs::Save();
    Log("Deleted all stored preferences.");
  }
}

// The message shows the text that fields::Set returns, not the text the player typed.
void SetBodyField(const Args& a) {
  std::string v = fields::Set(Player(), a[1], a[2]);
  Log("Set player body field \"" + a[1] + "\" to \"" + v + "\".");
}

void SetLimbField(const Args& a) {
  // The limb is looked up before the field, so with both names wrong the error is about the limb.
  Limb& l = LimbNamed(a[1]);
  std::string v = fields::Set(l, a[2], a[3]);
  Log("Set \"" + l.fullName + "\" field \"" + a[2] + "\" to \"" + v + "\".");
}

void Amputate(const Args& a) {
  Limb& l = LimbNamed(a[1]);
  // The head, the abdomen and any limb marked vital are refused before the state is looked at, so
  // Dismember runs only on an attached extremity.
  if (l.isHead || l.isAbdomen || l.isVital)
    throw CommandError("\"" + a[1] + "\" is not an extremity and cannot be amputated!");
  if (l.dismembered) throw CommandError(a[1] + " is already dismembered!");
  l.Dismember();
  Log("Dismembered \"" + l.fullName + "\".");
}

void Reattach(const Args& a) {
  Limb& l = LimbNamed(a[1]);
  // The mirror of the test in Amputate: only a limb that is off can be put back.
  if (!l.dismembered) throw CommandError(a[1] + " is not dismembered!");
  l.Reattach();
  Log("Reattached \"" + l.fullName + "\".");
}

void Unchipped(const Args& a) {
  bool on = ParseBool(a[1]);
  World().SetUnchipped(on);
  Log(std::string("Set unchipped to ") + (on ? "True" : "False") + ".");
}

// Checks the held item, its container component, the number and the liquid id before anything is
// poured, so a refused line leaves the container unchanged.
void AddLiquid(const Args& a) {
  Item* item = Player().GetItem(0);
  if (!item) throw CommandError("Not holding an item in the main hand!");
  auto* wat = item->GetComponent<WaterContainerItem>();
  if (!wat) throw CommandError("\"" + item->fullName() + "\" is not a liquid container!");
  float amount = ParseFloat(a[2]);
  if (!Liquids::LiquidExists(a[1])) throw CommandError("\"" + a[1] + "\" is not a valid liquid id!");
  wat->AddLiquid(a[1], amount);
  // The first figure is the amount asked for. The total in brackets is read after the pour, so it
  // shows what the container then holds.
  Log("Added " + ShortNumber(amount) + "mL of " + a[1] + " to " + item->fullName() + " (" +
      ShortNumber(wat->CurrentTotal()) + "mL/" + ShortNumber(wat->Capacity()) + "mL).");
}

void Locate(const Args& a) {
  int index = a.size() > 2 ? ParseInt(a[2]) : 0;
  std::vector<eng::GameObject*> found;
  // Matches any part of the name, case included, and gathers every hit first, because the message
  // gives the total and the index picks among them.
  eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
    if (g->name().find(a[1]) != std::string::npos) found.push_back(g);
  });
  if (found.empty()) {
    Log("Couldn't find any objects named \"" + a[1] + "\"");
    return;
  }
  if (index < 0) throw CommandError("Index was out of range. Must be non-negative and less than the size of the list.");
  // An index past the end falls back to the last hit: with 3 objects found, 10 becomes 2. Negative
  // ones have already been refused.
  int used = std::min(index, int(found.size()) - 1);
  eng::GameObject* target = found[size_t(used)];
  eng::Vector3 p = target->transform().position();
  // The body is put 3 units above the object, while the camera is centred on the object itself.
  Player().transform().SetPosition({p.x, p.y + 3, 0});
  PlayerCamera::main->transform().SetPosition({p.x, p.y, PlayerCamera::main->transform().position().z});
  // The noclip position is moved too, so that state does not keep pointing at the place the player
  // left.
  Console().noClipPos = {p.x, p.y};
  Log("Found " + std::to_string(found.size()) + " object" + (found.size() >= 2 ? "s" : "") + " named \"" + a[1] +
      "\". Teleported to \"" + target->name() + "\", index " + std::to_string(used) + ".");
}

// The row order is a contract with Explode, which reads its arguments by position: the first row
// describes a[1] and the last a[14]. Moving a row here means moving its target there.
std::vector<Command::ArgDescription> ExplodeArguments() {
  return {{"position", "Where to make the explosion"},
          {"range muscledmg", "Limb muscle damage range (0-60)"},
          {"range skindmg", "Limb skin damage range (0-75)"},
          {"float skinchance", "Chance to do skin damage (0.2)"},
          {"float breakchance", "Chance to fracture (0.06)"},
          {"float dislchance", "Chance to dislocate (0.135)"},
          {"float disfchance", "Chance to disfigure (0.34)"},
          {"float bleedchance", "Chance to bleed (0.15)"},
          {"range bleed", "Bleeding range (4-30)"},
          {"float structuredmg", "Damage to deal to structures (500)"},
          {"float range", "Explosion range (12)"},
          {"float velocity", "How hard to send things flying away (60)"},
          {"float shrapnelchance", "Chance to inflict shrapnel (0.5)"},
          {"string sound", "Sound to play (explosion)"}};
}

void Explode(const Args& a) {
  // Arguments left out keep the defaults of ExplosionParams, so a position alone is enough.
  ExplosionParams p;
  p.position = ParsePosition(a[1]);
  // The optional arguments, in the order of the argument table.
  RangeF* ranges[] = {&p.muscleDamage, &p.skinDamage};
  float* floats[] = {&p.skinDamageChance, &p.boneBreakChance, &p.dislocationChance, &p.disfigureChance,
                     &p.bleedChance};
  float* after[] = {&p.structuralDamage, &p.range, &p.velocity, &p.shrapnelChance};
  // Each table starts at a fixed argument: ranges at 2, floats at 4, after at 10. So a[5] lands in
  // floats[1], the fracture chance, and a[12] in after[2], the velocity. To set a late value, the
  // ones before it must be given too; words past a[14] are ignored.
  for (size_t i = 2; i < a.size() && i <= 14; ++i) {
    if (i <= 3) *ranges[i - 2] = ParseRangeF(a[i]);
    else if (i <= 8) *floats[i - 4] = ParseFloat(a[i]);
    else if (i == 9) p.bleedAmount = ParseRangeF(a[i]);
    else if (i <= 13) *after[i - 10] = ParseFloat(a[i]);
    else p.sound = a[i];
  }
  // Called only for its exception: CreateExplosion is static, and this stops the command when no
  // world is loaded.
  World();
  WorldGeneration::CreateExplosion(p);
  Log("Created explosion at " + FormatVector(p.position) + ".");
}

void FloodFill(const Args& a) {
  // Only the low byte is kept, so the value fits the uint8_t handed to StartFill: 257 is treated
  // as 1.
  int kind = ParseInt(a[2]) & 0xFF;
  if (!FluidManager::main || kind >= liquid::kKinds) throw CommandError(a[2] + " is not a valid liquid type!");
  eng::Vector2 pos = ParsePosition(a[1]);
  eng::Vector2Int cell = World().WorldToBlockPos(pos);
  FluidManager::main->StartFill(cell, uint8_t(kind), 2048);
  Log("Floodfilled " + a[2] + " at " + FormatVector(pos) + ".");
}

void SpawnCharacter(const Args& a) {
  // Both arguments are parsed before the character is made, so a bad position or number leaves
  // nothing behind.
  eng::Vector2 pos = ParsePosition(a[2]);
  int chr = ParseInt(a[1]);
  eng::GameObject* go = PlayerCamera::main->SpawnCharacter(chr);
  if (!go) throw CommandError("Could not create character " + a[1] + ".");
  go->transform().SetPosition({pos.x, pos.y, 0});
  Log("Created \"" + go->name() + "\" at " + FormatVector(pos) + ".");
}

// Hands out the fixed list first, in its written order, then experience for the depth reached,
// then random picks from the loot categories.
void StarterKit(const Args&) {
  static const char* kKit[] = {"primitivediggingtool", "flashlight", "duffelbag", "trashbag", "medkit",
                               "legpouch", "bikehelmet", "materialpouch", "bandage", "sterilizedbandage",
                               "morphine", "manualdefibrillator", "lrd", "tourniquet", "tweezers",
                               "disinfectant", "limbwraps", "smallbattery", "mediumbattery"};
  for (const char* id : kKit) GiveItem(id);
  int layer = WorldGeneration::world ? WorldGeneration::world->biomeDepth : 0;
  Skills& s = Player().skills;
  // The experience grows with the layer: on layer 3 it is 420 strength, 450 resilience and 330
  // intelligence. Layer 0, or no world, adds none.
  if (layer > 0) {
    s.AddExp(0, float(layer * 140));
    s.AddExp(1, float(layer * 150));
    s.AddExp(2, float(layer * 110));
  }
  for (int i = 0; i < 3; ++i) SpawnBodyItem("drug");
  for (int i = 0; i < 2; ++i) SpawnBodyItem("food");
  for (int i = 0; i < 2; ++i) SpawnBodyItem("water");
  SpawnBodyItem("tool");
  SpawnBodyItem("utility");
}

void NoClip(const Args&) {
  ConsoleScript& c = Console();
  // Fetched before the toggle, so a missing body raises its error while the state is still
  // unchanged.
  Body& b = Player();
  c.noClip = !c.noClip;
  // Taken afresh on each toggle, so noclip starts from where the player is now and not from an
  // earlier position.
  c.noClipPos = PlayerPos();
  // The flag has already been flipped here: turning noclip on stops the physics simulation of the
  // body, and turning it off resumes it.
  if (b.rb) b.rb->SetSimulated(!c.noClip);
  Log(std::string(c.noClip ? "Enabled" : "Disabled") + " noclip.");
}

void FullBright(const Args&) {
  ConsoleScript& c = Console();
  // The message is chosen before the flag flips, so it tests the old state.
  Log(c.fullBright ? "Disabled fullbright." : "Enabled fullbright.");
  c.fullBright = !c.fullBright;
}

void Plushies(const Args&) {
  const int n = PlushScript::VariantCount();
  const eng::Vector2 p = PlayerPos();
  for (int i = 0; i < n; ++i) {
    // Sets a row 3.5 units apart, starting 1.75 * n to the left of the player: for 4 variants the
    // offsets are -7, -3.5, 0 and 3.5.
    eng::GameObject* go = Utils::Create("plushie", p.x + 3.5f * i - 1.75f * n, p.y);
    // The loop counter becomes the variant, which makes each plushie a different one. A failed
    // creation leaves a gap in the row.
    if (auto* plush = go ? go->GetComponent<PlushScript>() : nullptr) plush->index = i;
  }
  Log("Instantiated " + std::to_string(n) + " different plushies at player.");
}

void DuneModeCmd(const Args&) {
  // While a DuneMode is registered, another call only reports it and adds no second object.
  if (DuneMode::dune) {
    Log("The dunepocalypse is already ongoing.");
    return;
  }
  eng::GameObject* go = eng::GameObject::Create("Dune");
  go->AddComponent<DuneMode>();
  Log("The dunepocalypse has begun. This is irreversible until the program is restarted.");
}

std::vector<std::string> BodyFieldNames() { return fields::Names<Body>(); }
std::vector<std::string> LimbFieldNames() { return fields::Names<Limb>(); }

// Built from the pool on each call, in pool order, so the list follows the pool's current
// contents.
std::vector<std::string> LootCategories() {
  std::vector<std::string> out;
  for (const auto& c : ItemLootPool::pool) out.push_back(c.name);
  return out;
}

// Items come first, then buildings, then hazards. Items and hazards are listed only if a template
// of that name exists, because their lists are kept apart from the templates; the buildings come
// from the template list itself and need no such test.
std::vector<std::string> SpawnableIds() {
  std::vector<std::string> out;
  for (auto& [id, info] : Item::GlobalItems)
    if (eng::Templates::Exists(id)) out.push_back(id);
  for (const std::string& path : eng::Templates::List("Buildings")) out.push_back(path);
  for (const std::string& path : HazardTemplates::Names())
    if (eng::Templates::Exists(path)) out.push_back(path);
  return out;
}

}  // namespace console_actions
