/*
 * Converts design units to anchored canvas positions, and supplies the art and key lookups the
 * touch controls share.
 */
#include "port/touch/ZQEntryLayout.h"

#include "core/KeyBinds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "port/touch/ZQEntryArt.h"

namespace ZQEntryLayout {

// For x = 205 the anchor is the right edge and the offset (205 - 240) * 4 = -140; for x = -80 it
// is the left edge and 160. Exactly 0 counts as left or bottom.
void Place(eng::ui::RectTransform* rect, float x, float y, eng::Vector2 sizeUnits) {
  eng::Vector2 anchor{x > 0 ? 1.0f : 0.0f, y > 0 ? 1.0f : 0.0f};
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({(x > 0 ? x - 240 : x + 240) * Unit, (y > 0 ? y - 135 : y + 135) * Unit});
  rect->SetSizeDelta(sizeUnits * Unit);
}

eng::ui::Image* AddArt(eng::GameObject* element, const std::string& art) {
  auto* img = element->GetComponent<eng::ui::Image>();
  if (!img) img = element->AddComponent<eng::ui::Image>();
  img->sprite = ZQEntryArt::Get(art);
  img->color = eng::Color::white();
  img->raycastTarget = true;
  return img;
}

int Bind(const std::string& action, int fallback) {
  try {
    int k = KeyBinds::GetBind(action);
    return k ? k : fallback;
  } catch (...) {
    return fallback;
  }
}

}  // namespace ZQEntryLayout
