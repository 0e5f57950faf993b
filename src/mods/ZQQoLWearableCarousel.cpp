// The quality-of-life mod's worn-items carousel: once eight or more items are
// worn, the row shows seven cells between two arrows that turn through them,
// instead of the game's second row that the inventory ring would cover.
#include <algorithm>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"

namespace {

// Seven cells 110 apart have their centres from -330 to 330, which leaves room for the arrows at
// -440 and 440.
constexpr int kCarouselCells = 7;
constexpr int kCarouselFrom = 8;

// The handles read as null once their objects are destroyed, which makes the carousel build new
// arrows. A wearCount of -1 means nothing has been laid out yet, and the arrows' handlers then do
// nothing.
struct WearState {
  eng::Handle<eng::GameObject> wearNavigation;
  eng::Handle<eng::ui::Button> wearLeft, wearRight;
  int wearOffset = 0;
  int wearCount = -1;
};

WearState& St() {
  static auto* s = [] {
    auto* p = new WearState();
    // The reset assigns into the same object, so references obtained from St stay valid.
    eng::Statics::RegisterReset("ZQQoLMobileAdapter.wearables", [p] { *p = WearState(); });
    return p;
  }();
  return *s;
}

void DestroyNavigation() {
  auto& s = St();
  if (eng::GameObject* nav = s.wearNavigation.get()) {
    // Hidden first, so the arrows are out of sight even if the destruction itself takes effect
    // later.
    nav->SetActive(false);
    eng::Engine::Destroy(nav);
  }
  s.wearNavigation = nullptr;
  s.wearLeft = nullptr;
  s.wearRight = nullptr;
}

eng::ui::Button* CreateWearArrow(eng::GameObject* holder, const char* name, float x, const char* glyph,
                                 PlayerCamera* cam) {
  auto* go = eng::GameObject::Create(name, holder);
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetAnchoredPosition({x, 0});
  rt->SetSizeDelta({64, 64});
  go->AddComponent<eng::ui::Image>()->color = {0.1f, 0.1f, 0.12f, 0.94f};
  auto* b = go->AddComponent<eng::ui::Button>();
  auto* g = eng::GameObject::Create("Glyph", go);
  g->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* t = g->AddComponent<eng::ui::Text>();
  // The font is borrowed from the camera's container label; without one the text keeps its
  // default.
  if (cam && cam->containerText) t->font = cam->containerText->font;
  t->fontSize = 42;
  t->alignment = eng::TextAnchor::MiddleCenter;
  // The glyph covers the whole button, so it must not catch the touch meant for the button beneath
  // it.
  t->raycastTarget = false;
  t->SetText(glyph);
  return b;
}

// Points the cell at `item` and redraws it when it showed another.
void ShowItem(eng::GameObject* cell, Item* item) {
  auto* b = cell->GetComponent<InvButton>();
  // The layout runs repeatedly, so a cell that already shows this item is spared the redraw.
  if (!b || b->refItem == item) return;
  b->refItem = item;
  b->UpdateRefs();
  b->UpdateGraphic();
}

void Place(eng::GameObject* cell, float x) {
  if (auto* rt = cell->GetComponent<eng::ui::RectTransform>()) rt->SetAnchoredPosition({x, 0});
}

}  // namespace

// Wraps in both directions. With 8 items, offset 6 and cell 3 give 9 % 8 = 1; offset -1 and cell 0
// give -1, since the remainder keeps the sign in C++, and adding 8 makes it 7.
int ZQQoLMobileAdapter::WearableCarouselIndex(int offset, int visibleIndex, int count) {
  if (count < 1) return -1;
  const int i = (offset + visibleIndex) % count;
  return i < 0 ? i + count : i;
}

int ZQQoLMobileAdapter::WearOffset() { return St().wearOffset; }

eng::GameObject* ZQQoLMobileAdapter::WearNavigation() { return St().wearNavigation.get(); }

void ZQQoLMobileAdapter::WearPrevious() {
  auto& s = St();
  // Adding the count before subtracting keeps the sum from going negative: with 8 items, offset 0
  // steps back to 7.
  if (s.wearCount > 0) s.wearOffset = (s.wearCount + s.wearOffset - 1) % s.wearCount;
}

