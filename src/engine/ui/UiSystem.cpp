/*
 * Walks each canvas layer depth-first, drawing graphics before children and overlays after them,
 * and records what was drawn where. Render prepares the target size and the screen clip, then
 * DrawTree passes alpha down by value and keeps the clip stack in step with the mask nesting. The
 * recorded list is published when Render ends.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/render/DrawnOwners.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiDrawn.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {
// gDrawn is the finished list that callers read; gDrawing is filled during the walk.
std::vector<DrawnGraphic> gDrawn, gDrawing;
std::vector<Rect> gClips;  // the masks open in the walk, screen first
}  // namespace

const std::vector<DrawnGraphic>& DrawnGraphics() { return gDrawn; }

void UiSystem::Render() {
  static const bool registered = [] {
    Statics::RegisterReset("eng::ui::DrawnGraphics", [] {
      gDrawn.clear();
      gDrawing.clear();
    });
    return true;
  }();
  (void)registered;
  drawCount_ = 0;
  gDrawing.clear();
  // The destructor swaps on every return, so a frame that stops early publishes an empty list
  // instead of the previous one.
  struct Swap {
    ~Swap() { gDrawn.swap(gDrawing); }
  } swap;
  if (!Draw::Ready()) return;
  Canvas::ForceUpdateCanvases();
  if (RenderSystem* rs = RenderSystem::current(); rs && rs->screenCoveredThisFrame()) return;
  float h = static_cast<float>(Draw::TargetSize().y);
  gClips.assign(1, {0, 0, float(Draw::TargetSize().x), h});
  for (Canvas* c : Canvas::Layers()) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) continue;
    // Starts from the parent's alpha because DrawTree multiplies in the group on the layer root
    // itself.
    DrawTree(go, go, CanvasGroup::EffectiveAlpha(go->parent()), h);
  }
  Draw::SetMatrix(Affine2D{});
}

void UiSystem::DrawTree(GameObject* go, GameObject* layerRoot, float alpha, float targetHeight) {
  if (!go->activeSelf() || go->pendingDestroy()) return;
  RectTransform* rt = nullptr;
  bool clip = false, hideOwnGraphic = false, graphics = false, overlays = false;
  for (auto& c : go->components()) {
    Component* comp = c.get();
    uint32_t k = KindsOf(comp);
    if (!k || comp->pendingDestroy()) continue;
    if (k & kUiCanvas) {
      auto* cv = static_cast<Canvas*>(comp);
      // A nested canvas with its own layer is left out of this walk; comparing with layerRoot
      // keeps a layer from skipping itself.
      if (go != layerRoot && cv->enabled() && cv->drawsOwnLayer()) return;
    }
    if ((k & kUiCanvasGroup) && comp->enabled()) {
      auto* cg = static_cast<CanvasGroup*>(comp);
      // Groups at 0.5 inside 0.5 give 0.25, or 0.5 if the inner one ignores its parents.
      alpha = (cg->ignoreParentGroups ? 1.0f : alpha) * mathf::Clamp01(cg->alpha);
    }
    if (k & kUiRectTransform) rt = static_cast<RectTransform*>(comp);
    if ((k & (kUiMask | kUiRectMask)) && comp->enabled()) {
      clip = true;
      if ((k & kUiMask) && !static_cast<Mask*>(comp)->showMaskGraphic) hideOwnGraphic = true;
    }
    if (k & kUiGraphic) graphics = true;
    if (k & kUiOverlay) overlays = true;
  }
  UiDrawContext ctx{alpha, targetHeight};
  // Zero alpha skips only this object's drawing. Children are still walked, since a group below
  // may ignore its parents and be visible.
  if (alpha > 0 && graphics && !hideOwnGraphic)
    for (auto& c : go->components()) {
      if (!(KindsOf(c.get()) & kUiGraphic)) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (g->pendingDestroy() || !g->enabled() || g->cull) continue;
      drawn_owner::Set(go);
      g->DrawGraphic(ctx);
      drawn_owner::Set(nullptr);
      if (UiDrawBox b; g->ComputeDrawBox(ctx, b)) gDrawing.push_back({Handle<Graphic>(g), b.box, gClips.back()});
      ++drawCount_;
    }
  // Pushed after the object's own graphics, so a mask clips its children and overlays but not
  // itself.
  if (clip) {
    Rect w = rt ? rt->worldRect() : Rect{};
    Draw::SetMatrix(Affine2D{});
    // Flips y up to y down: on a target 600 high, a rectangle at y 100 with height 50 starts at
    // 600 - 150 = 450.
    const Rect m{w.x, targetHeight - w.yMax(), w.width, w.height};
    Draw::PushClip(m);
    const Rect& o = gClips.back();
    const float x0 = std::max(o.x, m.x), y0 = std::max(o.y, m.y);
    // Masks that do not overlap would give a negative size; the limit at 0 records an empty clip.
    gClips.push_back({x0, y0, std::max(0.0f, std::min(o.xMax(), m.xMax()) - x0), std::max(0.0f, std::min(o.yMax(), m.yMax()) - y0)});
  }
  for (size_t i = 0; i < go->children().size(); ++i) DrawTree(go->children()[i].get(), layerRoot, alpha, targetHeight);
  if (alpha > 0 && overlays)
    for (auto& c : go->components())
      if (KindsOf(c.get()) & kUiOverlay)
        if (auto* o = dynamic_cast<IUiOverlay*>(c.get()); o && c->enabled() && !c->pendingDestroy()) o->DrawOverlay(ctx);
  // Must match the pushes above, or later siblings would be drawn with this clip.
  if (clip) {
    Draw::PopClip();
    gClips.pop_back();
  }
}

}  // namespace eng::ui
