#include "items/InvButton.h"

#include <cmath>

#include "body/Body.h"
#include "core/UITooltip.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Container.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"

namespace {
void SizeLike(eng::ui::Image* img, const eng::SpritePtr& sprite, float pixelSize, float maxSize) {
  if (!img || !sprite) return;
  if (auto* rt = img->GetComponent<eng::ui::RectTransform>())
    rt->SetSizeDelta(PlayerCamera::ImageSizeDelta({sprite->rect.width, sprite->rect.height}, pixelSize, maxSize));
}
}  // namespace

Body* InvButton::body() const { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

Item* InvButton::GetItem() const {
  if (slot < 0) return refItem;
  Body* b = body();
  return b ? b->GetItem(slot) : nullptr;
}

bool InvButton::TryGetItem(Item*& item) const {
  item = GetItem();
  return item != nullptr;
}

bool InvButton::Overlaps(eng::Vector2 pointer) const {
  if (!centerButtons) return true;
  if (!PlayerCamera::main) return false;
  float d = eng::Vector2::Distance(PlayerCamera::main->radialMenuCentre, pointer) / PlayerCamera::uiScale;
  return d > kRadialInner && d <= kRadialOuter;
}

void InvButton::UpdateRefs() {
  if (!image) image = GetComponent<eng::ui::Image>();
  if (!tooltip) tooltip = GetComponent<UITooltip>();
  if (!waterFill) {
    auto* go = eng::GameObject::Create("Waterfill", gameObject());
    go->transform().SetAsFirstSibling();
    go->AddComponent<eng::ui::RectTransform>();
    if (itemImg) {
      go->transform().SetLocalPosition(itemImg->transform().localPosition());
      go->transform().SetLocalRotation(itemImg->transform().localRotation());
    }
    go->transform().SetLocalScale({1, 1, 1});
    waterFill = go->AddComponent<eng::ui::Image>();
    waterFill->color = eng::Color::clear();
    waterFill->type = eng::ui::Image::Type::Filled;
    waterFill->fillMethod = eng::ui::Image::FillMethod::Vertical;
    waterFill->fillOrigin = 0;
    waterFill->SetFillAmount(0);
    waterFill->raycastTarget = false;
    go->SetActive(false);
  }
  if (tooltip) tooltip->skipLocale = true;
}

void InvButton::UpdateGraphic() {
  Item* item = GetItem();
  Body* b = body();
  float alpha = 1;
  if (item && !item->pendingDestroy()) {
    const ItemInfo* s = Item::TryGetItem(item->id);
    auto* sr = item->sprite();
    eng::SpritePtr sprite = sr ? sr->sprite : nullptr;
    if (itemImg) {
      itemImg->SetEnabled(true);
      itemImg->sprite = sprite;
      itemImg->color = eng::Color::white();
    }
    if (woundView && s) {
      alpha = s->ActuallyUsableOnLimb(item) ? 1.0f : 0.1f;
      if (itemImg) itemImg->color = eng::Color{1, 1, 1, alpha};
      if (locked) locked->gameObject()->SetActive(b && !b->aboveMedicalCutoff() && !s->ignoreDepression);
    }
    SizeLike(itemImg, sprite, 3, maxImageSize);
    if (itemCond) {
      eng::Color c = PlayerCamera::ConditionToColor(item->condition);
      c.a = alpha;
      itemCond->color = c;
      if (Container* ct = item->container(); ct && ct->maxWeight > 0)
        itemCond->SetFillAmount(ct->GetHoldingWeight() / ct->maxWeight);
      else
        itemCond->SetFillAmount(item->condition);
    }
    if (tooltip) {
      auto [name, desc] = PlayerCamera::ItemHoverDescription(item);
      tooltip->tipName = name;
      tooltip->tipDesc = desc;
    }
    auto* wat = item->GetComponent<WaterContainerItem>();
    auto* li = dynamic_cast<const LiquidItemInfo*>(s);
    if (waterFill) {
      bool show = li && wat && wat->hasSprite && li->capacity > 0;
      waterFill->gameObject()->SetActive(show);
      if (show) {
        SizeLike(waterFill, sprite, 3, maxImageSize);
        eng::Color c = wat->AverageColor();
        c.a = alpha;
        waterFill->color = c;
        waterFill->SetFillAmount(wat->CurrentTotal() / li->capacity);
      }
    }
  } else {
    if (itemImg) itemImg->SetEnabled(false);
    if (itemCond) itemCond->SetFillAmount(0);
    if (tooltip) tooltip->tipName.clear();
    if (slot < 0) {
      eng::Engine::Destroy(gameObject());
      return;
    }
    alpha = woundView ? 0.1f : 0.5f;
    if (woundView && locked) locked->gameObject()->SetActive(b && !b->aboveMedicalCutoff());
    if (waterFill) waterFill->gameObject()->SetActive(false);
  }
  if (image && slot >= 0 && !woundView) image->sprite = item ? mutedSprite : normalSprite;

  available_ = true;
  if (slot >= 0) {
    InventorySlot* s = b && static_cast<size_t>(slot) < b->slots.size() ? b->slots[slot] : nullptr;
    Item* drag = PlayerCamera::main ? PlayerCamera::main->dragItem : nullptr;
    const ItemInfo* ds = drag ? Item::TryGetItem(drag->id) : nullptr;
    available_ = s && s->canPickUp() && (!drag || !ds || !ds->onlyHoldInHands || s->isHand);
  }
  if (PlayerCamera::main && PlayerCamera::main->dragItem && item)
    if (Container* ct = item->container(); ct && !ct->CanHoldItem(PlayerCamera::main->dragItem)) available_ = false;
  eng::Color c = available_ ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0, 0, 1};
  if (miniHovered) c = eng::Color{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1};
  if (item && item->colorSwatch >= 1 && item->colorSwatch < static_cast<int>(Item::ColorSwatches.size())) {
    const eng::Color& sw = Item::ColorSwatches[item->colorSwatch];
    c = eng::Color{c.r * sw.r, c.g * sw.g, c.b * sw.b, 1};
  }
  c.a = alpha;
  background_ = c;
  if (image) image->color = c;
}

void InvButton::Update() {
  eng::Vector3 target = hovered ? eng::Vector3{0.85f, 0.85f, 0.85f} : eng::Vector3{1, 1, 1};
  eng::Vector3 cur = transform().localScale();
  float f = eng::mathf::Clamp01(eng::Time::deltaTime() * 7.5f);
  transform().SetLocalScale(cur + (target - cur) * f);
  hovered = false;
  UpdateGraphic();
  miniHovered = false;
}