// Only moves the offset; the cells follow at the next HandleWearableCarousel.
void ZQQoLMobileAdapter::WearNext() {
  auto& s = St();
  if (s.wearCount > 0) s.wearOffset = (s.wearOffset + 1) % s.wearCount;
}

// Switches on the cells the carousel had hidden as well, and centres them in one line: three cells
// land at -110, 0 and 110.
void ZQQoLMobileAdapter::RestoreVanillaWearableLayout(PlayerCamera* cam, const std::vector<Item*>& worn) {
  if (!cam) return;
  std::vector<eng::GameObject*> cells;
  // Cells about to be destroyed are left out, or they would take up places and push the row off
  // centre.
  for (eng::GameObject* c : cam->unwearButtons)
    if (c && !c->pendingDestroy()) cells.push_back(c);
  const int n = static_cast<int>(cells.size());
  for (int i = 0; i < n; ++i) {
    eng::GameObject* cell = cells[static_cast<size_t>(i)];
    cell->SetActive(true);
    if (i < static_cast<int>(worn.size())) ShowItem(cell, worn[static_cast<size_t>(i)]);
    Place(cell, 110.0f * static_cast<float>(i) - 55.0f * static_cast<float>(n - 1));
  }
}

// Keeps the stored count and offset in step with what is worn, makes sure the arrows exist under
// the current row, then fills the cells from the offset onwards. Below eight items it hides the
// arrows, forgets the offset and returns to the plain row.
void ZQQoLMobileAdapter::HandleWearableCarousel(PlayerCamera* cam) {
  if (!cam || !cam->body || !cam->wearPopulate) return;
  auto& s = St();
  const std::vector<Item*> worn = cam->body->GetAllWearables();
  const int n = static_cast<int>(worn.size());
  if (n < kCarouselFrom) {
    s.wearOffset = 0;
    s.wearCount = n;
    if (eng::GameObject* nav = s.wearNavigation.get()) nav->SetActive(false);
    RestoreVanillaWearableLayout(cam, worn);
    return;
  }
  if (n != s.wearCount) {
    // Keeps the offset inside a shrunken list: offset 9 becomes 7 when ten items drop to eight.
    s.wearOffset = std::clamp(s.wearOffset, 0, n - 1);
    s.wearCount = n;
  }
  eng::GameObject* row = cam->wearPopulate->gameObject();
  // Arrows hanging under another row are discarded and built anew under the current one.
  if (s.wearNavigation && s.wearNavigation->parent() != row) DestroyNavigation();
  if (!s.wearNavigation) {
    auto* nav = eng::GameObject::Create("ZQ QoL Wearable Carousel", row);
    nav->AddComponent<eng::ui::RectTransform>();
    s.wearNavigation = nav;
    s.wearLeft = CreateWearArrow(nav, "Previous", -440, "‹", cam);
    s.wearRight = CreateWearArrow(nav, "Next", 440, "›", cam);
    s.wearLeft->onClick.AddListener([] { WearPrevious(); });
    s.wearRight->onClick.AddListener([] { WearNext(); });
  }
  s.wearNavigation->SetActive(true);
  std::vector<eng::GameObject*> cells;
  for (eng::GameObject* c : cam->unwearButtons)
    if (c && !c->pendingDestroy()) cells.push_back(c);
  const int m = std::min(static_cast<int>(cells.size()), kCarouselCells);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    eng::GameObject* cell = cells[static_cast<size_t>(i)];
    // Cells beyond the seventh are hidden; their items come into view by turning the offset.
    cell->SetActive(i < m);
    if (i >= m) continue;
    // The index wraps, so the last items are followed by the first. There are at least eight items
    // for at most seven cells, so none appears twice.
    ShowItem(cell, worn[static_cast<size_t>(WearableCarouselIndex(s.wearOffset, i, n))]);
    // Centred for the actual number of cells: seven run from -330 to 330, four from -165 to 165.
    Place(cell, (static_cast<float>(i) - static_cast<float>(m - 1) / 2) * 110);
  }
}

void ZQQoLMobileAdapter::RestoreWearables() {
  PlayerCamera* cam = PlayerCamera::main;
  if (cam && cam->body) RestoreVanillaWearableLayout(cam, cam->body->GetAllWearables());
  // The arrows and the stored state go even without a camera or body; only the cell layout needs
  // them.
  DestroyNavigation();
  auto& s = St();
  s.wearOffset = 0;
  s.wearCount = -1;
}
