/*
 * Finds and reads the shipped language texts, and names the folder that holds the player's files.
 * Text and Exists share Resolve, which applies the aliases, adds the extension and joins the
 * result to the lang directory. List removes the extension again, so a listed name with its folder
 * in front can be handed back to Text.
 */
#include "core/LocaleResources.h"

#include <map>

#include "core/Language.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"

namespace {

// Resource names the start-up copies and the reference tables use, mapped to
// the file that holds the text.
const std::map<std::string, std::string>& Aliases() {
  static const std::map<std::string, std::string> a = {
      {"ZQ7/Lang/EN", "Lang101/EN"},
      {"ZQ7/Lang/KO", "Lang101/ko-KR"},
  };
  return a;
}

std::optional<eng::fs::path> Resolve(const std::string& resourcePath) {
  std::string path = resourcePath;
  // "ZQ7/Lang/KO" ends up as Lang101/ko-KR.json; a path without an alias, such as
  // "ZQLanguages/es-ES", is used as it stands.
  if (auto it = Aliases().find(path); it != Aliases().end()) path = it->second;
  auto base = eng::Files::AssetsDir() / "lang";
  return eng::Files::SafeJoin(base, path + ".json");
}

}  // namespace

std::optional<std::string> LocaleResources::Text(const std::string& resourcePath) {
  auto p = Resolve(resourcePath);
  if (!p) return std::nullopt;
  return eng::Files::ReadText(*p, kMaxLanguageFileBytes);
}

bool LocaleResources::Exists(const std::string& resourcePath) {
  auto p = Resolve(resourcePath);
  return p && eng::Files::Exists(*p);
}

std::vector<std::string> LocaleResources::List(const std::string& folder) {
  std::vector<std::string> out;
  auto dir = eng::Files::SafeJoin(eng::Files::AssetsDir() / "lang", folder);
  if (!dir) return out;
  for (const auto& name : eng::Files::List(*dir, true)) {
    // The case must match, because Resolve appends a lower-case ".json" when the name is used
    // again.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
      out.push_back(name.substr(0, name.size() - 5));
  }
  return out;
}

std::string LocaleFolder::Path() { return ZQPlatformPaths::LanguageDirectory(); }

void LocaleFolder::Ensure() { ZQPlatformPaths::EnsureDirectories(); }
