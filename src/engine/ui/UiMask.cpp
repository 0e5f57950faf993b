/*
 * Tests whether a component clips now; null and disabled ones don't.
 */
#include "engine/ui/UiMask.h"

namespace eng::ui {

bool IsClipping(const Component* c) {
  return c && c->enabled() && (dynamic_cast<const Mask*>(c) || dynamic_cast<const RectMask2D*>(c));
}

}  // namespace eng::ui
