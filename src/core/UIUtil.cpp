/*
 * Finds which interface objects lie under a screen position and answers questions about them. The
 * queries without arguments fetch the hit list at the pointer and pass it to the overload that
 * scans it. The lists live in one static RayCache, keyed by frame and position, so repeated
 * questions in a frame can share one raycast. Two further helpers set an object's layer and
 * rectangle.
 */
#include "core/UIUtil.h"

#include "engine/ui/UiRectTransform.h"

#include <memory>

#include "core/UITooltip.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiEventSystem.h"

namespace {

struct RayCache {
  std::array<eng::Vector2, UIUtil::kCachedPositions> rayPositions{};
  std::array<std::unique_ptr<UIUtil::Hits>, UIUtil::kCachedPositions> rayLists;
  const eng::ui::EventSystem* rayEventSystem = nullptr;
  eng::ui::PointerEventData rayPointer;
  int64_t rayFrame = -1;
  int rayCount = 0;
  std::vector<std::unique_ptr<UIUtil::Hits>> overflow;  // lists past the eighth position of a frame
  int64_t overflowFrame = -1;
  int raycasts = 0;
};

// The reset keeps rayLists, whose memory is reused; rayCount 0 already hides their old contents.
RayCache& R() {
  static RayCache r;
  static bool registered = [] {
    eng::Statics::RegisterReset("UIUtil", [] {
      r.rayEventSystem = nullptr;
      r.rayFrame = -1;
      r.rayCount = 0;
      r.overflow.clear();
      r.raycasts = 0;
    });
    return true;
  }();
  (void)registered;
  return r;
}

}  // namespace

const UIUtil::Hits& UIUtil::GetEventSystemRaycastResults() {
  auto p = ZQInput::mousePosition();
  return GetEventSystemRaycastResults({p.x, p.y});
}

const UIUtil::Hits& UIUtil::GetEventSystemRaycastResults(eng::Vector2 pos) {
  auto& r = R();
  auto* es = eng::ui::EventSystem::current();
  // Hits from another event system must not be reused, even within the same frame; frame -1 makes
  // the check below empty the cache.
  if (es != r.rayEventSystem) {
    r.rayEventSystem = es;
    r.rayPointer = eng::ui::PointerEventData{};
    r.rayFrame = -1;
  }
  int64_t frame = eng::Time::frameCount();
  if (r.rayFrame != frame) {
    r.rayFrame = frame;
    r.rayCount = 0;
  }
  for (int i = 0; i < r.rayCount; ++i) {
    eng::Vector2 d = r.rayPositions[i] - pos;
    // This is a squared distance: positions within 0.00001 of each other count as the same.
    if (d.x * d.x + d.y * d.y <= 1e-10f) return *r.rayLists[i];
  }
  Hits* list;
  if (r.rayCount < kCachedPositions) {
    int slot = r.rayCount++;
    r.rayPositions[slot] = pos;
    if (!r.rayLists[slot]) {
      r.rayLists[slot] = std::make_unique<Hits>();
      r.rayLists[slot]->reserve(24);
    }
    list = r.rayLists[slot].get();
    list->clear();
  } else {
    // A fresh list outside the cache; kept alive until the next frame so the reference stays valid.
    if (r.overflowFrame != frame) {
      r.overflow.clear();
      r.overflowFrame = frame;
    }
    // The loop above does not search these lists, so a ninth position is raycast on every call.
    // Each list is held by pointer, so growing the vector does not move it.
    r.overflow.push_back(std::make_unique<Hits>());
    list = r.overflow.back().get();
  }
  // The slot is already taken, so without an event system later calls for this position get the
  // same empty list.
  if (!es) return *list;
  r.rayPointer = eng::ui::PointerEventData{};
  r.rayPointer.position = pos;
  ++r.raycasts;
  es->RaycastAll(r.rayPointer, *list);
  return *list;
}

bool UIUtil::IsPointerOverUIElement() { return IsPointerOverUIElement(GetEventSystemRaycastResults()); }

// One hit on the interface layer anywhere in the list is enough; it need not be the first.
bool UIUtil::IsPointerOverUIElement(const Hits& hits) {
  int ui = eng::LayerMask::NameToLayer(kUiLayerName);
  for (auto& h : hits)
    if (h.gameObject && h.gameObject->layer() == ui) return true;
  return false;
}

void UIUtil::PutOnUiLayer(eng::GameObject* root) {
  if (!root) return;
  root->SetLayer(eng::LayerMask::NameToLayer(kUiLayerName));
  eng::Transform& t = root->transform();
  // Covers just the children present now; ones added later need their own call.
  for (int i = 0; i < t.childCount(); ++i) PutOnUiLayer(t.GetChild(i)->gameObject());
}

bool UIUtil::IsPointerOverContextMenu() { return IsPointerOverUIElementContext(GetEventSystemRaycastResults()); }

bool UIUtil::IsPointerOverUIElementContext(const Hits& hits) {
  int ui = eng::LayerMask::NameToLayer(kUiLayerName);
  for (auto& h : hits)
    if (h.gameObject && h.gameObject->layer() == ui && h.gameObject->CompareTag(kContextMenuTag)) return true;
  return false;
}

std::pair<std::string, std::string> UIUtil::GetUITooltip(const Hits& hits) {
  for (auto& h : hits)
    if (h.gameObject)
      if (auto* t = h.gameObject->GetComponent<UITooltip>()) return {t->tipName, t->tipDesc};
  return {};
}

// The next query raycasts again within the same frame and refills the cached lists, so a reference
// taken earlier may show the new hits.
void UIUtil::InvalidateRaycasts() {
  R().rayFrame = -1;
  R().rayCount = 0;
}

int UIUtil::raycastCount() { return R().raycasts; }

eng::ui::RectTransform* UIUtil::PlaceRect(eng::GameObject* go, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                                          eng::Vector2 pivot, eng::Vector2 pos, eng::Vector2 size) {
  // go must not be null; a rectangle it already has is reused and overwritten.
  auto* rt = go->GetComponent<eng::ui::RectTransform>();
  if (!rt) rt = go->AddComponent<eng::ui::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}
