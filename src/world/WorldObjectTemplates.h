#pragma once
// Object templates of the non-item world objects that generation and breaking
// create: chests, notes, traders, racks, capsules, seasonal decorations and the
// short-lived effects (dust, break bursts, the pickup line, the fresh-drop
// glow). Sizes, colours, bodies and destructible-object values come from
// data/world/objects.json; the pictures come from data/world/object-pictures.json
// (a box of the object's colour where it has none).
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng {
class GameObject;
struct TemplateContext;
}  // namespace eng

class WorldObjectTemplates {
 public:
  static constexpr const char* kFile = "world/objects.json";
  // Registers every object and effect of the table whose path has no template
  // yet (catalogue items keep theirs). Calling it again changes nothing.
  static void RegisterAll();
  // Removes the templates RegisterAll made (the registry outlives a scene;
  // tests leave it as they found it).
  static void UnregisterAll();
  // The paths the table describes, objects first, then effects.
  static std::vector<std::string> Paths();
  // One object or effect of a table in this format (other tables of world
  // objects, such as the layers' props, are built the same way).
  // A table file of the assets folder (an empty object, warned about, when unreadable)
  // and one of its sections ("objects", "effects"; empty when missing).
  static eng::json ReadTable(const char* file);
  static const eng::json& SectionOf(const eng::json& table, const char* name);
  static eng::GameObject* BuildObject(const std::string& path, const eng::json& def, const eng::TemplateContext& ctx);
  static eng::GameObject* BuildEffect(const std::string& path, const eng::json& def, const eng::TemplateContext& ctx);
};
