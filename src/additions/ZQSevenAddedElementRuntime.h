#pragma once
// After a single-player layer has been generated, places one copy of each of
// eight added elements near the player when the layer has none, alternating
// sides at growing distances, on the first ground below a point high above.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Body;
namespace eng { class GameObject; }

class ZQSevenAddedElementRuntime : public eng::Component {
 public:
  struct BackfillRow {
    std::vector<std::string> aliases;
  };
  static constexpr const char* ObjectName = "ZQ 7.0 Added Element Runtime";
  static constexpr float Deadline = 45;
  static const std::vector<BackfillRow>& Backfill();
  static ZQSevenAddedElementRuntime* instance;
  int sceneGeneration = 0;

  static void Install();
  static std::optional<eng::Vector2> FindSafeSurface(eng::Vector3 playerPosition, int index);
  static bool SceneAlreadyContains(const std::string& templateName);
  eng::Routine BackfillAfterGeneration(int generation);

  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = -1;
};

// Lets a body climb ropes, vines, ladders and the like with the up and down keys.
class ZQSevenClimbableCompat : public eng::Component {
 public:
  static constexpr float ScanInterval = 0.12f, Radius = 2.1f;
  Body* body = nullptr;
  float scanAt = 0;
  eng::Handle<eng::GameObject> nearby;

  static void Install();
  eng::GameObject* FindClimbable() const;
  void Awake() override;
  void Update() override;
};
