#pragma once
// Holds the port's list of its shaders for the whole process, asks whether
// each is supported at start and after every scene load, and after every load
// asks the quality service to re-apply once the scene has settled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

struct ZQShaderManifest {
  static constexpr const char* kResourcePath = "ZQ/Shaders/ZQShaderManifest";
  std::vector<eng::ShaderPtr> shaders;  // null where a listed shader is unknown
  std::vector<std::string> materials;   // carried, not read
  // The manifest of the assets folder; null when missing or unreadable.
  static std::shared_ptr<ZQShaderManifest> Load();
};

class ZQShaderRuntimeGuard : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Shader Runtime Guard";
  static std::shared_ptr<ZQShaderManifest> manifest;

  // Load-time installer (before the first scene).
  static void Install();
  // How many listed shaders exist and were asked; the answers are not used further.
  static int Validate();

  void Awake() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = 0;
};
