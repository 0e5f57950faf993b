#pragma once
// Two persistent services that keep the port's version in the menu
// controller's version label while the menu scene is loaded. The front-end
// hides that label and draws its own version text; these go on writing into it.
#include <string>

#include "engine/core/Component.h"

namespace ZQV91VersionLabel {
inline constexpr const char* VisibleVersion = "v1.0.1f-mobile-v13.2.2";
}

// Writes "v", the build's version and " (Demo)" every 0.2 s of unscaled time
// while the label holds another text than that or the port's visible version.
class ZQVersionRuntimeAuthority : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Version Runtime Authority";
  static ZQVersionRuntimeAuthority* instance;
  float nextRefresh = 0;

  static void Install();
  static std::string BuildText();
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
};

// Writes the port's visible version every 0.25 s of unscaled time.
class ZQ701RuntimeVersionAuthority : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ 7.0.1 Runtime Authority";
  static ZQ701RuntimeVersionAuthority* instance;
  float next = 0;

  static void Install();
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
};
