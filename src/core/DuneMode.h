#pragma once
// A joke the console's "dunemode" starts: every frame a few random scene
// objects get one fixed sandy material, in every scene, until the program ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

class DuneMode : public eng::Component {
 public:
  static constexpr const char* kMaterialPath = "Special/DuneMaterial";
  static constexpr int objectsPerFrame = 4;
  static DuneMode* dune;

  std::vector<eng::Handle<eng::GameObject>> objects;
  eng::MaterialPtr duneMat;

  // The material "Special/DuneMaterial": our own sand tint over the sprite shader.
  static eng::MaterialPtr DuneMaterial();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  eng::Routine RefreshRoutine();
  int sceneListener_ = 0;
};
