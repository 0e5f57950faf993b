#pragma once
// Over the body of every dead team-mate within reach a "REVIVE" button; a
// press asks the simulation authority to revive that player. A retained-UI
// canvas with one button per dead player; a module of the runtime object.
#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

class ZQCorpseReviveOverlay : public eng::Component {
 public:
  static constexpr const char* CanvasName = "ZQ Corpse Revive UI";
  static constexpr float ShowDistance = 4.6f;
  static constexpr float RefreshSeconds = 0.15f;
  static constexpr float LabelHeight = 2.25f;  // above the dead player's position

  struct Entry {
    int32_t playerId = 0;
    eng::Handle<eng::GameObject> root;
    eng::ui::Button* button = nullptr;
    eng::ui::Text* label = nullptr;
  };

  static ZQCorpseReviveOverlay* instance;
  std::map<int32_t, Entry> entries;
  eng::Handle<eng::GameObject> canvas;
  float nextRefresh = 0;

  // Screen point in pixels, y upward: on a shown revive button.
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static std::string ButtonText();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Refresh();
  void Position();

 private:
  bool Works() const;
  void EnsureCanvas();
  Entry MakeEntry(int32_t id);
  void HideAll();
};
