/*
 * Keeps a chosen index into the options and mirrors it in the caption, and builds the open list
 * from scratch each time it is shown. Show measures the room around the dropdown, then creates a
 * blocker and a list under the root canvas; clicks on the rows come back through SetValue and
 * Hide. The two handles to those objects are the whole open state, so Hide destroys them and the
 * next Show rebuilds the rows from the current options.
 */
#include "engine/ui/UiDropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"

namespace eng::ui {

namespace {
// The list and its blocker draw above ordinary canvases.
constexpr int kListSortingOrder = 30000;

// Overriding the sorting makes the object a layer of its own, and the raycaster lets its graphics
// be hit; a layer without one is skipped by the event system's raycast.
GameObject* MakeLayer(const std::string& name, GameObject* parent, int order) {
  GameObject* go = GameObject::Create(name, parent);
  auto* c = go->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->SetSortingOrder(order);
  go->AddComponent<GraphicRaycaster>();
  return go;
}
}  // namespace

void Dropdown::Start() { RefreshShownValue(); }

// Out-of-range values are clamped: with 3 options, 7 becomes 2 and -1 becomes 0. The caption is
// refreshed even when the value stays the same, but listeners run only on a change, after the new
// value and caption are in place.
void Dropdown::Set(int v, bool notify) {
  if (options.empty()) v = 0;
  else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // The options are public and may shrink without the value following, so an index outside them
  // shows an empty caption and no image.
  const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (captionText) captionText->SetText(o ? o->text : std::string());
  if (captionImage) {
    captionImage->sprite = o ? o->image : nullptr;
    captionImage->SetEnabled(o && o->image);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& opts) {
  options.insert(options.end(), opts.begin(), opts.end());
  RefreshShownValue();
}

// Resets the value to 0 without invoking onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Show();
}

void Dropdown::OnSubmit(BaseEventData& e) {
  Show();
  e.Use();
}

// The list and blocker hang under the root canvas, not under the dropdown, so they would stay on
// the screen if they were not removed here.
void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Show() {
  if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded() || options.empty()) return;
  auto* own = GetComponent<RectTransform>();
  Canvas* root = nullptr;
  // The loop does not stop at the first canvas: the outermost enabled one wins, so the list is not
  // confined to a nested canvas.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c->rootCanvas();
  if (!own || !root) return;
  auto* rootRt = root->GetComponent<RectTransform>();
  Canvas::ForceUpdateCanvases();

  // Blocker: covers the screen, closes the list when pressed.
  GameObject* blocker = MakeLayer("Blocker", root->gameObject(), kListSortingOrder - 1);
  EnsureRectTransform(blocker)->Stretch();
  auto* bimg = blocker->AddComponent<Image>();
  bimg->color = Color::clear();
  auto* bbtn = blocker->AddComponent<Button>();
  bbtn->transition = Selectable::Transition::None;
  // The blocker is not a child of the dropdown, so the listener holds a handle and does nothing
  // once the dropdown is gone.
  bbtn->onClick.AddListener([h = Handle<Dropdown>(this)] {
    if (h) h->Hide();
  });

  // The list opens below the dropdown, or above it when there is more room there; the
  // screen's edges and the rects to keep clear bound the room on each side.
  int count = static_cast<int>(options.size());
  // Corner 0 is the bottom left, 1 the top left and 2 the top right. They are brought into the
  // root's local space so they can be compared with its rectangle, which is why the layout was
  // forced up to date above.
  Vector3 corners[4];
  own->GetWorldCorners(corners);
  Vector2 bottomLeft = rootRt->WorldToLocal(corners[0]);
  Vector2 topLeft = rootRt->WorldToLocal(corners[1]);
  float width = own->size().x;
  Rect rootRect = rootRt->rect();
  float roomBelow = bottomLeft.y - rootRect.y, roomAbove = rootRect.yMax() - topLeft.y;
  for (const auto& h : keepClear) {
    RectTransform* k = h.get();
    if (!k || !k->gameObject()->activeInHierarchy()) continue;
    Vector3 kc[4];
    k->GetWorldCorners(kc);
    Vector2 kMin = rootRt->WorldToLocal(kc[0]), kMax = rootRt->WorldToLocal(kc[2]);
    if (kMax.x <= bottomLeft.x || kMin.x >= bottomLeft.x + width) continue;  // not in the list's column
    // A rect wholly below or above shortens the room on that side; one level with the dropdown
    // limits neither. With the dropdown's bottom at -100 and a rect's top at -190, the room below
    // is at most 90, three rows of 30.
    if (kMax.y <= bottomLeft.y) roomBelow = std::min(roomBelow, bottomLeft.y - kMax.y);
    else if (kMin.y >= topLeft.y) roomAbove = std::min(roomAbove, kMin.y - topLeft.y);
  }
  // Whole rows that fit, capped by the option count and maxVisibleItems. With 10 options, a cap of
  // 8 and rows of 30, room 100 below gives 3 and room 200 above gives 6, so the list opens above
  // with height 180. Below wins when it holds every wanted row, and on a tie.
  auto fits = [&](float room) { return std::clamp(static_cast<int>(room / itemHeight), 0, std::min(count, maxVisibleItems)); };
  bool below = fits(roomBelow) >= std::min(count, maxVisibleItems) || fits(roomBelow) >= fits(roomAbove);
  // At least one row is shown, even where none fits.
  int shown = std::max(1, fits(below ? roomBelow : roomAbove));
  float height = itemHeight * static_cast<float>(shown);

