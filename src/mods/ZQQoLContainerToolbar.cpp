// The quality-of-life mod's container toolbar: five buttons above the open
// container's panel (sort by name, weight or condition; take all; store all),
// kept alive by the mod manager's per-frame tick while the mod is on, which
// also keeps the grouping, the panel guard and the worn-items carousel.
#include <algorithm>
#include <functional>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/UIUtil.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/Item.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerCamera.h"

namespace {

struct ToolbarState {
  eng::Handle<eng::GameObject> toolbar;
  // Buttons, labels, kButtonNames and the rows of kTexts share one index: 0 to 2 sort, 3 takes all
  // and 4 stores all. Reordering one means reordering the others.
  eng::Handle<eng::ui::Button> buttons[5];
  eng::Handle<eng::ui::Text> labels[5];
  // Mode and direction of the last sort press. They outlive the open container, so the same button
  // pressed on the next one flips the direction.
  std::string lastSort;
  bool descending = false;
};

ToolbarState& St() {
  static auto* s = [] {
    auto* p = new ToolbarState();
    eng::Statics::RegisterReset("ZQQoLMobileAdapter.toolbar", [p] { *p = ToolbarState(); });
    return p;
  }();
  return *s;
}

// The labels by interface language: prefix tests ignoring case, in this order.
const char* Label(int button) {
  static const char* const kTexts[5][5] = {
      {"이름 정렬", "按名称排序", "名前順", "Nombre", "Name"},
      {"무게 정렬", "按重量排序", "重量順", "Peso", "Weight"},
      {"상태", "状态", "状態", "Estado", "Condition"},
      {"모두 꺼내기", "全部取出", "全て取る", "Sacar", "Take all"},
      {"모두 넣기", "全部放入", "全て入れる", "Guardar", "Store all"},
  };
  // The code is lowered once for all tests: "zh-TW" becomes "zh-tw" and picks column 1, while a
  // code without a match, such as "fr", stays on the English column 4.
  std::string code = eng::ToLower(ZQLanguageRuntime::CurrentCode());
  if (code.empty()) code = "en";
  int col = 4;
  if (eng::StartsWith(code, "ko")) col = 0;
  else if (eng::StartsWith(code, "zh")) col = 1;
  else if (eng::StartsWith(code, "ja")) col = 2;
  else if (eng::StartsWith(code, "es")) col = 3;
  return kTexts[button][col];
}

Container* OpenContainer(PlayerCamera* cam) {
  return cam && cam->currentContainer ? cam->currentContainer->container() : nullptr;
}

// Returns the items in child order as a separate list, so callers may move items while going
// through it. allItems turns false when some child has no Item component.
std::vector<Item*> ChildItems(Container* c, bool& allItems) {
  std::vector<Item*> out;
  allItems = true;
  for (const auto& ch : c->gameObject()->children()) {
    Item* it = ch->GetComponent<Item>();
    if (it) out.push_back(it);
    else allItems = false;
  }
  return out;
}

// Each button is named for what it does, so a script can aim at it.
constexpr const char* kButtonNames[5] = {"SortName", "SortWeight", "SortCondition", "TakeAll", "StoreAll"};

void MakeButton(eng::GameObject* toolbar, int index, std::function<void()> action, PlayerCamera* cam) {
  auto* go = eng::GameObject::Create(kButtonNames[index], toolbar);
  go->AddComponent<eng::ui::RectTransform>();
  auto* img = go->AddComponent<eng::ui::Image>();
  img->color = {0.1f, 0.1f, 0.12f, 0.96f};
  auto* b = go->AddComponent<eng::ui::Button>();
  b->onClick.AddListener(std::move(action));
  auto* lgo = eng::GameObject::Create("Label", go);
  auto* lrt = lgo->AddComponent<eng::ui::RectTransform>();
  lrt->SetAnchors({0, 0}, {1, 1});
  lrt->SetOffsetMin({4, 2});
  lrt->SetOffsetMax({-4, -2});
  auto* t = lgo->AddComponent<eng::ui::Text>();
  if (cam->containerText) t->font = cam->containerText->font;
  t->fontSize = 18;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->color = eng::Color::white();
  t->raycastTarget = false;
  // The text shrinks from 18 down to 12 to fit, since label lengths differ between languages.
  t->enableAutoSizing = true;
  t->fontSizeMin = 12;
  t->fontSizeMax = 18;
  St().buttons[index] = b;
  St().labels[index] = t;
}

}  // namespace

bool ZQQoLMobileAdapter::CanSort(PlayerCamera* cam) {
  return Enabled() && cam && cam->currentContainer && cam->containerMenu && cam->containerMenu->activeInHierarchy();
}

// Stricter than sorting, which only reorders: moving items also needs single player, running time,
// no item being dragged and a conscious body.
bool ZQQoLMobileAdapter::CanTransfer(PlayerCamera* cam) {
  return CanSort(cam) && !ZQMultiplayerState::Enabled && eng::Time::timeScale() > 0 && !cam->dragItem && cam->body &&
         cam->body->conscious();
}

