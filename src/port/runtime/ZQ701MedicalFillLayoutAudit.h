#pragma once
// Keeps the health panel in its native layout on the device: once a second in
// the game scene its gauge fills are put back where they belong (only what has
// drifted past a small tolerance is touched) and its canvas keeps the whole
// reference layout on screen, whatever the screen's shape.
#include "engine/core/Component.h"

class WoundView;
namespace eng::ui { class Image; }

class ZQ701MedicalFillLayoutAudit : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ701 Native Medical Layout";
  static ZQ701MedicalFillLayoutAudit* instance;

  float nextAudit = 0;  // unscaled seconds

  // Load-time installer (after the first scene).
  static void Bootstrap();
  // One full check; true when anything changed.
  static bool RepairLayout(WoundView* panel);
  // Puts one fill back; false when it is in place or not the expected picture.
  static bool Restore(eng::ui::Image* fill, float x, float y, float width, float height, float pixelWidth,
                      float pixelHeight, float scaleX);
  // The panel's canvas scales the reference to fit the screen entirely.
  static bool FitCanvas(WoundView* panel);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
};
