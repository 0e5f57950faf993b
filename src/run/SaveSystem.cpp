// The save file's layers, the run-setting pairs, writing a run and the file's existence.
#include "run/SaveSystem.h"

#include "core/ConsoleScript.h"
#include "substances/Recipes.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "additions/SteamManager.h"
#include "additions/ZQSelfDestructController.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Gzip.h"
#include "items/Container.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "run/SaveFields.h"
#include "run/SaveReader.h"
#include "run/Saveable.h"
#include "world/WorldGeneration.h"

// Play time from earlier sessions of the run. BuildRecord writes it plus the world's elapsed time:
// 600 loaded and 120 played are saved as 720.
float SaveSystem::savedRunTime = 0;
// In the order cHeight, cAge, cId, cVer.
std::array<int, 4> SaveSystem::characterDetails{};

namespace {

// A function-local static is built on first use, so an alert raised during static initialisation
// already finds its list.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> a;
  return a;
}

struct StaticsReset {
  StaticsReset() {
    eng::Statics::RegisterReset("SaveSystem", [] {
      SaveSystem::savedRunTime = 0;
      SaveSystem::characterDetails = {};
      Alerts().clear();
    });
  }
};
// Exists for its constructor, which registers the reset during static initialisation.
const StaticsReset staticsReset;

// The last line covers bool, the one kind left; a variant holding anything else would make
// std::get throw.
eng::json ValueToJson(const RunSettingValue& v) {
  if (auto* f = std::get_if<float>(&v)) return savefields::FloatToJson(*f);
  if (auto* i = std::get_if<int>(&v)) return *i;
  return std::get<bool>(v);
}

// The keys must match the names SaveReader::ReadItem looks up. A misspelt one would be read back
// as absent and take its default without an error.
eng::json SavedItemJson(const Item& it, int slot, const std::string& wearSlot) {
  eng::json r = eng::json::object();
  r["id"] = savefields::StringToJson(it.id);
  r["condition"] = savefields::FloatToJson(it.condition);
  r["slot"] = slot;
  r["wearSlot"] = savefields::StringToJson(wearSlot);
  r["favourited"] = it.favourited;
  r["label"] = savefields::StringToJson(it.label);
  r["swatch"] = it.colorSwatch;
  return r;
}

// Appends an item's record and map, then those of its direct children when it is a container.
void AddCarried(Item* it, int slot, const std::string& wearSlot, eng::json& items, eng::json& maps) {
  // The holder's record must come before its contents, since the loader fills a slot with the
  // first record naming it and puts later ones inside. Items and maps grow together, keeping index
  // i the same in both.
  items.push_back(SavedItemJson(*it, slot, wearSlot));
  maps.push_back(Saveable::ComponentMap(it->gameObject()));
  if (!it->gameObject()->GetComponent<Container>()) return;
  for (const auto& ch : it->gameObject()->children()) {
    Item* inner = ch->GetComponent<Item>();
    // A child already marked for destruction is left out, so it does not reappear on loading.
    if (!inner || inner->pendingDestroy()) continue;
    // The child carries its holder's slot and wearSlot, which is how the loader finds the
    // container again.
    items.push_back(SavedItemJson(*inner, slot, wearSlot));
    maps.push_back(Saveable::ComponentMap(inner->gameObject()));
  }
}

}  // namespace

void SaveSystem::Alert(const std::string& text) {
  // To the player through the console, which opens.
  ConsoleScript::Alert(text);
  auto& a = Alerts();
  a.push_back(text);
  // One text is added per call, so dropping the oldest one keeps the list at 64 or fewer.
  if (a.size() > 64) a.erase(a.begin());
}

// Refers to the live list, so its contents change with later alerts and are cleared by a statics
// reset.
const std::vector<std::string>& SaveSystem::RecentAlerts() { return Alerts(); }

void SaveSystem::ApplyCharacterDetails(const std::array<int, 4>& d) {
  // Stored even when no WoundView exists, because BuildRecord takes the values from here.
  characterDetails = d;
  if (WoundView::view) WoundView::view->SetCharDetails(d[0], d[1], d[2], d[3]);
}

// --- Layers of the file -----------------------------------------------------------

std::string SaveSystem::Zip(std::string_view text) { return eng::GzipCompress(text); }

std::string SaveSystem::Unzip(std::string_view bytes) {
  std::string err;
  auto text = SaveReader::Unzip(bytes, &err);
  // Turns the reader's empty result into an exception.
  if (!text) throw std::runtime_error(err);
  return *text;
}

// --- Run-setting pairs ---------------------------------------------------------------

