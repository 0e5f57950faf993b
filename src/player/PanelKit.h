#pragma once
// Building blocks of the controller's code-built panels (crafting, trade,
// item customizer): objects on the UI layer, placed rectangles, plain or
// pictured boxes, labels and buttons with a text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiStyle.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace panel_kit {
using Sprites = std::shared_ptr<const std::vector<eng::SpritePtr>>;

eng::GameObject* Make(const std::string& name, eng::GameObject* parent);
eng::ui::RectTransform* Place(eng::GameObject* go, eng::Vector2 pos, eng::Vector2 size,
                              eng::Vector2 anchor = {0.5f, 0.5f}, eng::Vector2 pivot = {0.5f, 0.5f});
// A box of colour `c` (plain white picture unless `sprite`); sliced when the picture has a border.
eng::ui::Image* Box(eng::GameObject* go, eng::Color c, eng::SpritePtr sprite = nullptr, bool raycast = false);
eng::ui::Text* Label(eng::GameObject* go, float size, eng::TextAnchor align, bool wrap = false,
                     Sprites sprites = nullptr);
eng::ui::Button* MakeButton(eng::GameObject* parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                            eng::Color c, eng::SpritePtr sprite = nullptr);
eng::ui::Text* ButtonText(eng::ui::Button* b, const std::string& text, float size);
// Child `i` of `go` (by position), or null.
eng::GameObject* Child(eng::GameObject* go, size_t i);
template <class T>
T* ChildComponent(eng::GameObject* go, size_t i) {
  eng::GameObject* c = Child(go, i);
  return c ? c->template GetComponent<T>() : nullptr;
}
// A screen-space canvas on the 1920 x 1080 reference, scaled by height, drawn at `order`.
eng::GameObject* MakeCanvas(const std::string& name, int order);
// A shown part of `root` lies under the screen point: the interface's own hit test, so a
// panel registered with eng::Stacking takes what its buttons take.
bool HitsUnder(const eng::GameObject* root, eng::Vector2 screenPoint);
}  // namespace panel_kit
