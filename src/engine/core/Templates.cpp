/*
 * Maps normalised paths to object factories and, in a separate table, to JSON data. A factory and
 * its data meet under the same key, whichever was added first. Instantiate finds the factory,
 * hands it the data and the parent, and then places the object it returns.
 */
#include "engine/core/Templates.h"

#include <map>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {
struct Registry {
  std::map<std::string, TemplateFactory> factories;
  std::map<std::string, nlohmann::json> data;
};
Registry& R() {
  static Registry r;
  return r;
}
// One shared object lets Data return a reference even for a path without an entry.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json e = nlohmann::json::object();
  return e;
}
}  // namespace

// Backslashes are converted before the ends are stripped, so "\Items\Bandage" becomes
// "items/bandage".
std::string Templates::Normalize(std::string_view path) {
  std::string s = ToLower(Trim(path));
  for (char& c : s)
    if (c == '\\') c = '/';
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

void Templates::Register(std::string_view path, TemplateFactory f) { R().factories[Normalize(path)] = std::move(f); }
void Templates::Unregister(std::string_view path) { R().factories.erase(Normalize(path)); }
bool Templates::Exists(std::string_view path) { return R().factories.count(Normalize(path)) > 0; }

GameObject* Templates::Instantiate(std::string_view path, Vector3 position, float rotation, GameObject* parent) {
  std::string key = Normalize(path);
  auto it = R().factories.find(key);
  if (it == R().factories.end()) {
    Log::Warning("No template at path \"" + std::string(path) + "\"");
    return nullptr;
  }
  // The data is not copied; std::map nodes stay put, so the pointer survives a factory adding data
  // for other paths.
  TemplateContext ctx{key, &Data(key), parent};
  GameObject* go = nullptr;
  try {
    go = it->second(ctx);
  } catch (const std::exception& ex) {
    Log::Exception("Template " + key + " failed: " + ex.what());
    return nullptr;
  }
  if (!go) return nullptr;
  // The parent comes before the pose, because SetPosition and SetRotation take world values and
  // convert them with the parent of that moment.
  if (parent && go->parent() != parent) go->SetParent(parent, false);
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  return go;
}

std::vector<std::string> Templates::List(std::string_view folder) {
  std::string f = Normalize(folder);
  std::vector<std::string> out;
  // A slash must follow the folder name: "items" lists "items/bandage" but neither "itemset/a" nor
  // "items" itself. An empty folder lists every key.
  for (auto& [k, v] : R().factories)
    if (f.empty() || (k.size() > f.size() && k.compare(0, f.size(), f) == 0 && k[f.size()] == '/'))
      out.push_back(k);
  return out;
}

const nlohmann::json& Templates::Data(std::string_view path) {
  auto it = R().data.find(Normalize(path));
  return it == R().data.end() ? EmptyObject() : it->second;
}

void Templates::SetData(std::string_view path, nlohmann::json data) { R().data[Normalize(path)] = std::move(data); }

void Templates::LoadDataFolder() {
  fs::path root = Files::AssetsDir() / "templates";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  // An error on opening or advancing the iterator ends the walk through ec.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    auto text = Files::ReadText(it->path());
    if (!text) continue;
    try {
      auto j = nlohmann::json::parse(*text);
      // A file may name its template path itself ("_path"); otherwise the path is the file's
      // place under the folder.
      std::string path;
      if (j.is_object() && j.contains("_path") && j["_path"].is_string()) {
        path = j["_path"].get<std::string>();
      } else {
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        path = rel.generic_string();
      }
      SetData(path, std::move(j));
    } catch (const std::exception& ex) {
      // A malformed file is logged and the walk goes on to the next.
      Log::Error("Template data " + it->path().string() + " is malformed: " + ex.what());
    }
  }
}

}  // namespace eng