std::vector<std::pair<std::string, RunSettingValue>> SaveSystem::DicToTupleList(const RunMap& map) {
  std::vector<std::pair<std::string, RunSettingValue>> out;
  // The order of the "normal" preset decides the order in the file, not the map's key order.
  const auto& order = RunSettings::GetPreset("normal").presetValues;
  for (const auto& [name, _] : order)
    if (auto it = map.find(name); it != map.end()) out.emplace_back(name, it->second);
  // Names outside the table (none in a map built from a preset) follow in key order.
  for (const auto& [name, value] : map)
    if (!RunSettings::GetPreset("normal").Find(name)) out.emplace_back(name, value);
  return out;
}

// Keeps the order of the pairs. An unknown name, a repeated name or an unparsable text throws, so
// the caller gets either the complete list or nothing.
RunSettingMap SaveSystem::TupleListToDic(const std::vector<std::pair<std::string, std::string>>& pairs) {
  RunSettingMap out;
  for (const auto& pair : pairs) {
    const std::string& name = pair.first;
    const std::string& text = pair.second;
    const RunSetting& s = RunSettings::GetSetting(name);  // throws for an unknown name
    for (const auto& [n, _] : out)
      if (n == name) throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    auto bad = [&]() { return std::invalid_argument("\"" + text + "\" is not a value of the setting " + name); };
    switch (s.kind()) {
      case RunSettingKind::Float: {
        float f = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), f);
        // The end pointer must reach the end of the text: "1.5x" parses as 1.5 but stops at the x
        // and is refused.
        if (res.ec != std::errc() || res.ptr != text.data() + text.size()) throw bad();
        out.emplace_back(name, f);
        break;
      }
      case RunSettingKind::Bool: {
        std::string low;
        // The cast matters because tolower is undefined for negative char values. Ignoring case
        // lets the "True" from PairValueText match.
        for (char c : text) low.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (low != "true" && low != "false") throw bad();
        out.emplace_back(name, low == "true");
        break;
      }
      case RunSettingKind::Dropdown: {
        int i = 0;
        // Takes whole numbers: "2" passes, "2.5" stops at the point and is refused. Whether the
        // number is a valid choice is checked later by the loader.
        auto res = std::from_chars(text.data(), text.data() + text.size(), i);
        if (res.ec != std::errc() || res.ptr != text.data() + text.size()) throw bad();
        out.emplace_back(name, i);
        break;
      }
    }
  }
  return out;
}

// Produces the text TupleListToDic parses. A JSON 2.0 becomes "2", so it still fits a dropdown
// setting.
std::string SaveSystem::PairValueText(const eng::json& v) {
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) {
    // The float's shortest form, without a fractional part when it is whole.
    float f = static_cast<float>(v.get<double>());
    char buf[64];
    // Formatting the float instead of the double avoids stray digits: 0.10000000149011612 is
    // written as "0.1".
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
  }
  throw std::invalid_argument(std::string("a run-setting value of kind ") + v.type_name());
}

// --- Saving ---------------------------------------------------------------------------

eng::json SaveSystem::BuildRecord() {
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  WorldGeneration* world = WorldGeneration::world;
  // These checks come before anything is collected, and SaveGame turns the exception into an
  // alert.
  if (!body || !body->gameObject()) throw std::runtime_error("There is no player body to save.");
  if (!world) throw std::runtime_error("There is no world to save.");
  if (WorldGeneration::runSettings.empty()) throw std::runtime_error("The run has no run settings.");

  eng::json items = eng::json::array();
  eng::json maps = eng::json::array();
  for (size_t s = 0; s < body->slots.size(); ++s)
    if (body->HoldingItem(static_cast<int>(s)))
      if (Item* it = body->GetItem(static_cast<int>(s))) AddCarried(it, static_cast<int>(s), "", items, maps);
  // Slot -1 sends the loader down its wearable branch, where wearSlot names the place.
  for (Item* worn : body->GetAllWearables()) AddCarried(worn, -1, worn->Stats().wearSlotId, items, maps);

  eng::json limbs = eng::json::array();
  eng::json limbMaps = eng::json::array();
  for (Limb* l : body->limbs) {
    // Skipping a missing limb would shift the later ones to wrong positions on loading, so the
    // save fails instead.
    if (!l) throw std::runtime_error("The body lacks a limb.");
    limbs.push_back(savefields::LimbFields().Write(*l));
    limbMaps.push_back(Saveable::ComponentMap(l->gameObject()));
  }

  eng::json r = eng::json::object();
  r["body"] = savefields::BodyFields().Write(*body);
  r["limbs"] = std::move(limbs);
  r["items"] = std::move(items);
  r["itemComponents"] = std::move(maps);
  r["bodyComponents"] = Saveable::ComponentMap(body->gameObject());
  r["limbComponents"] = std::move(limbMaps);
  // The record names the layer to start on next. At depth 3 it writes 4; with 9 layers, depth 8
  // gives 9, which is past the end, so it wraps to 1.
  int next = world->biomeDepth + 1;
  r["biome"] = next < world->amountOfLayers ? next : 1;
  r["endlessLoops"] = world->endlessLoops;
  r["totalTraveled"] = world->totalTraveled;
  r["runTime"] = savefields::FloatToJson(savedRunTime + world->realTimeElapsed);
  r["cHeight"] = characterDetails[0];
  r["cAge"] = characterDetails[1];
  r["cId"] = characterDetails[2];
  r["cVer"] = characterDetails[3];
  eng::json recipes = eng::json::array();
  // Written in list order without names; the loader matches the entries by index.
  for (const Recipe& rec : Recipes::recipes) recipes.push_back(eng::json{{"Item1", rec.hasMadeBefore}, {"Item2", rec.INT}});
  r["savedRecipeData"] = eng::json{{"saved", std::move(recipes)}};
  eng::json happy = eng::json::array();
  for (float h : body->lastHappiness) happy.push_back(savefields::FloatToJson(h));
  r["lastHappiness"] = std::move(happy);
  r["trapRarity"] = savefields::FloatToJson(world->trapRarityMultiplier);
  r["lootRarity"] = savefields::FloatToJson(world->lootRarityMultiplier);
  r["caloriesConsumed"] = cam->caloriesConsumed;
  r["character"] = body->charType;
  r["isMercRun"] = world->isMercRun;
  // Loading a marked save sets this flag again, so the mark carries over into the run's later
  // saves.
  r["cheatedSave"] = SteamManager::disableAchievements;
  eng::json pairs = eng::json::array();
  for (const auto& [name, value] : DicToTupleList(WorldGeneration::runSettings))
    pairs.push_back(eng::json{{"Item1", name}, {"Item2", ValueToJson(value)}});
  r["runSettings"] = std::move(pairs);
  return r;
}

