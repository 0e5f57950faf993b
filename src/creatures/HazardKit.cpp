/*
 * Finds the player, measures distances and angles, tests what is shown or blocked, and builds the
 * common object that hazards start from. The queries read the current camera, world and colliders
 * on each call and keep nothing, so they can be asked every frame. Building goes one way: rows of
 * letters pass through Ink into a texture, Picture cuts a sprite from it, and MakeShell hangs that
 * sprite, a collider sized to it and a health record on a new object.
 */
#include "creatures/HazardKit.h"

#include <cmath>
#include <limits>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace hazard {

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

eng::Vector2 Pos2(const eng::Transform& t) {
  const eng::Vector3 p = t.position();
  return {p.x, p.y};
}

// Without a player the result is infinity, so range tests such as "less than 64" simply fail and
// callers need no null check.
float DistanceToPlayer(const eng::Transform& t) {
  Body* b = PlayerBody();
  if (!b) return std::numeric_limits<float>::infinity();
  return eng::Vector2::Distance(Pos2(b->transform()), Pos2(t));
}

// A missing or not yet generated world counts as not drawn, which keeps hazards idle until there
// are chunks to ask about.
bool InDrawnWindow(eng::Vector2 p) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) return false;
  eng::Renderer* r = w->GetClosestChunkRenderer(w->WorldToBlockPos(p));
  return r && r->enabled();
}

bool OnScreen(eng::GameObject& go) {
  eng::Renderer* r = go.GetComponent<eng::Renderer>();
  return r && r->isVisible();
}

// Only a collider on self's own transform is ignored; one on a child object of self still blocks
// the line.
bool LineClear(eng::Vector2 from, eng::Vector2 to, const eng::Transform* self) {
  for (const eng::RaycastHit2D& h : eng::Physics2D::LinecastAll(from, to, eng::LayerMask::GetMask({"Ground"})))
    if (h.collider && &h.collider->transform() != self) return false;
  return true;
}

// The cross product gives the sign and the dot product the quadrant. From (0, 1) to (1, 0) the
// cross is -1 and the dot 0, so the result is -90, a clockwise turn.
float SignedAngle(eng::Vector2 from, eng::Vector2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  return std::atan2(cross, dot) * 57.29578f;
}

// fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
// -340, then 20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

namespace {
// Case matters: g is grey but G green, b is blue but B dark red.
eng::Color Ink(char c) {
  switch (c) {
    case 'k': return {0.08f, 0.08f, 0.1f, 1};
    case 'd': return {0.22f, 0.23f, 0.26f, 1};
    case 'g': return {0.42f, 0.44f, 0.47f, 1};
    case 'l': return {0.65f, 0.67f, 0.7f, 1};
    case 'w': return {0.95f, 0.95f, 0.92f, 1};
    case 's': return {0.5f, 0.56f, 0.62f, 1};
    case 'r': return {0.86f, 0.16f, 0.12f, 1};
    case 'o': return {0.95f, 0.55f, 0.12f, 1};
    case 'y': return {0.98f, 0.88f, 0.25f, 1};
    case 'c': return {0.35f, 0.85f, 1, 1};
    case 'b': return {0.12f, 0.36f, 0.92f, 1};
    case 'n': return {0.45f, 0.3f, 0.18f, 1};
    case 'm': return {0.3f, 0.42f, 0.22f, 1};
    case 'G': return {0.3f, 0.68f, 0.25f, 1};
    case 'p': return {0.78f, 0.64f, 0.55f, 1};
    case 'B': return {0.5f, 0.04f, 0.05f, 1};
    case 'u': return {0.42f, 0.3f, 0.45f, 1};
    default: return eng::Color::clear();
  }
}
}  // namespace

// The sprite covers the whole texture, so 16 letters by 8 rows become 2 by 1 units. The result is
// null when no texture could be made.
eng::SpritePtr Picture(const std::vector<std::string>& rows, eng::Vector2 pivot) {
  eng::TexturePtr tex = eng::Texture::FromRows(rows, Ink);
  if (!tex) return nullptr;
  return eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, pivot, kPixelsPerUnit);
}

Shell MakeShell(const eng::TemplateContext& ctx, const std::string& name, const std::string& id, float health,
                const eng::SpritePtr& picture, bool trigger, int sortingOrder) {
  Shell s;
  s.go = eng::GameObject::Create(name, ctx.parent);
  s.go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  auto* sr = s.go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = picture;
  sr->sortingOrder = sortingOrder;
  auto* col = s.go->AddComponent<eng::BoxCollider2D>();
  // The offset follows the centre of the picture's bounds, so the box still covers the picture
  // when its pivot is not in the middle. Without a picture the collider keeps its default box.
  if (picture) {
    const eng::Rect b = picture->localBounds();
    col->SetSize({b.width, b.height});
    col->SetOffset(b.center());
  }
  col->SetTrigger(trigger);
  s.build = s.go->AddComponent<BuildingEntity>(health);
  s.build->id = id;
  return s;
}

}  // namespace hazard
