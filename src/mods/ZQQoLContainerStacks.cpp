// The quality-of-life mod's container grouping and panel guard: identical
// items of the open container collapse into one cell with a count badge that
// expands the group, and the content panel is held at its place so the cells,
// closed up by the grouping, stay inside it.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"

namespace {

constexpr const char* kBadgeName = "ZQ Stack Count";

// Shared by the grouping and the scroll code, which run on each toolbar tick. The stack fields
// belong to one container object and the scroll fields to one pair of container and content panel;
// a change of either starts them afresh.
struct StackState {
  eng::Handle<eng::GameObject> stackContainer;
  std::set<std::string> expandedStacks;
  int stackedVisibleCount = 0;
  eng::Handle<eng::GameObject> scrollContainer;
  eng::Handle<eng::ui::RectTransform> scrollContent;
  eng::Vector2 scrollOrigin{0, 0};
  float scrollY = 0;
  // The finger that owns the drag, or -1 when no drag is running.
  int scrollFinger = -1;
  eng::Vector2 scrollLast{0, 0};
};

// The state is allocated once and never freed. The registered reset assigns a fresh value in
// place, so the pointer it captured stays valid.
StackState& St() {
  static auto* s = [] {
    auto* p = new StackState();
    eng::Statics::RegisterReset("ZQQoLMobileAdapter.stacks", [p] { *p = StackState(); });
    return p;
  }();
  return *s;
}

eng::GameObject* CurrentContainerObject(PlayerCamera* cam) {
  return cam && cam->currentContainer ? cam->currentContainer->gameObject() : nullptr;
}

eng::GameObject* FindBadge(eng::GameObject* cell) {
  // A destroyed badge can still be listed as a child, so one pending destruction does not count;
  // reusing it would lose the count when it goes.
  for (const auto& ch : cell->children())
    if (ch->name() == kBadgeName && !ch->pendingDestroy()) return ch.get();
  return nullptr;
}

// Liquid containers carry their own contents, so each is its own group.
std::string StackKey(Item* item) {
  // The instance id keeps two liquid containers with the same item id apart, for example
  // "flask#101" and "flask#102".
  if (item->GetComponent<WaterContainerItem>())
    return item->id + "#" + std::to_string(item->gameObject()->instanceId());
  return item->id;
}

}  // namespace

int ZQQoLMobileAdapter::StackedVisibleCount() { return St().stackedVisibleCount; }

// Creates the badge on first use and afterwards just refreshes its text and click action, so it
// can run on every tick for the same cell.
void ZQQoLMobileAdapter::EnsureStackBadge(eng::GameObject* cell, const std::string& key, int count, bool expanded,
                                          PlayerCamera* cam) {
  if (!cell) return;
  eng::GameObject* badge = FindBadge(cell);
  eng::ui::Text* label = nullptr;
  if (!badge) {
    badge = eng::GameObject::Create(kBadgeName, cell);
    auto* rt = badge->AddComponent<eng::ui::RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({42, 24});
    badge->AddComponent<eng::ui::Image>()->color = {0.08f, 0.08f, 0.1f, 0.92f};
    badge->AddComponent<eng::ui::Button>();
    auto* lgo = eng::GameObject::Create("Label", badge);
    lgo->AddComponent<eng::ui::RectTransform>()->Stretch();
    label = lgo->AddComponent<eng::ui::Text>();
    if (cam && cam->containerText) label->font = cam->containerText->font;
    label->fontSize = 14;
    label->alignment = eng::TextAnchor::MiddleCenter;
    // The label must not catch the pointer, because the click belongs to the button behind it.
    label->raycastTarget = false;
  } else if (eng::Transform* l = badge->transform().Find("Label")) {
    label = l->gameObject()->GetComponent<eng::ui::Text>();
  }
  if (label) label->SetText("×" + std::to_string(count) + (expanded ? " ▴" : ""));
  if (auto* b = badge->GetComponent<eng::ui::Button>()) {
    // Old listeners go first, since this runs repeatedly on the same badge. Two copies of the
    // toggle in one click would cancel each other out.
    b->onClick.RemoveAllListeners();
    // The key is captured by value because the caller's group list is gone by the time of the
    // click.
    b->onClick.AddListener([key] {
      auto& ex = St().expandedStacks;
      // erase returns 0 when the group was collapsed, and then the key is inserted, so one line
      // covers both directions.
      if (!ex.erase(key)) ex.insert(key);
      PlayerCamera* c = PlayerCamera::main;
      if (c && c->currentContainer) c->RepopulateContainer();
    });
  }
}

