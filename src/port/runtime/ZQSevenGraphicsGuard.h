#pragma once
// Applies the effective graphics mode at start and after every scene load:
// New keeps the 2D lights, ZQ switches them off (and back on, exactly those,
// when New returns). Holds the New support test, the device classifications
// the lighting asks for, and the warning that tells why New was refused.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"

class ZQSevenGraphicsGuard : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ v10 Graphics Compatibility";
  static constexpr int kGuiDepth = -32760;
  // Shaders the New profile draws its screen passes with.
  static const std::vector<std::string>& RequiredNewShaders();

  static ZQSevenGraphicsGuard* instance;

  static void Apply();
  static bool SupportsVuzGraphics(std::string* reason = nullptr);
  // The support check's reason, which it keeps in English, in the interface language.
  static std::string ShownReason(const std::string& reason);
  static void RefreshCompatibilityWarning();
  static void EnforceVuzSelection();
  static bool UseMaliSafeLighting();
  static bool IsKnownUnsupportedAndroidDevice(bool android, const std::string& gpu, const std::string& cpu,
                                              const std::string& hardware);
  static bool IsIntegratedDesktopGpu(const std::string& gpu);
  // The legacy visual repairs: on in the ZQ mode, off in New.
  static void SetLegacyRepairsEnabled(bool enabled);
  // The lights the ZQ mode switched off, in the order it did.
  static std::size_t DisabledByZqCount();

  // Load-time installer (after the first scene).
  static void Install();

  bool showWarning = false;
  std::string unsupportedReason;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  static void DisableAdvancedBehaviours();
  static void RestoreAdvancedBehaviours();
  int sceneListener_ = 0;
  bool stylesReady_ = false;
  eng::GUIStyle warningBox, warningTitle, warningText, warningButton;
};

// Keeps the New profile's shader globals asserted while New is in force.
class ZQVuzGraphicsProfile : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Vuz Graphics Profile";
  static constexpr const char* GlobalFloat = "_ZQ_VuzGraphicsEnabled";
  static constexpr const char* Keyword = "ZQ_VUZ_GRAPHICS";
  static ZQVuzGraphicsProfile* instance;
  static bool active;

  static void SetActive(bool enabled);
  static void ReapplyGlobals();
  // Load-time installer (before the first scene).
  static void Install();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  float nextAuthorityCheck = 0;
  int sceneListener_ = 0;
};
