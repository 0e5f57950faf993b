#pragma once
// Brings the New mode to the look of the port's earlier releases: fixed look
// values for the screen passes and the world's materials (pain colour,
// vignette, fringes, fog, limbs, rain, wall holes), written at start and a few
// times after every scene load while the scene's materials are still being
// made, then the one-shot New entry of the shader bridge.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class ZQ535ApkExtractedParity {
 public:
  static constexpr const char* GlobalFloat = "_ZQ_535_EXTRACTED";
  // A material carrying this property keeps its own values.
  static constexpr const char* kKeepMarker = "_ZQOriginal70";

  static void Apply();
  static void ApplyMaterialTuning();
  // Set a value only when the material has that property.
  static void F(eng::Material* m, const char* name, float v);
  static void C(eng::Material* m, const char* name, float r, float g, float b, float a);
  static void V(eng::Material* m, const char* name, float x, float y, float z, float w);
};

class ZQ535ApkGraphicsRuntime : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ APK 5.3.5 Graphics Runtime";
  static ZQ535ApkGraphicsRuntime* instance;

  // Load-time installer (before the first scene).
  static void Install();

  float next = 0;
  int passes = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = 0;
};

// The older parity pass, run by the touch layer's parity runtime.
class ZQ484GraphicsParity {
 public:
  static void Apply();
};
