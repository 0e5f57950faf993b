#pragma once
// A tile-map template of the world (structures, pods, the start pod, the chip
// site): its cells by palette tile name, and the objects it brings along.
// Templates are our own content, read from data/world/structures/<name>.json.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct StructureTemplate {
  struct Cell {
    int x = 0, y = 0;
    std::string tile;  // palette tile name; empty: the marker that makes the cell air
  };
  struct Object {
    std::string path;  // object template path
    eng::Vector2 local{};
    float rotation = 0;
    bool item = false, building = false;  // what the object carries
    std::string name;                     // "DOSPAWN" marks an extra to copy
    float chanceToLive = 1;               // below 1: a copy may remove itself at once
  };
  std::string name;
  // Cell bounds (start and size per axis; a size may be negative).
  int startX = 0, startY = 0, sizeX = 0, sizeY = 0;
  std::vector<Cell> cells;
  std::vector<Object> objects;
  // The object instantiated on its own (the start pod's first child's child).
  std::optional<Object> innerObject;

  int xMin() const { return std::min(startX, startX + sizeX); }
  int xMax() const { return std::max(startX, startX + sizeX); }
  int yMin() const { return std::min(startY, startY + sizeY); }
  int yMax() const { return std::max(startY, startY + sizeY); }
  const Cell* CellAt(int x, int y) const;
  // Whether an object is copied by GenerateEntityAtPos.
  static bool Copied(const Object& o) { return o.item || o.building || o.name == "DOSPAWN"; }

  // Parses the JSON form; on bad input returns nullopt with the reason.
  static std::optional<StructureTemplate> Parse(const std::string& name, const std::string& text, std::string* error);
};

class StructureTemplates {
 public:
  static constexpr const char* kFolder = "world/structures";
  // The template of a path ("Structures/CratePod", "Lifepod"), loaded once;
  // nullptr (and an error logged once) when it is missing or malformed.
  static const StructureTemplate* Get(const std::string& path);
  static void Add(StructureTemplate t);  // replaces one of the same name
  static void Clear();
};
