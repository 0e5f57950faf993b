/*
 * LateUpdate reads the container's amount and colour again, and Refresh turns them into a number
 * of filled rows and, when needed, new sprites. Awake adds the second renderer with its own
 * material and runs the first Refresh at once. Refresh copies the item renderer's state to the
 * fill renderer before it decides about redrawing, so flips, sorting and fading stay in step.
 */
#include "items/LiquidFillPicture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "substances/WaterContainerItem.h"

void LiquidFillPicture::Awake() {
  // Added after the item's own renderer, so that the item's renderer stays the object's first.
  if (GetComponent<eng::SpriteRenderer>()) {
    fillRenderer = gameObject()->AddComponent<eng::SpriteRenderer>();
    fillMaterial = eng::Material::Create(kFillShader);
    fillMaterial->name = kFillMaterial;
    fillRenderer->SetSharedMaterial(fillMaterial);
  }
  Refresh();
}

void LiquidFillPicture::Refresh() {
  auto* wat = GetComponent<WaterContainerItem>();
  auto* item = GetComponent<Item>();
  auto* sr = item ? item->sprite() : nullptr;
  if (!wat || !item || !sr) return;
  const float cap = wat->Capacity();
  const float total = wat->CurrentTotal();
  // A container without capacity counts as empty, which also avoids dividing by zero.
  const float fill = cap > 0 ? total / cap : 0;
  const int rows = ItemPictures::RowsFor(item->id, fill);
  if (fillRenderer) {
    fillRenderer->SetEnabled(sr->enabled() && rows > 0);
    fillRenderer->sortingLayerID = sr->sortingLayerID;
    fillRenderer->sortingOrder = sr->sortingOrder + 1;
    fillRenderer->flipX = sr->flipX;
    fillRenderer->flipY = sr->flipY;
    fillRenderer->lit = sr->lit;
    fillRenderer->forceRenderingOff = sr->forceRenderingOff;
    // White leaves the fill sprite's own colours unchanged; only the item's alpha carries over, so
    // both pictures fade together.
    fillRenderer->color = {1, 1, 1, sr->color.a};
    fillMaterial->SetFloat("_FillAmount", fill);
  }
  // The mix as containers show it.
  eng::Color c{0, 0, 0, 0};
  if (total > 0)
    c = wat->AverageColor();
  c.a = 1;
  // While no rows are filled, a colour change alone redraws nothing. _FillAmount is set above this
  // test because the share can move without changing the row count.
  if (rows == rows_ && (rows == 0 || c == color_)) return;
  rows_ = rows;
  color_ = c;
  sr->sprite = ItemPictures::Get(item->id, rows, c);
  if (fillRenderer) fillRenderer->sprite = ItemPictures::GetFill(item->id, rows, c);
}
