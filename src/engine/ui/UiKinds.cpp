/*
 * Sorts a component into UI roles by its dynamic type and keeps the resulting bit mask per
 * concrete type, so the casts run once per type on each thread.
 */
#include "engine/ui/UiKinds.h"

#include <typeindex>
#include <unordered_map>

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

uint32_t KindsOf(const Component* c) {
  // Null gets the same answer as a component with no role.
  if (!c) return 0;
  // Types never change their roles, so the table needs no reset.
  static thread_local std::unordered_map<std::type_index, uint32_t> table;
  std::type_index key(typeid(*c));
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  // Roles combine: a type that derives from several of these classes carries several bits.
  uint32_t k = 0;
  if (dynamic_cast<const RectTransform*>(c)) k |= kUiRectTransform;
  if (dynamic_cast<const Canvas*>(c)) k |= kUiCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kUiCanvasGroup;
  if (dynamic_cast<const Graphic*>(c)) k |= kUiGraphic;
  if (dynamic_cast<const Mask*>(c)) k |= kUiMask;
  if (dynamic_cast<const RectMask2D*>(c)) k |= kUiRectMask;
  if (dynamic_cast<const IUiOverlay*>(c)) k |= kUiOverlay;
  table.emplace(key, k);
  return k;
}

}  // namespace eng::ui
