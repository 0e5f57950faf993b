/*
 * Recognises templates that belong to the added elements, gives them a category and a description,
 * and finds a prefab path from a list of aliases. Names are compared in a normalised form that
 * ignores case, separators and clone marks. A template qualifies by a known token in its name or,
 * failing that, by a known component class. The category and description are empty for templates
 * that fail this test.
 */
#include "additions/ZQSevenAddedElements.h"

#include <algorithm>

#include "additions/ZQBuilderMode.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "port/frontend/ZQPortLocaleV106.h"

const std::vector<std::string>& ZQSevenAddedElements::SevenComponentNames() {
  static const std::vector<std::string> names = {
      "GeigerCounterAudio", "GrabberPlant", "GunmineScript", "BearTrap", "BounceShroom", "BananaPlantSlip",
      "GrapplingHook", "ScrapEaterScript", "ElderThornbackBehaviour", "XalorisScript", "CrystalBehaviour",
      "CrystalBlinding", "CrystalBurning", "CrystalDeathAnimation", "CrystalDripping", "CrystalEffect",
      "CrystalElectric", "CrystalEMP", "CrystalEnemy", "CrystalFragile", "CrystalGravity", "CrystalHealing",
      "CrystalIrradiated", "CrystalKinetic", "CrystalMetamorphic", "CrystalMimic", "CrystalSeptic", "CrystalShy",
      "CrystalTeleport", "CrystalTemperature", "CrystalUnstable"};
  return names;
}

// Tokens are normalised and then searched for inside the template's name, so a longer name that
// contains one matches too.
const std::vector<std::string>& ZQSevenAddedElements::SevenNameTokens() {
  static const std::vector<std::string> tokens = {
      "geigercounter", "geiger counter", "geotree", "geofruit", "grabberplant", "grabber plant", "gunmine",
      "beartrap", "bear trap", "bounceshroom", "bounce shroom", "bananaplant", "banana plant", "grapplinghook",
      "grappling hook", "scrapeater", "scrap eater", "thornbackelder", "elderthornback", "elder thornback",
      "xaloris", "crystalhealing", "crystalelectric", "crystalemp", "crystalkinetic", "crystalgravity",
      "crystalteleport", "crystalseptic", "crystalburning", "crystaltemperature", "crystalirradiated",
      "crystalmimic", "crystalunstable", "crystalfragile", "crystalblinding", "crystalshy", "crystaldripping",
      "crystalmetamorphic", "crystalenemy"};
  return tokens;
}

namespace {
// Searches from the start after each cut, so a match formed by the joined ends is removed as well.
// The pattern must not be empty, or the loop would never end.
void EraseAll(std::string& s, const std::string& what) {
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
}
bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }
}  // namespace

std::string ZQSevenAddedElements::Normalize(const std::string& text) {
  if (text.empty()) return {};
  std::string s = eng::ToLower(text);
  // The separators go first, so "(clone)" and "zqbuilder" are found even when split by a space or
  // a dash. "Gun_Mine (Clone)" becomes "gunmine".
  for (const char* w : {" ", "_", "-", "(clone)", "zqbuilder"}) EraseAll(s, w);
  return s;
}

// "Special/GunMine" gives "GunMine"; a path without a slash is returned whole.
std::string ZQSevenAddedElements::TemplateName(const std::string& templatePath) {
  const size_t slash = templatePath.find_last_of('/');
  return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

bool ZQSevenAddedElements::IsSevenElement(const std::string& templatePath) {
  if (templatePath.empty()) return false;
  const std::string n = Normalize(TemplateName(templatePath));
  for (const std::string& token : SevenNameTokens()) {
    const std::string t = Normalize(token);
    if (!t.empty() && n.find(t) != std::string::npos) return true;
  }
  // Reached only when the name did not match. If reading the traits throws, the template counts as
  // not being an added element.
  try {
    for (const std::string& cls : ZQBuilderMode::Traits(templatePath).componentClasses)
      for (const std::string& known : SevenComponentNames())
        if (eng::EqualsIgnoreCase(cls, known)) return true;
  } catch (...) {
  }
  return false;
}

bool ZQSevenAddedElements::IsSevenItemName(const std::string& name) {
  const std::string n = Normalize(name);
  // The two words for crystal shards are tested apart, so "Crystal Shard" and "shard_blue_crystal"
  // both match.
  return Contains(n, "geigercounter") || Contains(n, "geofruit") || Contains(n, "grapplinghook") ||
         (Contains(n, "crystal") && Contains(n, "shard"));
}

std::string ZQSevenAddedElements::CategoryFor(const std::string& templatePath) {
  if (!IsSevenElement(templatePath)) return {};
  // The conditional applies to the whole "or": an item trait or an item name is enough for the
  // items category.
  return ZQBuilderMode::Traits(templatePath).hasItem || IsSevenItemName(TemplateName(templatePath)) ? "NEW ITEMS"
                                                                                                     : "NEW ELEMENTS";
}

std::string ZQSevenAddedElements::DescriptionFor(const std::string& templatePath) {
  if (!IsSevenElement(templatePath)) return {};
  return ZQPortLocaleV106::L4("New 계열에서 추가/확장된 실제 프로젝트 요소",
                              "Real project element added/expanded in the New line",
                              "New 系列中新增/扩展的真实项目元素", "New系列で追加・拡張された実プロジェクト要素");
}

// Tries the aliases in order through the resource lookup, and only when none is found turns to the
// catalogue. An empty result means neither knew the element.
std::string ZQSevenAddedElements::FindPrefab(const std::vector<std::string>& aliases) {
  for (const std::string& a : aliases) {
    if (eng::Trim(a).empty()) continue;
    std::string found = ZQBuilderMode::FindResourcePrefab(a);
    if (!found.empty()) return found;
  }
  const nlohmann::json& asset = eng::Templates::Data(ZQBuilderMode::CatalogAsset);
  if (!asset.is_object() || !asset.contains("prefabs") || !asset["prefabs"].is_array()) return {};
  for (const auto& p : asset["prefabs"]) {
    // Entries that are not strings or name no existing template are passed over, so a path
    // returned from here can be instantiated by name.
    if (!p.is_string() || !eng::Templates::Exists(p.get<std::string>())) continue;
    const std::string path = eng::Templates::Normalize(p.get<std::string>());
    const std::string n = Normalize(TemplateName(path));
    // The catalogue is the outer loop, so its first entry matching any alias wins, whatever the
    // order of the aliases.
    for (const std::string& alias : aliases) {
      const std::string a = Normalize(alias);
      // Matches in both directions: the alias "elder thornback" also accepts a prefab named
      // "thornback". The test for an empty n is needed because an empty string is found in every
      // alias.
      if (!a.empty() && (n == a || n.find(a) != std::string::npos || (!n.empty() && a.find(n) != std::string::npos)))
        return path;
    }
  }
  return {};
}
