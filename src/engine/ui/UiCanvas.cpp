/*
 * Keeps a registry of enabled canvases, sizes the root ones to the screen and lists those that
 * draw in sorting order. An update pass goes root by root: the scaler sets the scale factor, the
 * transform is placed from it, then layout runs. The registry and the frame stamp are shared by
 * all canvases.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

// Falls back to a fixed size when the screen has none, so the result is positive on both axes.
Vector2 ScreenSize() {
  Vector2 s = Screen::size();
  if (s.x > 0 && s.y > 0) return s;
  return {1920, 1080};
}

// --- Canvas ----------------------------------------------------------------------

namespace {
std::vector<Canvas*>* gCanvases = nullptr;
int64_t gUpdatedFrame = -1;

// Created on first use, which also registers the reset just once; the reset empties the vector but
// keeps it allocated.
std::vector<Canvas*>& Registry() {
  if (!gCanvases) {
    gCanvases = new std::vector<Canvas*>();
    Statics::RegisterReset("ui::Canvas registry", [] {
      gCanvases->clear();
      gUpdatedFrame = -1;
    });
  }
  return *gCanvases;
}
}  // namespace

void Canvas::Awake() { EnsureRectTransform(gameObject())->SetOwnCanvas(this); }

void Canvas::OnEnable() {
  EnsureRectTransform(gameObject())->SetOwnCanvas(this);
  auto& r = Registry();
  // The search keeps a canvas from being listed twice.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnDestroy() { OnDisable(); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SetScaleFactor(float f) {
  if (std::isfinite(f) && f > 0) scaleFactor_ = f;
}

// Disabled ancestor canvases don't count, so a canvas below one can still be a root.
bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Walks to the top without stopping, so the outermost enabled canvas wins.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

int Canvas::effectiveSortingOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder_;
  // Without an override, a nested canvas takes the order of its nearest enabled ancestor, which
  // may in turn inherit its own.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return c->effectiveSortingOrder();
  return sortingOrder_;
}

Vector2 Canvas::canvasSize() const {
  Vector2 s = ScreenSize();
  return {s.x / scaleFactor_, s.y / scaleFactor_};
}

void Canvas::UpdateRoot() {
  if (!isRootCanvas()) return;
  // Must come first: the scale set below uses the factor this updates.
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
  Vector2 s = ScreenSize();
  Transform& t = gameObject()->transform();
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (rt) rt->SetPivot({0.5f, 0.5f});
  float z = t.position().z;
  t.SetRotation(0);
  t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
  // With the pivot centred, half the screen size centres the canvas: 1920 x 1080 gives (960, 540).
  // Its z is kept.
  t.SetPosition({s.x / 2, s.y / 2, z});
}

std::vector<Canvas*> Canvas::Layers() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (!c->pendingDestroy() && c->isActiveAndEnabled() && c->drawsOwnLayer()) out.push_back(c);
  // Stable, so canvases of equal order stay in the order they were registered.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  // Stamped before the work, so an UpdateCanvasesOnce call made during layout doesn't start a
  // second pass.
  gUpdatedFrame = Time::frameCount();
  // Iterates over a copy, since a canvas enabled or disabled during layout changes the registry.
  for (Canvas* c : std::vector<Canvas*>(Registry())) {
    if (c->pendingDestroy() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdateRoot();
    RunLayout(c->gameObject());
  }
}

void Canvas::UpdateCanvasesOnce() {
  if (gUpdatedFrame != Time::frameCount()) ForceUpdateCanvases();
}

// --- Scaler -------------------------------------------------------------------------

float CanvasScaler::ComputeScale(Vector2 screen) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0 ? scaleFactor : 1;
    case ScaleMode::ConstantPhysicalSize:
      return defaultSpriteDpi > 0 ? physicalDpi / defaultSpriteDpi : 1;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
      float wr = screen.x / referenceResolution.x, hr = screen.y / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(wr, hr);
        case ScreenMatchMode::Shrink: return std::max(wr, hr);
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Interpolated in log space so that doubling either side weighs the same.
          float m = mathf::Clamp01(matchWidthOrHeight);
          float lw = std::log2(wr), lh = std::log2(hr);
          // With wr 2, hr 0.5 and a match of 0.5, the logs 1 and -1 average to 0, giving scale 1;
          // a plain average would give 1.25.
          return std::pow(2.0f, lw + (lh - lw) * m);
        }
      }
    }
  }
  return 1;
}

void CanvasScaler::Handle() {
  // SetScaleFactor ignores a result that isn't finite and positive, leaving the previous factor in
  // place.
  if (auto* c = gameObject()->GetComponent<Canvas>()) c->SetScaleFactor(ComputeScale(ScreenSize()));
}

}  // namespace eng::ui
