// Loading a saved run into a freshly started game scene. The file is read and
// checked whole first (SaveReader); only a file that passes is applied, piece
// by piece, each problem told to the player as an alert.
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "additions/SteamManager.h"
#include "body/Limb.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "items/Container.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/SaveFields.h"
#include "run/SaveReader.h"
#include "run/SaveSystem.h"
#include "run/Saveable.h"
#include "substances/Recipes.h"
#include "world/WorldGeneration.h"

namespace {

// Goes after an exception's or reader's text, so it brings its own line break.
constexpr const char* kContinue = "\nLoading will continue. Make a bug report?";
// Checked before the pairs are turned into settings, because TupleListToDic compares each name
// with those already read. At 256 pairs that is at most 32,640 comparisons.
constexpr size_t kMaxRunPairs = 256;
// Upper bound for both the loot and the trap multiplier; 1000 itself is still accepted.
constexpr float kMaxRarity = 1000;

// Used when the reader refuses the file for a reason other than its item records; for those
// TryLoadGame builds a different message.
std::string Unparsable(const std::string& path, const std::string& why) {
  return "A save file exists at \"" + path + "\", but it could not be parsed. The save is invalid or corrupted.\n" +
         why + "\nThe file has been kept as \"" + path + SaveSystem::kCorruptSuffix + "\"; start a new run.";
}

// Moves an unreadable save aside (earlier copies kept, numbered) so that the
// menu offers a new run and the file is kept for a bug report.
void SetAside(const std::string& path) {
  // A failure here only reaches the log. The caller goes on to its own alert and the new run
  // either way.
  if (!eng::Files::SetAside(path)) eng::Log::Warning("[Save] could not set the unreadable save aside");
}

// Names an object in alerts, for example "torso (Limb)". A null component or one without a game
// object gives "? (Limb)", so building an alert cannot itself fail on a missing object.
std::string ObjectText(const eng::Component* c, const char* cls) {
  return (c && c->gameObject() ? c->gameObject()->name() : std::string("?")) + " (" + cls + ")";
}

// Members that are absent read as their kind's default, as the record's own
// defaults; a member of the wrong kind is an error of its step.
template <class V> V Member(const eng::json& root, const char* name, V fallback) {
  // The key must be known to exist before the const record is indexed, so contains() comes first.
  // An explicit null counts as absent.
  if (!root.contains(name) || root[name].is_null()) return fallback;
  // The value is read into a fresh local, so a failed conversion leaves nothing half-written; the
  // exception ends the calling step.
  V v{};
  std::string err;
  if (!savefields::FromJson(root[name], v, &err)) throw std::runtime_error(std::string("\"") + name + "\": " + err);
  return v;
}

// A number member read only within [lo, hi].
template <class V> V Ranged(const eng::json& root, const char* name, V fallback, V lo, V hi) {
  // The fallback passes through the same check, so it has to lie within [lo, hi] as well.
  const V v = Member(root, name, fallback);
  // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(v >= lo && v <= hi)) throw std::runtime_error(std::string("\"") + name + "\" lies outside its range.");
  return v;
}

// The file drives the loop: a body field the file does not mention keeps the value the new scene
// gave it. A bad field costs an alert and the loop moves on to the next one.
void ApplyBody(Body& body, const eng::json& j) {
  for (const auto& [name, value] : j.items()) {
    const auto* f = savefields::BodyFields().Find(name);
    if (!f) {
      SaveSystem::Alert("Trying to load body field \"" + name +
                        "\", but such field does not exist. Loading will continue. Make a bug report?");
      continue;
    }
    std::string err;
    if (!f->read(body, value, &err))
      SaveSystem::Alert("Error occured during setting body field \"" + name + "\".\n" + err + kContinue);
  }
}

// Limbs are matched by position, the order in which BuildRecord wrote them. The loop ends at the
// shorter of the two lists, so with 15 saved limbs and a body of 14 the last entry is ignored.
void ApplyLimbs(Body& body, const eng::json& limbs) {
  for (size_t i = 0; i < limbs.size() && i < body.limbs.size(); ++i) {
    Limb* limb = body.limbs[i];
    // A missing limb still uses up its index, so the later entries stay with their own limbs.
    if (!limb) continue;
    for (const auto& [name, value] : limbs[i].items()) {
      const auto* f = savefields::LimbFields().Find(name);
      if (!f) {
        SaveSystem::Alert("Trying to load limb field \"" + name + "\" on limb \"" + ObjectText(limb, "Limb") +
                          "\", but such field does not exist. Loading will continue. Make a bug report?");
        continue;
      }
      std::string err;
      if (!f->read(*limb, value, &err))
        SaveSystem::Alert("Error occured during setting \"" + ObjectText(limb, "Limb") + "\" field \"" + name +
                          "\".\n" + err + kContinue);
    }
  }
}

// Returns an item spawned at the body's position or throws; it does not return null. The catalogue
// and template checks come before Instantiate, so an unknown id puts no object into the scene.
Item* CreateItem(const SavedItem& rec, Body& body) {
  if (!Item::TryGetItem(rec.id)) throw std::runtime_error("\"" + rec.id + "\" is not an item of the catalogue.");
  if (!eng::Templates::Exists(rec.id)) throw std::runtime_error("No object template is named \"" + rec.id + "\".");
  eng::GameObject* go = eng::Templates::Instantiate(rec.id, body.transform().position(), 0);
  Item* it = go ? go->GetComponent<Item>() : nullptr;
  if (!it) {
    // The object already exists at this point, so it is destroyed before throwing; otherwise an
    // object without an item would stay in the scene.
    if (go) eng::Engine::Destroy(go);
    throw std::runtime_error("The template \"" + rec.id + "\" has no item component.");
  }
  return it;
}

// The holder must not be null. The exception is caught in ApplyItems and costs just the item being
// placed.
Container* ContainerOf(Item* holder) {
  auto* c = holder->gameObject()->GetComponent<Container>();
  if (!c) throw std::runtime_error("\"" + holder->id + "\" is not a container.");
  return c;
}

// Relies on the order AddCarried writes: a holder's record comes before those of its contents, and
// they share its slot or wearSlot. The first record for a place fills it, and later ones go into
// the container found there. A negative slot marks a worn item.
void PlaceItem(const SavedItem& rec, Item* it, Body& body) {
  if (rec.slot >= 0) {
    // SaveReader does not check the slot number, since the limit depends on this body. The size
    // test has to come first, as it guards the index into slots.
    if (static_cast<size_t>(rec.slot) >= body.slots.size() || !body.slots[rec.slot])
      throw std::runtime_error("The body has no inventory slot " + std::to_string(rec.slot) + ".");
    // Example: a bag saved in slot 2 with two items inside gives three records with slot 2. The
    // first finds the slot free and is picked up; the other two find the bag there and are loaded
    // into it.
    if (body.HoldingItem(rec.slot)) ContainerOf(body.GetItem(rec.slot))->LoadItem(it);
    else body.PickUpItem(it, rec.slot, true);
    return;
  }
  // With an empty wearSlot there is no place to look up, so the item is worn directly instead of
  // being put into another one.
  if (Item* worn = rec.wearSlot.empty() ? nullptr : body.GetWearableBySlotID(rec.wearSlot))
    ContainerOf(worn)->LoadItem(it);
  else
    body.WearWearable(it);
}

// Unlike ApplyComponentMap, this adds no missing component: an item has the components its
// template gave it. Each unknown type, absent component or bad field gets its own alert, and the
// remaining entries are still applied.
void ApplyItemComponents(Item* it, const eng::json& map) {
  std::string who = ObjectText(it, "Item");
  for (const auto& [key, fields] : map.items()) {
    const SaveableClass* k = Saveable::ForKey(key);
    if (!k) {
      SaveSystem::Alert("Error occured during loading item \"" + who + "\". \"" + key +
                        "\" is not a valid type. Loading will continue. Make a bug report?");
      continue;
    }
    eng::Component* comp = k->get(it->gameObject());
    if (!comp) {
      SaveSystem::Alert("Error occured during loading item \"" + who + "\". Component for \"" + k->name +
                        "\" doesn't exist on object. Loading will continue. Make a bug report?");
      continue;
    }
    // A field that fails does not undo those set before it on the same component.
    for (const auto& [field, value] : fields.items()) {
      std::string err;
      switch (k->set(comp, field, value, &err)) {
        case SaveableClass::SetResult::Ok: break;
        case SaveableClass::SetResult::NoField:
          SaveSystem::Alert("Error occured during loading item \"" + who + "\". Field for \"" + field +
                            "\" doesn't exist. Loading will continue. Make a bug report?");
          break;
        case SaveableClass::SetResult::BadValue:
          SaveSystem::Alert("Error occured during loading item \"" + who + "\".\n" + err + kContinue);
          break;
      }
    }
  }
}

// Record i belongs to map i. SaveReader has made sure there are at least as many maps as records,
// so maps[i] exists. The index counts records in the file, not items created: if record 1 fails,
// record 2 still takes map 2.
void ApplyItems(Body& body, const SaveFile& file) {
  const auto& maps = file.root["itemComponents"];
  for (size_t i = 0; i < file.items.size(); ++i) {
    const SavedItem& rec = file.items[i];
    Item* it = nullptr;
    try {
      it = CreateItem(rec, body);
    } catch (const std::exception& e) {
      SaveSystem::Alert("Error occured during creating item \"" + rec.id + "\".\n" + e.what() + kContinue);
      continue;
    }
    // Set before placing, so the body or container receives an item that already carries its saved
    // condition and label.
    it->condition = rec.condition;
    it->favourited = rec.favourited;
    it->label = rec.label;
    it->colorSwatch = rec.swatch;
    try {
      PlaceItem(rec, it, body);
    } catch (const std::exception& e) {
      SaveSystem::Alert("Error occured during picking up item \"" + ObjectText(it, "Item") + "\".\n" + e.what() +
                        kContinue);
      // An item that could not be placed gets no component values; the next record is tried as
      // usual.
      continue;
    }
    // Runs after placing, so a saved field that placing happened to change ends up with the value
    // from the file.
    ApplyItemComponents(it, maps[i]);
  }
}

// Body and limb components: the existing component of a class is reused, so a
// body that already carries one never ends up with two (which would make every
// later save fail).
void ApplyComponentMap(eng::GameObject* go, const eng::json& map) {
  // Stops at the first problem by throwing; values set up to then remain. Here the caller turns
  // the exception into one alert, where ApplyItemComponents raises one per problem.
  for (const auto& [key, fields] : map.items()) {
    const SaveableClass* k = Saveable::ForKey(key);
    if (!k) throw std::runtime_error("\"" + key + "\" is not a valid type.");
    eng::Component* comp = k->get(go);
    if (!comp) comp = k->add(go);
    for (const auto& [field, value] : fields.items()) {
      std::string err;
      auto r = k->set(comp, field, value, &err);
      if (r == SaveableClass::SetResult::NoField)
        throw std::runtime_error(k->name + " has no field \"" + field + "\".");
      if (r == SaveableClass::SetResult::BadValue) throw std::runtime_error(k->name + "." + field + ": " + err);
    }
  }
}

// One try block covers the body and the limbs, so a failure in the body's map also skips the limb
// maps, and a failure on one limb skips those after it. The kind checks are needed because
// SaveReader accepts both members as absent or null.
void ApplyPlayerComponents(Body& body, const eng::json& root) {
  try {
    if (root.contains("bodyComponents") && root["bodyComponents"].is_object())
      ApplyComponentMap(body.gameObject(), root["bodyComponents"]);
    if (root.contains("limbComponents") && root["limbComponents"].is_array()) {
      const auto& lc = root["limbComponents"];
      for (size_t i = 0; i < body.limbs.size() && i < lc.size(); ++i)
        if (body.limbs[i]) ApplyComponentMap(body.limbs[i]->gameObject(), lc[i]);
    }
  } catch (const std::exception& e) {
    SaveSystem::Alert(std::string("Error occured during applying player components.\n") + e.what() + kContinue);
  }
}

// The run map of the file: its pairs merged onto the "normal" values, so that
// a file lacking some names still yields a complete map.
std::map<std::string, RunSettingValue> RunSettingsOf(const eng::json& root) {
  // The caller assigns the result after this function returns, so an exception thrown here leaves
  // the current run settings untouched.
  if (!root.contains("runSettings") || !root["runSettings"].is_array())
    throw std::runtime_error("\"runSettings\" is not a list of pairs.");
  const auto& arr = root["runSettings"];
  if (arr.size() > kMaxRunPairs) throw std::runtime_error("\"runSettings\" holds too many pairs.");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& p : arr) {
    // Item2 only has to be present here; PairValueText decides which kinds are accepted.
    if (!p.is_object() || !p.contains("Item1") || !p["Item1"].is_string() || !p.contains("Item2"))
      throw std::runtime_error("a run-setting pair is not a (name, value) object.");
    pairs.emplace_back(p["Item1"].get<std::string>(), SaveSystem::PairValueText(p["Item2"]));
  }
  // Values travel as text and are parsed again according to the kind of their setting. A whole
  // number such as 3 therefore also serves a float setting.
  RunSettingMap read = SaveSystem::TupleListToDic(pairs);
  // Checks the complete list before merging, so one bad value rejects the whole list.
  for (const auto& [name, value] : read) RunSettings::CheckValue(name, value);
  RunSettingMap merged = RunSettings::Apply("normal");
  // Walks the "normal" entries and overwrites those the file names. If the file holds 2 of the
  // preset's settings, those 2 take the file's values and the others keep the preset's.
  for (auto& [name, value] : merged)
    for (const auto& [n, v] : read)
      if (n == name) value = v;
  return RunSettings::ToLookup(merged);
}