void SaveSystem::SaveGame() {
  // A failure is told to the player here as well, since some callers (the
  // autosave) swallow it; the previous file is never touched before the rename.
  try {
    eng::json record = BuildRecord();
    // Non-ASCII characters (a player's labels) are written as \u escapes, so
    // the text stays ASCII and reads back unchanged.
    std::string text = record.dump(-1, ' ', true, eng::json::error_handler_t::replace);
    std::string bytes = Zip(text);
    // Even empty input yields a gzip header, so an empty result means that compression failed.
    if (bytes.empty()) throw std::runtime_error("The save could not be compressed.");
    if (!eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), bytes))
      throw std::runtime_error("The save file \"" + ZQPlatformPaths::SaveFilePath() + "\" could not be written.");
  } catch (const std::exception& e) {
    Alert(std::string(kSaveFailed) + e.what());
    // Passed on so the caller knows; SaveCurrentLayer depends on it to report the failure further
    // up.
    throw;
  }
}

// True when a living player is in an existing, finished world on a regular layer with no
// self-destruct running. An exception from one of these queries counts as "no".
bool SaveSystem::CanSaveMidLayer() {
  try {
    WorldGeneration* w = WorldGeneration::world;
    PlayerCamera* cam = PlayerCamera::main;
    if (!w || !cam || !cam->body) return false;
    if (!cam->body->alive() || cam->didDeathScreen) return false;
    if (!w->worldExists() || w->generatingWorld || w->doingRegen) return false;
    if (w->biomeOverride != WorldGeneration::OverrideSceneType::None) return false;
    // The cast folds both limits into one test: -1 becomes a huge unsigned number, so just 0 to 8
    // pass.
    if (static_cast<unsigned>(w->biomeDepth) > 8u) return false;
    if (cam->selfDestructActive || ZQSelfDestructController::IsActive()) return false;
    return true;
  } catch (...) {
    return false;
  }
}

// BuildRecord writes the depth plus one, so the depth is lowered for the duration of the save. On
// layer 3 it is set to 2, the record says 3, and loading returns to the same layer.
bool SaveSystem::SaveCurrentLayer() {
  if (!CanSaveMidLayer()) return false;
  WorldGeneration* w = WorldGeneration::world;
  int d = w->biomeDepth;
  w->biomeDepth = d - 1;
  try {
    SaveGame();
  } catch (...) {
    // The live world must get its real depth back on failure too, or the game would go on one
    // layer off.
    w->biomeDepth = d;
    throw;
  }
  w->biomeDepth = d;
  return true;
}

void SaveSystem::DeleteSave() {
  // With an error code a missing file is no error and nothing is thrown.
  std::error_code ec;
  std::filesystem::remove(ZQPlatformPaths::SaveFilePath(), ec);
}

// Tests existence alone, so it is also true for a file that loading would refuse.
bool SaveSystem::HasSave() { return eng::Files::Exists(ZQPlatformPaths::SaveFilePath()); }

bool SaveSystem::help(const std::string& text) {
  eng::Log::Info(text);
  return true;
}
