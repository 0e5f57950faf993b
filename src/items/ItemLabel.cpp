/*
 * Binds a label to an item by copying its sprite, fitting the icon's size to it and setting up the
 * tooltip.
 */
#include "items/ItemLabel.h"

#include "core/UITooltip.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

void ItemLabel::SetItem(Item* item) {
  refItem = item;
  if (icon && item) {
    auto* sr = item->sprite();
    icon->sprite = sr ? sr->sprite : nullptr;
    if (icon->sprite)
      if (auto* rt = icon->GetComponent<eng::ui::RectTransform>())
        rt->SetSizeDelta(PlayerCamera::ImageSizeDelta({icon->sprite->rect.width, icon->sprite->rect.height}, 5, 40));
  }
  if (tip) tip->skipLocale = true;
  // The drag state is read at this moment; during a drag the label is no raycast target.
  if (image) image->raycastTarget = !(PlayerCamera::main && PlayerCamera::main->dragItem);
}
