#pragma once
// Mends old stored touch choices at start and after every scene load, and
// mirrors the current modes into the game's own legacy input preferences
// ("joystick", "directtouch") every frame, writing only on a change.
#include "engine/core/Component.h"

class ZQ484ApkParityRuntime : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ APK 4.8.4 Parity Runtime";
  static ZQ484ApkParityRuntime* instance;

  static void ApplyInputDefaults();
  static void MirrorLegacyKeys();
  static void Bootstrap();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = -1;
};
