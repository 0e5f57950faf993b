#pragma once
// The alt-view overlay: while the "altview" key is held (or toggled, with the
// "togglelabels" setting) every item within ten units of the player's body
// gets a label with its picture, pushed down where labels would overlap.
#include <vector>

#include "engine/core/Component.h"

class ItemLabel;

class AltHoverScript : public eng::Component {
 public:
  static constexpr const char* kLabelTemplate = "Special/ItemLabel";
  static constexpr float kRange = 10;
  static int allocSize;
  static bool toggleActivated;

  std::vector<ItemLabel*> spawnedLabels;
  std::vector<ItemLabel*> activeLabels;
  bool active = false;

  // The settings target and the overlay of every game scene.
  static void Install();
  // The label template "Special/ItemLabel" (registered with the item templates).
  static void RegisterTemplate();

  void Start() override;
  void Update() override;

 private:
  void Arrange();
};
