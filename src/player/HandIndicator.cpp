#include "player/HandIndicator.h"

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQMobileControls.h"

void HandIndicator::Update() {
  // Follows the body, so a hand made active any other way shows too.
  PlayerCamera* pc = PlayerCamera::main;
  if (!handSwapImage || !pc || !pc->body) return;
  // The touch Inventory key ends 63 canvas units from the edge: while it shows, the picture is
  // drawn smaller against the edge, clear of it.
  const bool touch = ZQMobileControls::EntryKeyShown("Inventory");
  if (auto* rt = handSwapImage->GetComponent<eng::ui::RectTransform>()) {
    const eng::Vector2 size = touch ? eng::Vector2{60, 58} : eng::Vector2{72, 70};
    if (rt->sizeDelta().x != size.x) {
      rt->SetSizeDelta(size);
      rt->SetAnchoredPosition({-size.x / 2, rt->anchoredPosition().y});
    }
  }
  const auto& s = handSwapSprites[pc->body->handSlot == 1 ? 1 : 0];
  if (handSwapImage->sprite != s) handSwapImage->sprite = s;
}
