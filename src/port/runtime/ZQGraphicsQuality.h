#pragma once
// The low-spec mode: one switch for weak devices, independent of the graphics
// mode. Applies the timing and physics budget, the frame-rate policy, the
// presentation keyword and the pixel-perfect cameras at start, after every
// scene load and whenever the switch changes, then tells the listeners.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng { class Camera; }
class PixelPerfectCamera;

class ZQGraphicsQuality : public eng::Component {
 public:
  static constexpr const char* PreferenceKey = "zq_low_spec_mode";
  static constexpr const char* kObjectName = "ZQ Graphics Quality";
  static constexpr const char* kLowCostKeyword = "ZQ_LOW_COST_PRESENTATION";

  static ZQGraphicsQuality* instance;

  static bool LowSpec();
  static void SetLowSpec(bool enabled, bool save);
  static void ApplySoon();
  static void SetPresentationBudget(bool lowCost);
  static void ApplyPixelCameraQuality(eng::Camera* camera, bool low);
  static bool WasPixelCameraSuspended(const PixelPerfectCamera* pixel);

  // SettingChanged: raised after a change of the mode has been applied.
  using Handler = std::function<void()>;
  static int AddSettingChanged(Handler h);
  static void RemoveSettingChanged(int id);

  // Load-time installer (before the first scene).
  static void Install();

  void ApplyNow(bool force);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void ApplyCpuBudget(bool low);
  eng::Routine DelayedApply();

  eng::RoutineHandle pendingApply;
  std::optional<bool> lastAppliedLowSpec;
  int lastAppliedSceneHandle = -2147483647 - 1;
  int sceneListener_ = 0;
};

// The frame-rate policy: phones run at their display's highest refresh rate
// (120 when unknown); desktops keep the player's vsync and frame-rate entries.
class ZQFrameRatePolicy {
 public:
  static void Apply();
  // The rounded refresh rate of a numerator / denominator ratio (halves to even).
  static int RoundedRate(double numerator, double denominator);
};