// Sorts by rewriting the sibling order of the container's children. Returns false, with that order
// untouched, when the mod is off, there is no container, a child is not an item or building the
// keys throws.
bool ZQQoLMobileAdapter::SortContents(Container* container, const std::string& mode, bool desc) {
  if (!Enabled() || !container) return false;
  bool all = true;
  std::vector<Item*> items = ChildItems(container, all);
  // The indexes written at the end run from 0 to n-1 and assume that the items are the only
  // children.
  if (!all) return false;
  struct Key {
    Item* item;
    std::string name, lowerName;
    float weight;
    size_t position;
  };
  // Names and weights are read once per item here instead of in every comparison.
  std::vector<Key> keys;
  try {
    for (size_t i = 0; i < items.size(); ++i) {
      std::string n = Locale::GetItem(items[i]->id);
      if (n.empty()) n = items[i]->id;
      keys.push_back({items[i], n, eng::ToLower(n), items[i]->totalWeight(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
      // Favourites come first in either direction, because this test returns before the reversal
      // below.
      if (a.item->favourited != b.item->favourited) return a.item->favourited;
      int k = 0;
      if (mode == "weight") k = a.weight < b.weight ? -1 : a.weight > b.weight ? 1 : 0;
      else if (mode == "condition")
        k = a.item->condition < b.item->condition ? -1 : a.item->condition > b.item->condition ? 1 : 0;
      // The name decides for mode "name", which leaves k at 0, and also breaks ties of weight and
      // condition.
      if (k == 0) k = a.lowerName < b.lowerName ? -1 : a.lowerName > b.lowerName ? 1 : 0;
      // The reversal covers the name tie-break too. By weight descending, Axe 5, Bolt 5 and Nail 2
      // come out as Bolt, Axe, Nail.
      if (desc) k = -k;
      if (k != 0) return k < 0;
      // Item id and then old position settle what is left, unaffected by the direction, so the
      // order is total and repeatable.
      if (a.item->id != b.item->id) return a.item->id < b.item->id;
      return a.position < b.position;
    });
  } catch (...) {
    return false;
  }
  // Places are filled from the front: each item still stands behind those already placed, so
  // moving it to i does not shift them.
  for (size_t i = 0; i < keys.size(); ++i) keys[i].item->transform().SetSiblingIndex(static_cast<int>(i));
  return true;
}

void ZQQoLMobileAdapter::SortCurrent(const std::string& mode) {
  PlayerCamera* cam = PlayerCamera::main;
  if (!CanSort(cam)) return;
  auto& s = St();
  // Pressing the same button again flips the direction. A new mode starts with A to Z for names
  // and with the highest value for weight and condition: name, name, weight gives A to Z, Z to A,
  // heaviest first.
  if (mode == s.lastSort) {
    s.descending = !s.descending;
  } else {
    s.lastSort = mode;
    s.descending = mode != "name";
  }
  if (SortContents(OpenContainer(cam), mode, s.descending)) {
    cam->RepopulateContainer();
    cam->PlayUISound(PlayerCamera::UISoundType::MiniClick, 1);
  } else {
    cam->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
  }
}

void ZQQoLMobileAdapter::TakeAll() {
  PlayerCamera* cam = PlayerCamera::main;
  if (!CanTransfer(cam)) return;
  Container* c = OpenContainer(cam);
  if (!c) return;
  bool all = true;
  for (Item* it : ChildItems(c, all)) {
    // The slot is looked up anew for each item, since the pick-up before it may have filled one.
    // When none is free, the rest stays in the container.
    auto slot = cam->body->FirstEmptySlot();
    if (!slot) break;
    cam->body->PickUpItem(it, *slot, true);
  }
  cam->RepopulateContainer();
}

void ZQQoLMobileAdapter::StoreAll() {
  PlayerCamera* cam = PlayerCamera::main;
  if (!CanTransfer(cam)) return;
  Container* c = OpenContainer(cam);
  if (!c) return;
  Body* body = cam->body;
  for (int i = 0; i < static_cast<int>(body->slots.size()); ++i) {
    Item* it = body->GetItem(i);
    // Containers stay in their slots, both the open one and any other the player carries.
    if (!it || it == cam->currentContainer || it->container()) continue;
    // An item that does not fit is passed over and the loop goes on, so a smaller one in a later
    // slot can still go in.
    if (c->CanHoldItem(it)) c->LoadItem(it);
  }
  cam->RepopulateContainer();
}

// Takes back what the tick changed on the panel, meaning scroll offset, grouping and worn-items
// view, before dropping the toolbar.
void ZQQoLMobileAdapter::RemoveToolbar() {
  ResetContainerScroll();
  RestoreContainerStacking();
  RestoreWearables();
  auto& s = St();
  if (eng::GameObject* t = s.toolbar.get()) {
    // Hidden first, because a destroyed object can linger until its removal is carried out.
    t->SetActive(false);
    eng::Engine::Destroy(t);
  }
  s.toolbar = nullptr;
}

namespace {
// The screen boxes (y up) of what stands in the top right corner above the container panel:
// the HUD's time-speed readout and icons, and the mod's run timer.
std::vector<eng::Rect> CornerBoxes(PlayerCamera* cam) {
  std::vector<eng::Rect> out;
  std::vector<eng::Component*> row(cam->speedImages.begin(), cam->speedImages.end());
  row.push_back(cam->timescaleText);
  for (eng::Component* c : row)
    if (auto* rt = c && c->gameObject()->activeInHierarchy() ? c->GetComponent<eng::ui::RectTransform>() : nullptr)
      out.push_back(rt->worldRect());
  if (ZQQoLMobileRuntime::Active() && ZQQoLMobileRuntime::Timer()) {
    const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
    const eng::Rect t = ZQQoLMobileRuntime::TimerRect({W, H});  // y down
    // Flips the timer box to y up: on a screen 1080 high, y 20 with height 40 gives 1080 - 20 - 40
    // = 1020.
    out.push_back({t.x, H - t.y - t.height, t.width, t.height});
  }
  return out;
}
}  // namespace

void ZQQoLMobileAdapter::KeepToolbarClearOfTheCorner(PlayerCamera* cam) {
  auto* rt = St().toolbar ? St().toolbar->GetComponent<eng::ui::RectTransform>() : nullptr;
  if (!rt) return;
  // The toolbar stands centred above the panel; where that would put it over the corner's
  // readouts it moves left (never right of its place, never off the screen's left edge).
  const eng::Rect now = rt->worldRect();
  // Screen pixels per canvas unit, taken from the toolbar's drawn width against its set width. A
  // width of zero gives no usable scale and ends the call.
  const float scale = now.width / kToolbarSize.x;
  if (scale <= 0) return;
  const float offset = rt->anchoredPosition().x * scale;
  // The shift from the last tick is taken out first, so each tick starts from the centred place
  // and the toolbar returns there once the corner is free.
  eng::Rect home{now.x - offset, now.y, now.width, now.height};
  float shift = 0;
  for (const eng::Rect& b : CornerBoxes(cam)) {
    const eng::Rect at{home.x + shift, home.y, home.width, home.height};
    // Each box is tested against the place shifted so far. With the home right edge at 1500 and a
    // box starting at 1400, the shift is 1400 - 4 - 1500 = -104, which leaves a gap of 4 pixels.
    if (at.Overlaps(b)) shift = std::min(shift, b.x - 4 - home.xMax());
  }
  // At -home.x the left edge sits at 0; staying on the screen wins over clearing the corner.
  shift = std::max(shift, -home.x);
  rt->SetAnchoredPosition({shift / scale, kToolbarRaise});
}

// Builds the toolbar when there is none, refreshes its state and then runs grouping, scrolling and
// carousel. The toolbar comes first because the scroll code reads its rectangle to leave touches
// on it alone.
void ZQQoLMobileAdapter::Tick() {
  if (!Enabled()) return;
  PlayerCamera* cam = PlayerCamera::main;
  if (!cam || !cam->containerMenu || !cam->containerText) return;
  auto& s = St();
  // A toolbar hanging on another menu object is removed, which empties the handle, so the block
  // below builds a new one in the same tick.
  if (s.toolbar && s.toolbar->parent() != cam->containerMenu) RemoveToolbar();
  if (!s.toolbar) {
    auto* go = eng::GameObject::Create("ZQ QoL Container Sorting", cam->containerMenu);
    auto* rt = go->AddComponent<eng::ui::RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, kToolbarRaise});
    rt->SetSizeDelta(kToolbarSize);
    auto* layout = go->AddComponent<eng::ui::HorizontalLayoutGroup>();
    layout->spacing = 8;
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;
    s.toolbar = go;
    MakeButton(go, 0, [] { SortCurrent("name"); }, cam);
    MakeButton(go, 1, [] { SortCurrent("weight"); }, cam);
    MakeButton(go, 2, [] { SortCurrent("condition"); }, cam);
    MakeButton(go, 3, [] { TakeAll(); }, cam);
    MakeButton(go, 4, [] { StoreAll(); }, cam);
    // On the interface layer like the panel it sits on: the pointer over it is over the
    // interface (no world hover or tooltip under it, and its buttons take the clicks).
    UIUtil::PutOnUiLayer(go);
  }
  s.toolbar->SetActive(cam->containerMenu->activeInHierarchy() && cam->currentContainer);
  if (s.toolbar->activeSelf()) KeepToolbarClearOfTheCorner(cam);
  const bool sort = CanSort(cam), transfer = CanTransfer(cam);
  for (int i = 0; i < 5; ++i) {
    // Set on every tick, so the buttons follow changes such as a drag or a pause, and the labels a
    // change of language.
    if (auto* b = s.buttons[i].get()) b->SetInteractable(i < 3 ? sort : transfer);
    if (auto* t = s.labels[i].get()) t->SetText(Label(i));
  }
  ApplyContainerStacking(cam);
  HandleContainerScroll(cam);
  HandleWearableCarousel(cam);
}

eng::GameObject* ZQQoLMobileAdapter::Toolbar() { return St().toolbar.get(); }
