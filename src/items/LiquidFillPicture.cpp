#include "items/LiquidFillPicture.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "substances/WaterContainerItem.h"

void LiquidFillPicture::Refresh() {
  auto* wat = GetComponent<WaterContainerItem>();
  auto* item = GetComponent<Item>();
  auto* sr = GetComponent<eng::SpriteRenderer>();
  if (!wat || !item || !sr) return;
  const float cap = wat->Capacity();
  const float total = wat->CurrentTotal();
  const int rows = ItemPictures::RowsFor(item->id, cap > 0 ? total / cap : 0);
  // The mix as containers show it.
  eng::Color c{0, 0, 0, 0};
  if (total > 0)
    c = wat->AverageColor();
  c.a = 1;
  if (rows == rows_ && (rows == 0 || c == color_)) return;
  rows_ = rows;
  color_ = c;
  sr->sprite = ItemPictures::Get(item->id, rows, c);
}
