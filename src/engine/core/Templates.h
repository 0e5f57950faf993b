#pragma once
// Object templates: factories keyed by resource path ("Items/bandage"),
// looked up case-insensitively, optionally carrying data read from
// data/templates/<path>.json. The registry is process-wide content.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct TemplateContext {
  std::string path;                 // normalised (lower case)
  const nlohmann::json* data;       // never null (empty object when none)
  GameObject* parent;
};

// Builds the object (named, with its components). Instantiate positions it.
using TemplateFactory = std::function<GameObject*(const TemplateContext&)>;

class Templates {
 public:
  static void Register(std::string_view path, TemplateFactory f);
  static bool Exists(std::string_view path);
  // nullptr (and a warning) when no template has that path.
  static GameObject* Instantiate(std::string_view path, Vector3 position = {}, float rotation = 0,
                                 GameObject* parent = nullptr);
  // Template paths directly or indirectly under a folder ("Items" lists "items/bandage").
  static std::vector<std::string> List(std::string_view folder);
  // Data of a template (empty object when none).
  static const nlohmann::json& Data(std::string_view path);
  static void SetData(std::string_view path, nlohmann::json data);
  // Loads every data/templates/**.json under the assets folder, each under its "_path"
  // member when it has one, else under its path relative to that folder.
  static void LoadDataFolder();
  static std::string Normalize(std::string_view path);
  static void Unregister(std::string_view path);
};

}  // namespace eng