  GameObject* list = MakeLayer("Dropdown List", root->gameObject(), kListSortingOrder);
  auto* lrt = EnsureRectTransform(list);
  // The pivot is the list's corner that touches the dropdown: its top left when opening below, its
  // bottom left when opening above, so the height grows away from the dropdown.
  lrt->SetPivot({0, below ? 1.0f : 0.0f});
  lrt->SetSizeDelta({width, height});
  lrt->SetAnchoredPosition(below ? bottomLeft : topLeft);
  list->AddComponent<Image>()->color = listColor;
  list->AddComponent<RectMask2D>();
  GameObject* content = GameObject::Create("Content", list);
  auto* crt = EnsureRectTransform(content);
  // The content hangs from the list's top edge, takes its width and is tall enough for every row,
  // so it may be taller than the list; the mask cuts off the rest.
  crt->SetAnchors({0, 1}, {1, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSizeDelta({0, itemHeight * static_cast<float>(count)});
  crt->SetAnchoredPosition({0, 0});
  if (count > shown) {
    auto* sr = list->AddComponent<ScrollRect>();
    sr->content = crt;
    sr->horizontal = false;
    sr->movementType = ScrollRect::MovementType::Clamped;
    sr->scrollSensitivity = itemHeight;  // a wheel step is a row
  }
  for (int i = 0; i < count; ++i) {
    const OptionData& o = options[static_cast<size_t>(i)];
    GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + o.text, content);
    auto* irt = EnsureRectTransform(item);
    irt->SetAnchors({0, 1}, {1, 1});
    irt->SetPivot({0.5f, 1});
    irt->SetSizeDelta({0, itemHeight});
    // Rows stack downwards from the content's top: with height 30, row 2 sits at -60.
    irt->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    auto* img = item->AddComponent<Image>();
    // The highlight is set while building; a value changed while the list is open does not
    // recolour the rows.
    img->color = i == value_ ? selectedItemColor : itemColor;
    auto* btn = item->AddComponent<Button>();
    btn->onClick.AddListener([h = Handle<Dropdown>(this), i] {
      if (!h) return;
      // SetValue comes before Hide, so onValueChanged listeners still see the list as expanded.
      h->SetValue(i);
      h->Hide();
    });
    GameObject* label = GameObject::Create("Item Label", item);
    EnsureRectTransform(label)->Stretch({8, 0}, {-8, 0});
    auto* t = label->AddComponent<Text>();
    t->SetText(o.text);
    t->raycastTarget = false;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    t->enableWordWrapping = false;
    t->overflowMode = Text::Overflow::Ellipsis;
    if (captionText) {
      t->font = captionText->font;
      t->fontSize = captionText->fontSize;
    }
  }
  list_ = Handle<GameObject>(list);
  blocker_ = Handle<GameObject>(blocker);
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Engine::Destroy(l);
  if (GameObject* b = blocker_.get()) Engine::Destroy(b);
  // Clearing the handles makes IsExpanded false at once, and a second Hide finds nothing to
  // destroy.
  list_.reset();
  blocker_.reset();
}

}  // namespace eng::ui