// World state: each sub-step on its own, so one bad member loses only itself;
// the cheat mark first, so that no failure can hand achievements back.
void ApplyWorldState(Body& body, const eng::json& root) {
  // Either pointer may be null. The steps still validate their members in that case and just skip
  // the assignment.
  WorldGeneration* w = WorldGeneration::world;
  PlayerCamera* cam = PlayerCamera::main;
  // Also gives the early returns below their meaning: a return inside a step's lambda ends that
  // step, not the function.
  auto step = [](auto fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      SaveSystem::Alert(std::string("Error occured during applying world state.\n") + e.what() +
                        "\nMake a bug report?");
    }
  };
  // Lives outside the steps because the warning at the end needs it.
  bool cheated = false;
  step([&] {
    cheated = Member(root, "cheatedSave", false);
    // The flag is only ever switched on here. A file without the mark leaves it as it was.
    if (cheated) SteamManager::disableAchievements = true;
  });
  step([&] {
    int biome = Member(root, "biome", 0);
    // 12 stands in when there is no world or its layer count is not positive. Valid values run
    // from 0 to layers - 1, so with 12 layers 11 passes and 12 is refused.
    int layers = w && w->amountOfLayers > 0 ? w->amountOfLayers : 12;
    if (biome < 0 || biome >= layers) throw std::runtime_error("\"biome\" " + std::to_string(biome) + " is no layer.");
    if (w) w->biomeDepth = biome;
  });
  step([&] {
    const int traveled = Ranged(root, "totalTraveled", 0, 0, savefields::kCount);
    if (w) w->totalTraveled = traveled;
  });
  step([&] {
    // Both multipliers are read and checked before either is assigned, so one bad value keeps both
    // from changing. The isfinite test is needed because a NaN would slip past the two
    // comparisons.
    float loot = Member(root, "lootRarity", 0.0f), trap = Member(root, "trapRarity", 0.0f);
    for (float f : {loot, trap})
      if (!std::isfinite(f) || f < 0 || f > kMaxRarity) throw std::runtime_error("a rarity multiplier is out of range.");
    if (w) w->lootRarityMultiplier = loot, w->trapRarityMultiplier = trap;
  });
  step([&] { WorldGeneration::runSettings = RunSettingsOf(root); });
  step([&] {
    const int calories = Ranged(root, "caloriesConsumed", 0, 0, savefields::kCount * 1000);
    if (cam) cam->caloriesConsumed = calories;
  });
  step([&] {
    // There is no upper limit, just finite and not negative. BuildRecord later adds the new
    // session's time to this value.
    float t = Member(root, "runTime", 0.0f);
    if (!std::isfinite(t) || t < 0) throw std::runtime_error("\"runTime\" is not a play time.");
    SaveSystem::savedRunTime = t;
  });
  step([&] {
    const int k = savefields::kCount;
    // The order must match the indices BuildRecord uses: 0 for cHeight, 1 for cAge, 2 for cId, 3
    // for cVer.
    std::array<int, 4> d{Ranged(root, "cHeight", 0, -k, k), Ranged(root, "cAge", 0, -k, k), Ranged(root, "cId", 0, -k, k),
                         Ranged(root, "cVer", 0, -k, k)};
    SaveSystem::ApplyCharacterDetails(d);
  });
  step([&] {
    auto h = Member(root, "lastHappiness", std::vector<float>{});
    if (h.size() > body.lastHappiness.size()) throw std::runtime_error("\"lastHappiness\" holds too many samples.");
    for (float x : h)
      if (!(x >= -savefields::kAmount && x <= savefields::kAmount))
        throw std::runtime_error("\"lastHappiness\" holds a sample outside its range.");
    // Built aside and assigned at the end, so a refused list leaves the body's samples alone. A
    // shorter list is padded with zeros: 3 samples fill indices 0 to 2, and 3 to 9 become 0. An
    // absent member clears the ten samples.
    std::array<float, 10> next{};
    for (size_t i = 0; i < h.size(); ++i) next[i] = h[i];
    body.lastHappiness = next;
  });
  step([&] {
    if (!root.contains("savedRecipeData") || root["savedRecipeData"].is_null()) return;
    const eng::json& data = root["savedRecipeData"];
    if (!data.is_object()) throw std::runtime_error("\"savedRecipeData\" is not an object.");
    const eng::json saved = data.contains("saved") ? data["saved"] : eng::json::array();
    if (!saved.is_array()) throw std::runtime_error("\"savedRecipeData.saved\" is not a list.");
    for (size_t i = 0; i < saved.size(); ++i) {
      // Saved knowledge is tied to a recipe by its position in Recipes::recipes, not by a name, so
      // reordering that list would shift it to other recipes. Entries applied before a bad one
      // remain, and recipes beyond the end of the saved list are untouched.
      Recipe* rec = Recipes::At(static_cast<int>(i));
      if (!rec) throw std::runtime_error("the saved recipe knowledge names recipe " + std::to_string(i) +
                                         ", which this build does not have.");
      const eng::json& e = saved[i];
      // The number is compared as a 64-bit value before it is narrowed, so 3000000000 is refused
      // instead of wrapping to a negative int.
      if (!e.is_object() || !e.contains("Item1") || !e["Item1"].is_boolean() || !e.contains("Item2") ||
          !e["Item2"].is_number_integer() || e["Item2"].get<int64_t>() < INT32_MIN || e["Item2"].get<int64_t>() > INT32_MAX)
        throw std::runtime_error("saved recipe " + std::to_string(i) + " is not a (made, INT) pair.");
      rec->hasMadeBefore = e["Item1"].get<bool>();
      rec->INT = e["Item2"].get<int>();
    }
  });
  step([&] {
    const int loops = Ranged(root, "endlessLoops", 0, 0, savefields::kCount);
    if (w) w->endlessLoops = loops;
  });
  step([&] {
    bool merc = Member(root, "isMercRun", false);
    // The flag is set before the recipe search, so it holds even if the search fails.
    if (w) w->isMercRun = merc;
    if (!merc) return;
    // specialKnown is not part of the saved recipe pairs, so it is derived again from isMercRun on
    // each load. The first recipe with this result is marked and the search ends.
    for (Recipe& rec : Recipes::recipes)
      if (rec.result.id == "mercscarf") {
        rec.specialKnown = true;
        return;
      }
    throw std::runtime_error("no recipe makes \"mercscarf\".");
  });
  // Comes after the steps, so the warning follows the alerts they may have raised.
  if (cheated)
    SaveSystem::Alert(
        "<color=#ff006a>WARNING: This save was previously cheated. Achievements are disabled until you restart the "
        "game.</color>");
}

}  // namespace

