/*
 * Assembles interface objects step by step: Make creates the object on the UI layer, Place sets
 * its rectangle, and Box or Label adds what is seen. MakeButton chains these, and ButtonText then
 * adds the caption as a child. MakeCanvas supplies the root and makes sure of an event system,
 * which HitsUnder needs for its hit test.
 */
#include "player/PanelKit.h"

#include "core/UIUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/CraftingPanelPictures.h"

namespace panel_kit {
namespace ui = eng::ui;

eng::GameObject* Make(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->SetLayer(eng::LayerMask::NameToLayer("UI"));
  return go;
}

ui::RectTransform* Place(eng::GameObject* go, eng::Vector2 pos, eng::Vector2 size, eng::Vector2 anchor,
                         eng::Vector2 pivot) {
  // The one anchor serves as both minimum and maximum, so the rectangle keeps a fixed size instead
  // of stretching with its parent.
  return UIUtil::PlaceRect(go, anchor, anchor, pivot, pos, size);
}

ui::Image* Box(eng::GameObject* go, eng::Color c, eng::SpritePtr sprite, bool raycast) {
  auto* img = go->AddComponent<ui::Image>();
  // The fallback comes first because the sprite's border is read below.
  img->sprite = sprite ? sprite : crafting_pictures::White();
  img->color = c;
  img->raycastTarget = raycast;
  if (img->sprite->border.any()) img->type = ui::Image::Type::Sliced;
  return img;
}

ui::Text* Label(eng::GameObject* go, float size, eng::TextAnchor align, bool wrap, Sprites sprites) {
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = size;
  t->alignment = align;
  t->enableWordWrapping = wrap;
  // Text lets the pointer through, so a press on a caption reaches the button's box beneath it.
  t->raycastTarget = false;
  t->sprites = sprites ? sprites : crafting_pictures::RichTextSprites();
  return t;
}

ui::Button* MakeButton(eng::GameObject* parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                       eng::Color c, eng::SpritePtr sprite) {
  eng::GameObject* go = Make(name, parent);
  Place(go, pos, size);
  // The box must be a raycast target, as it is the graphic through which the button is hit.
  Box(go, c, sprite, true);
  return go->AddComponent<ui::Button>();
}

ui::Text* ButtonText(ui::Button* b, const std::string& text, float size) {
  eng::GameObject* go = Make("Text", b->gameObject());
  // The caption fills the whole button, so the centred alignment is relative to the button's own
  // size.
  go->AddComponent<ui::RectTransform>()->Stretch();
  ui::Text* t = Label(go, size, eng::TextAnchor::MiddleCenter);
  t->SetText(text);
  return t;
}

eng::GameObject* Child(eng::GameObject* go, size_t i) {
  if (!go || i >= go->children().size()) return nullptr;
  return go->children()[i].get();
}

eng::GameObject* MakeCanvas(const std::string& name, int order) {
  // Only one event system is wanted, so a second canvas uses the one already current.
  if (!ui::EventSystem::current()) Make("EventSystem", nullptr)->AddComponent<ui::EventSystem>();
  eng::GameObject* root = Make(name, nullptr);
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(order);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // 1 means height alone decides: a 2560 x 1440 screen scales by 1440 / 1080, about 1.33, whatever
  // its width.
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<ui::GraphicRaycaster>();
  return root;
}

bool HitsUnder(const eng::GameObject* root, eng::Vector2 p) {
  if (!root || !root->activeInHierarchy()) return false;
  ui::EventSystem* es = ui::EventSystem::current();
  if (!es) return false;
  for (const ui::RaycastResult& h : es->RaycastAll(p))
    for (const eng::GameObject* g = h.gameObject; g; g = g->parent())
      if (g == root) return true;
  return false;
}
}  // namespace panel_kit
