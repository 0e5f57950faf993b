/*
 * Checks four gauge fills of the health panel against the places stored in WoundView and rewrites
 * those that differ. Bootstrap creates a persistent component whose LateUpdate finds the current
 * panel and passes it to RepairLayout. That calls FitCanvas for the canvas and Restore for each
 * fill, and both report whether they wrote anything. The checks hold no state besides the
 * singleton pointer and the time of the next audit.
 */
#include "port/runtime/ZQ701MedicalFillLayoutAudit.h"

#include <cmath>

#include "body/WoundView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"

ZQ701MedicalFillLayoutAudit* ZQ701MedicalFillLayoutAudit::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQ701MedicalFillLayoutAudit", [] { ZQ701MedicalFillLayoutAudit::instance = nullptr; });
  return true;
}();

// The tolerance applies to each axis separately and includes its limit.
bool Near(eng::Vector2 a, eng::Vector2 b, float tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }

// The bars share one expected picture, kBarPixels wide and 1 pixel high, and a horizontal scale of
// 1.
bool RestorePlace(eng::ui::Image* fill, const WoundView::FillPlace& p) {
  return ZQ701MedicalFillLayoutAudit::Restore(fill, p.x, p.y, p.width, p.height, WoundView::kBarPixels, 1, 1);
}
}  // namespace

void ZQ701MedicalFillLayoutAudit::Bootstrap() {
  (void)kReset;
  if (instance) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  instance = go->AddComponent<ZQ701MedicalFillLayoutAudit>();
}

void ZQ701MedicalFillLayoutAudit::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void ZQ701MedicalFillLayoutAudit::OnDestroy() {
  // A duplicate destroyed by Awake also gets here and must not clear the pointer of the surviving
  // instance.
  if (instance == this) instance = nullptr;
}

bool ZQ701MedicalFillLayoutAudit::Restore(eng::ui::Image* fill, float x, float y, float width, float height,
                                          float pixelWidth, float pixelHeight, float scaleX) {
  if (!fill) return false;
  eng::ui::RectTransform* rt = fill->rectTransform();
  if (!rt) return false;
  // Another picture than the expected bar is someone else's: left alone.
  if (fill->sprite && (std::abs(fill->sprite->rect.width - pixelWidth) > 0.05f ||
                       std::abs(fill->sprite->rect.height - pixelHeight) > 0.05f))
    return false;
  // Position and size may be off by 0.025, anchors, pivot and scale by 0.001. With a wanted x of
  // 10, a fill at 10.02 counts as in place, while one at 10.03 has all its values rewritten. A
  // fill without a sprite skips the picture test and is still placed.
  const eng::Vector3 scale = fill->transform().localScale();
  const eng::Vector2 centre{0.5f, 0.5f};
  if (Near(rt->anchoredPosition(), {x, y}, 0.025f) && Near(rt->sizeDelta(), {width, height}, 0.025f) &&
      Near(rt->anchorMin(), centre, 0.001f) && Near(rt->anchorMax(), centre, 0.001f) && Near(rt->pivot(), centre, 0.001f) &&
      std::abs(scale.x - scaleX) <= 0.001f && std::abs(scale.y - 1) <= 0.001f)
    return false;
  // Anchors and pivot go first because size and position are measured from them. With both anchors
  // on the centre, the size delta is the fill's full size.
  rt->SetAnchors(centre, centre);
  rt->SetPivot(centre);
  rt->SetSizeDelta({width, height});
  rt->SetAnchoredPosition({x, y});
  // The depth scale is kept as found, since the check above does not look at it.
  fill->transform().SetLocalScale({scaleX, 1, scale.z});
  return true;
}

bool ZQ701MedicalFillLayoutAudit::FitCanvas(WoundView* panel) {
  if (!panel) return false;
  auto* root = panel->transform().root()->gameObject();
  auto* scaler = root ? root->GetComponent<eng::ui::CanvasScaler>() : nullptr;
  // The match mode matters only when the canvas scales with the screen size, so other scalers are
  // left alone, as is one already set to Expand.
  if (!scaler || scaler->uiScaleMode != eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize ||
      scaler->screenMatchMode == eng::ui::CanvasScaler::ScreenMatchMode::Expand)
    return false;
  scaler->screenMatchMode = eng::ui::CanvasScaler::ScreenMatchMode::Expand;
  return true;
}

bool ZQ701MedicalFillLayoutAudit::RepairLayout(WoundView* panel) {
  if (!panel) return false;
  bool changed = FitCanvas(panel);
  // The |= operator does not short-circuit, so every fill is checked even after an earlier one has
  // changed.
  changed |= RestorePlace(panel->lungFill1, WoundView::kLungFill1);
  changed |= RestorePlace(panel->lungFill2, WoundView::kLungFill2);
  changed |= RestorePlace(panel->limbForceFill, WoundView::kLimbForceFill);
  changed |= RestorePlace(panel->limbBleedFill, WoundView::kLimbBleedFill);
  return changed;
}

void ZQ701MedicalFillLayoutAudit::LateUpdate() {
  if (instance != this) return;
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || scene->name() != "SampleScene") return;
  WoundView* panel = WoundView::view;
  if (!panel) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextAudit) return;
  // The timer moves only when a panel was there to audit, so a panel that appears after a long gap
  // is checked on the next LateUpdate instead of up to a second later.
  nextAudit = now + 1;
  RepairLayout(panel);
}
