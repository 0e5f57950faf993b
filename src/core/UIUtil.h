#pragma once
// Hit tests of the retained UI at the pointer, cached per frame (up to 8
// positions, each reusing one hit list), and tooltip lookup.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

namespace eng::ui {
class RectTransform;
}

namespace eng::ui { class EventSystem; }

class UIUtil : public eng::Component {
 public:
  using Hits = std::vector<eng::ui::RaycastResult>;
  static constexpr int kCachedPositions = 8;
  static constexpr const char* kUiLayerName = "UI";
  static constexpr const char* kContextMenuTag = "ContextMenu";

  // The hits at the position (default: the input facade's pointer). The list
  // belongs to the cache: read it within the frame.
  static const Hits& GetEventSystemRaycastResults();
  static const Hits& GetEventSystemRaycastResults(eng::Vector2 screenPosition);
  static const Hits& GetEventSystemRaycastResultsContext() { return GetEventSystemRaycastResults(); }
  static bool IsPointerOverUIElement();
  static bool IsPointerOverUIElement(const Hits& hits);
  static bool IsPointerOverContextMenu();
  static bool IsPointerOverUIElementContext(const Hits& hits);
  // (tipName, tipDesc) of the first hit carrying a UITooltip; two empty texts otherwise.
  static std::pair<std::string, std::string> GetUITooltip(const Hits& hits);
  static void InvalidateRaycasts();
  // Puts an interface object and all below it on the "UI" layer, so the pointer
  // over it counts as over the interface (no world hover, no strike).
  static void PutOnUiLayer(eng::GameObject* root);
  // Gives `go` a rectangle: anchors, pivot, anchored position and size in one call
  // (the panels the game builds in code).
  static eng::ui::RectTransform* PlaceRect(eng::GameObject* go, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                                           eng::Vector2 pivot, eng::Vector2 pos, eng::Vector2 size);

  // Hit tests run so far (tests and the benchmark measure the cache by it).
  static int raycastCount();
};
