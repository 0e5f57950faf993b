/*
 * Draws the screen-space UI, one canvas layer after another in the order Canvas::Layers() gives.
 * Render starts DrawTree at each layer's object, and DrawTree goes depth first: own graphics, then
 * children, then overlays, so overlays land on top of the children. Opacity passes down by value,
 * and a clip stays pushed for the whole subtree below it.
 */
#include "engine/UiSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderDraw.h"
#include "engine/UiCanvas.h"
#include "engine/UiCanvasGroup.h"
#include "engine/UiMask.h"
#include "engine/UiRectTransform.h"

namespace eng::ui {

void UiSystem::Render() {
  drawCount_ = 0;
  if (!Draw::Ready()) return;
  Canvas::ForceUpdateCanvases();
  float h = static_cast<float>(Draw::TargetSize().y);
  for (Canvas* c : Canvas::Layers()) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || c->renderMode == RenderMode::WorldSpace) continue;
    DrawTree(go, go, CanvasGroup::EffectiveAlpha(go->parent()), h);
  }
  Draw::SetMatrix(Affine2D{});
}

void UiSystem::DrawTree(GameObject* go, GameObject* layerRoot, float alpha, float targetHeight) {
  if (!go->activeSelf() || go->pendingDestroy()) return;
  // The layer's own canvas must not end its own walk, so only canvases below the root are tested.
  if (go != layerRoot)
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->drawsOwnLayer()) return;
  for (CanvasGroup* cg : go->GetComponents<CanvasGroup>()) {
    if (!cg->enabled()) continue;
    // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores parent
    // groups.
    alpha = (cg->ignoreParentGroups ? 1.0f : alpha) * mathf::Clamp01(cg->alpha);
  }
  UiDrawContext ctx{alpha, targetHeight};
  Mask* mask = go->GetComponent<Mask>();
  bool hideOwnGraphic = mask && mask->enabled() && !mask->showMaskGraphic;
  if (alpha > 0)
    for (Graphic* g : go->GetComponents<Graphic>()) {
      if (!g->enabled() || hideOwnGraphic) continue;
      g->DrawGraphic(ctx);
      ++drawCount_;
    }
  bool clip = false;
  for (auto& c : go->components())
    if (!c->pendingDestroy() && IsClipping(c.get())) clip = true;
  if (clip) {
    auto* rt = go->GetComponent<RectTransform>();
    Rect w = rt ? rt->worldRect() : Rect{};
    Draw::SetMatrix(Affine2D{});
    // The clip counts y from the other edge: with height 1080, a yMax of 1000 becomes y 80.
    Draw::PushClip({w.x, targetHeight - w.yMax(), w.width, w.height});
  }
  for (size_t i = 0; i < go->children().size(); ++i) DrawTree(go->children()[i].get(), layerRoot, alpha, targetHeight);
  if (alpha > 0)
    for (auto& c : go->components())
      if (auto* o = dynamic_cast<IUiOverlay*>(c.get()); o && c->enabled() && !c->pendingDestroy()) o->DrawOverlay(ctx);
  if (clip) Draw::PopClip();
}

}  // namespace eng::ui
