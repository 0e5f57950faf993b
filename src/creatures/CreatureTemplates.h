#pragma once
// Registers the object templates of the layers' creatures and crystals under
// the names the layer population and the crystal mine place them by.
class CreatureTemplates {
 public:
  static void RegisterAll();
};
