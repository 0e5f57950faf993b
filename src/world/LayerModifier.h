#pragma once
// Layer modifiers: a named twist a finished layer may get (fog, heat, cold,
// flooding, drought, rain, extra creatures or barrels, unchipped vision, low
// gravity, light, stamina, infection, calm ground, mood, ores). One shared
// instance per kind, in a fixed table; each keeps its `active` flag across
// layers and scene loads until the next reset disables it.
#include <memory>
#include <string>
#include <vector>

class WorldGeneration;

class LayerModifier {
 public:
  virtual ~LayerModifier() = default;
  bool active = false;
  int modifierIndex = 0;
  bool hideOnFirstLayer = false;

  virtual const char* ClassName() const = 0;
  virtual void Initialize(WorldGeneration& world) = 0;
  virtual void Disable(WorldGeneration& world) = 0;

  // The table of the nineteen kinds, built on first use.
  static const std::vector<std::unique_ptr<LayerModifier>>& availableModifiers();
  static std::string NameKey(int index) { return "layermodifier" + std::to_string(index); }
  static std::string DescriptionKey(int index) { return NameKey(index) + "dsc"; }
  // What the infested and ionized layers are strewn with.
  static constexpr const char* kInfestedTemplate = "shadecrawler";
  static constexpr const char* kIonizedTemplate = "radbarrel";
};

class UnchippedModifier : public LayerModifier {
 public:
  bool initiallyChipped = false;
  const char* ClassName() const override { return "UnchippedModifier"; }
  void Initialize(WorldGeneration& world) override;
  void Disable(WorldGeneration& world) override;
};