// Gathers the cells by stack key in order of first appearance, hides all but the first cell of a
// collapsed group and lays the shown ones out again without gaps. Returns the number of shown
// cells, or 0 with no open container.
int ZQQoLMobileAdapter::ApplyContainerStacking(PlayerCamera* cam) {
  eng::GameObject* current = CurrentContainerObject(cam);
  auto& s = St();
  s.stackedVisibleCount = 0;
  // With nothing open, the remembered container and its expanded groups stay, so reopening the
  // same object finds them unchanged unless a restore ran in between.
  if (!current) return 0;
  if (s.stackContainer.get() != current) {
    // Cells hidden for the previous container are shown again before the state moves to the new
    // one.
    RestoreContainerStacking();
    s.stackContainer = current;
    s.expandedStacks.clear();
  }
  struct Group {
    std::string key;
    std::vector<eng::GameObject*> cells;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, size_t> index;
  for (eng::GameObject* cell : cam->containerUnloadButtons) {
    if (!cell || cell->pendingDestroy()) continue;
    auto* b = cell->GetComponent<InvButton>();
    if (!b || !b->refItem) continue;
    std::string key = StackKey(b->refItem);
    // groups.size() is the index the new group is about to get. For a known key emplace changes
    // nothing and yields the index stored earlier.
    auto [it, added] = index.emplace(key, groups.size());
    if (added) groups.push_back({key, {}});
    groups[it->second].cells.push_back(cell);
  }
  // The panel's own row squeeze, from all the container's children.
  const int children = current->transform().childCount();
  float squeeze = 1;
  // Rows are counted rounded up, and the squeeze starts with the thirteenth: 36 children keep 1,
  // while 37 give (37 + 2) / 3 = 13 rows and 1 / 1.1, about 0.91.
  if (children >= 37) squeeze = 1.0f / (1.0f + 0.1f * static_cast<float>((children + 2) / 3 - 12));
  int count = 0;
  for (const Group& g : groups) {
    const bool expanded = s.expandedStacks.count(g.key) > 0;
    for (size_t i = 0; i < g.cells.size(); ++i) {
      eng::GameObject* cell = g.cells[i];
      const bool shown = g.cells.size() < 2 || i == 0 || expanded;
      cell->SetActive(shown);
      // A hidden cell takes no grid place, which is what closes the gaps.
      if (!shown) continue;
      // Three columns with a 66 unit pitch: the fifth shown cell has count 4, so column 1 and row
      // 1, and without squeeze lands at (100.5, -100.5).
      if (auto* rt = cell->GetComponent<eng::ui::RectTransform>())
        rt->SetAnchoredPosition({66.0f * static_cast<float>(count % 3) + 34.5f,
                                 squeeze * (-34.5f - 66.0f * static_cast<float>(count / 3))});
      ++count;
    }
    if (g.cells.size() >= 2) EnsureStackBadge(g.cells[0], g.key, static_cast<int>(g.cells.size()), expanded, cam);
  }
  s.stackedVisibleCount = count;
  return count;
}

// Undoes the grouping on the cells the camera lists now: each is shown again and loses its badge.
// The expanded groups are forgotten too.
void ZQQoLMobileAdapter::RestoreContainerStacking() {
  auto& s = St();
  if (PlayerCamera* cam = PlayerCamera::main) {
    for (eng::GameObject* cell : cam->containerUnloadButtons) {
      if (!cell || cell->pendingDestroy()) continue;
      cell->SetActive(true);
      if (eng::GameObject* badge = FindBadge(cell)) eng::Engine::Destroy(badge);
    }
  }
  s.stackContainer = nullptr;
  s.stackedVisibleCount = 0;
  s.expandedStacks.clear();
}

void ZQQoLMobileAdapter::HandleContainerScroll(PlayerCamera* cam) {
  eng::GameObject* current = CurrentContainerObject(cam);
  if (!current || !cam->containerMenu || !cam->containerMenu->activeInHierarchy() || !cam->contPopulate) return;
  auto& s = St();
  eng::ui::RectTransform* content = cam->contPopulate;
  // The origin is recorded once per content panel, before any offset is applied. When just the
  // container changes, the panel returns to that origin and the scroll starts from zero.
  if (s.scrollContent.get() == content) {
    if (s.scrollContainer.get() != current) {
      content->SetAnchoredPosition(s.scrollOrigin);
      s.scrollY = 0;
      s.scrollFinger = -1;
      s.scrollContainer = current;
    }
  } else {
    s.scrollContent = content;
    s.scrollOrigin = content->anchoredPosition();
    s.scrollY = 0;
    s.scrollFinger = -1;
    s.scrollContainer = current;
  }

  // Read from the engine directly: the game's own input layer maps the wheel to other binds.
  const float wheel = eng::Input::mouseScrollDelta().y;
  // The wheel counts only with the pointer in the right half of the screen; a positive step lowers
  // the offset by 64.
  if (std::fabs(wheel) > 0.01f && eng::Input::mousePosition().x > eng::Screen::width() * 0.5f)
    s.scrollY += -64 * wheel;
  auto* menuRect = cam->containerMenu->GetComponent<eng::ui::RectTransform>();
  eng::GameObject* bar = Toolbar();
  auto* barRect = bar && bar->activeInHierarchy() ? bar->GetComponent<eng::ui::RectTransform>() : nullptr;
  float scale = 1;
  // Touches are in screen pixels and the offset in canvas units. The floor of 0.01 keeps the
  // division below away from zero.
  if (auto* canvas = cam->containerMenu->GetComponentInParent<eng::ui::Canvas>())
    scale = std::max(0.01f, canvas->rootCanvas() ? canvas->rootCanvas()->scaleFactor() : canvas->scaleFactor());
  for (const eng::Touch& t : eng::Input::touches()) {
    // The first finger that lands on the menu takes the drag and others are ignored until it
    // lifts. Touches starting on the visible toolbar are left to its buttons.
    if (s.scrollFinger < 0 && t.phase == eng::TouchPhase::Began && menuRect && menuRect->ContainsWorldPoint(t.position) &&
        !(barRect && barRect->ContainsWorldPoint(t.position))) {
      s.scrollFinger = t.fingerId;
      s.scrollLast = t.position;
    } else if (t.fingerId == s.scrollFinger) {
      if (t.phase == eng::TouchPhase::Moved) {
        // At scale 1.5 a move of 30 pixels adds 20 units.
        s.scrollY += (t.position.y - s.scrollLast.y) / scale;
        s.scrollLast = t.position;
      } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
        s.scrollFinger = -1;
      }
    }
  }
  // The limit comes from the number of all cells, hidden ones included. std::clamp needs it to be
  // no less than zero.
  s.scrollY = std::clamp(s.scrollY, 0.0f, ContainerMaxScroll(static_cast<int>(cam->containerUnloadButtons.size())));
  // The offset is added to the fixed origin, not to the current position, so repeated ticks do not
  // pile it up. Rounding affects just the placement; scrollY keeps its fraction.
  content->SetAnchoredPosition(s.scrollOrigin + eng::Vector2{0, std::round(s.scrollY)});
}

void ZQQoLMobileAdapter::ResetContainerScroll() {
  auto& s = St();
  // The panel goes back before the handles are cleared, because the next scroll call records its
  // position as the new origin.
  if (eng::ui::RectTransform* content = s.scrollContent.get()) content->SetAnchoredPosition(s.scrollOrigin);
  s.scrollContainer = nullptr;
  s.scrollContent = nullptr;
  s.scrollY = 0;
  s.scrollFinger = -1;
}
