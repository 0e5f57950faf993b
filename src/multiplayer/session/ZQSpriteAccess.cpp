/*
 * Lets callers handle sprite renderers as plain component pointers. Methods given a component cast
 * it first, and a null or a component of another type yields an empty result or leaves the target
 * untouched instead of failing. StateOf and ApplyState are a pair that reads and writes the small
 * per-part state, while CopyRenderer transfers the wider look from one renderer to another.
 */
#include "multiplayer/session/ZQSpriteAccess.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "multiplayer/session/ZQVisualPart.h"

namespace {
const eng::SpriteRenderer* AsSprite(const eng::Component* c) { return dynamic_cast<const eng::SpriteRenderer*>(c); }
eng::SpriteRenderer* AsSprite(eng::Component* c) { return dynamic_cast<eng::SpriteRenderer*>(c); }
}  // namespace

std::vector<eng::Component*> ZQSpriteAccess::RenderersBelow(eng::GameObject* root) {
  std::vector<eng::Component*> out;
  if (!root) return out;
  for (eng::SpriteRenderer* r : root->GetComponentsInChildren<eng::SpriteRenderer>(true)) out.push_back(r);
  return out;
}

bool ZQSpriteAccess::IsSpriteRenderer(const eng::Component* c) { return AsSprite(c) != nullptr; }

eng::SpritePtr ZQSpriteAccess::SpriteOf(const eng::Component* renderer) {
  const eng::SpriteRenderer* r = AsSprite(renderer);
  return r ? r->sprite : nullptr;
}

ZQPartRenderState ZQSpriteAccess::StateOf(const eng::Component* renderer) {
  const eng::SpriteRenderer* r = AsSprite(renderer);
  if (!r) return {};
  // Values are matched to ZQPartRenderState by position; swapping two of the flags would still
  // compile and give wrong poses.
  return {r->flipX, r->flipY, r->enabled(), r->sortingOrder};
}

eng::Component* ZQSpriteAccess::AddRenderer(eng::GameObject* go) {
  return go ? go->AddComponent<eng::SpriteRenderer>() : nullptr;
}

void ZQSpriteAccess::CopyRenderer(const eng::Component* source, eng::Component* target) {
  const eng::SpriteRenderer* s = AsSprite(source);
  eng::SpriteRenderer* t = AsSprite(target);
  // Both ends must be sprite renderers, or nothing is copied. The target's enabled flag is not
  // touched here; ApplyState sets it.
  if (!s || !t) return;
  t->sprite = s->sprite;
  t->SetSharedMaterial(s->sharedMaterial());
  t->color = s->color;
  t->flipX = s->flipX;
  t->flipY = s->flipY;
  t->sortingLayerID = s->sortingLayerID;
  t->sortingOrder = s->sortingOrder;
  t->drawMode = s->drawMode;
  t->size = s->size;
}

void ZQSpriteAccess::SetSprite(eng::Component* renderer, eng::SpritePtr sprite) {
  if (eng::SpriteRenderer* r = AsSprite(renderer)) r->sprite = std::move(sprite);
}

void ZQSpriteAccess::ApplyState(eng::Component* renderer, const ZQPartRenderState& s) {
  eng::SpriteRenderer* r = AsSprite(renderer);
  if (!r) return;
  r->flipX = s.flipX;
  r->flipY = s.flipY;
  r->SetEnabled(s.enabled);
  r->sortingOrder = s.sortingOrder;
}

bool ZQSpriteAccess::WorldBounds(const eng::Component* renderer, eng::Vector3& min, eng::Vector3& max) {
  const eng::SpriteRenderer* r = AsSprite(renderer);
  // On false, min and max keep whatever the caller had in them.
  if (!r || !r->sprite) return false;
  eng::Rect b = r->worldBounds();
  // The rectangle is a corner plus a size, so x 2 with width 3 gives min.x 2 and max.x 5; z is
  // flat at 0.
  min = {b.x, b.y, 0};
  max = {b.x + b.width, b.y + b.height, 0};
  return true;
}

ZQPartRenderState ZQVisualPart::RenderState() const { return ZQSpriteAccess::StateOf(Renderer.get()); }