// Does nothing to the scene unless loadedRun is set. The flag is cleared when the file is missing,
// unreadable or refused, and stays set once the file's contents are applied, even if single pieces
// raised alerts.
void SaveSystem::TryLoadGame() {
  if (!loadedRun) {
    // savedRunTime is static and may still hold the time of an earlier run, which BuildRecord
    // would add to the new one.
    savedRunTime = 0;
    return;
  }
  const std::string path = ZQPlatformPaths::SaveFilePath();
  if (!eng::Files::Exists(path)) {
    loadedRun = false;
    return;
  }
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body || !body->gameObject()) {
    // A scene without a player body has nothing to load into; the file and the
    // flag stay as they are (no save can be written without a body either).
    eng::Log::Warning("[Save] the game scene has no player body; the saved run is not loaded into it");
    return;
  }
  // With an error code, a failed size query does not throw; the code then goes on to ReadText,
  // which is given the same limit.
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  SaveReadResult read;
  if (!ec && size > SaveReader::kMaxFileBytes) {
    read.error = "the file is larger than " + std::to_string(SaveReader::kMaxFileBytes) + " bytes";
  } else {
    auto bytes = eng::Files::ReadText(path, SaveReader::kMaxFileBytes);
    if (!bytes) {
      // A file that cannot be read is left where it is, unlike one that was read and refused.
      loadedRun = false;
      Alert("A save file exists at \"" + path + "\", but it could not be read.");
      return;
    }
    read = SaveReader::ReadBytes(*bytes);
  }
  if (!read.file) {
    // Refused whole, before anything is applied: the run starts new and the
    // file is kept aside, so no later save can overwrite it with a crippled run.
    loadedRun = false;
    SetAside(path);
    Alert(read.itemsBad ? "Error occured during parsing global item data.\n" + read.error +
                              "\nLoading has been cancelled; the file has been kept as \"" + path + kCorruptSuffix +
                              "\". Make a bug report?"
                        : Unparsable(path, read.error));
    return;
  }
  const SaveFile& file = *read.file;
  // Indexing these members without a check relies on SaveReader having refused a record that lacks
  // one of them. The order also matters for alerts: body, limbs, items, components, then world
  // state.
  ApplyBody(*body, file.root["body"]);
  ApplyLimbs(*body, file.root["limbs"]);
  ApplyItems(*body, file);
  ApplyPlayerComponents(*body, file.root);
  ApplyWorldState(*body, file.root);
}
