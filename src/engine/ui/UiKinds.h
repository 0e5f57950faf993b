#pragma once
// What UI roles a component's type plays, worked out once per type: the UI
// walks (drawing, raycasts) check every component of every element each
// frame, and failed dynamic casts are costly.
#include <cstdint>

#include "engine/core/Component.h"

namespace eng::ui {

enum UiKind : uint32_t {
  kUiRectTransform = 1, kUiCanvas = 2, kUiCanvasGroup = 4, kUiGraphic = 8, kUiMask = 16, kUiRectMask = 32,
  kUiOverlay = 64
};

uint32_t KindsOf(const Component* c);

}  // namespace eng::ui
