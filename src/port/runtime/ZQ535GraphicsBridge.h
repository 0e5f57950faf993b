#pragma once
// The New mode draws the game's materials with the port's copies of their
// shaders ("ZQ535/" + the game's name). The bridge keeps every loaded material
// on its copy while New is effective and puts the game's shaders back when it
// is not; materials that need fixed values besides the swap get a profile by
// material name, whose changes are remembered so that all of it can be undone.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

class ZQ535GraphicsBridge : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ APK 5.3.5 New Graphics Bridge";
  static constexpr const char* GlobalFloat = "_ZQ535NewGraphics";

  static ZQ535GraphicsBridge* instance;
  static bool active;

  // Game shader name -> replacement shader name (28 entries).
  static const std::map<std::string, std::string>& ShaderMap();

  static void SetActive(bool enabled);
  static void SyncFromSetting();
  // How many materials currently wait to get their game shader back.
  static std::size_t RecordedCount();

  // Load-time installer (before the first scene).
  static void Install();

  float nextScan = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static void ApplyToLoadedMaterials();
  static void RestoreOriginals();
  int sceneListener_ = 0;
};

class ZQ535ApkMaterialParity {
 public:
  struct Profile {
    std::string shaderName;
    std::vector<std::string> floatNames;
    std::vector<float> floatValues;
    std::vector<std::string> colorNames;
    std::vector<eng::Color> colorValues;
  };

  // The profile of a material name (after " (Instance)" is cut once), or null.
  static const Profile* Find(const std::string& materialName);
  static bool Apply(eng::Material* material);
  static void RestoreAll();
  static std::size_t SnapshotCount();
};

// The one-shot New entry: the profile, the bridge and the camera settings together.
class ZQ535GraphicsParity {
 public:
  static void Apply();
};

// Runs the one-shot New entry; a failure inside it is swallowed.
class ZQ535LegacyParityBridge {
 public:
  static void TryApply();
};
