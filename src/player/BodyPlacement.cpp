// Body::PlaceBody: the spawn point of the player's body on a new layer.
#include "body/Body.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"
#include "world/GroundLayer.h"

namespace {
}  // namespace

// Picks the spot by kind of layer: a named marker object for the tutorial and for depth 11,
// otherwise a scan of the column x = 0 in steps of one unit. When nothing is found the body stays
// where it was, and the camera still jumps to it.
void Body::PlaceBody() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  // Transform and rigidbody are moved together, and the velocity is cleared so that no speed from
  // before is carried along.
  auto moveTo = [&](eng::Vector2 p) {
    transform().SetPosition(p);
    if (rb) {
      rb->MovePosition(p);
      rb->SetVelocity({});
    }
  };
  if (w->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial) {
    if (eng::GameObject* s = eng::GameObject::Find("TUTORIALSPAWN")) moveTo(s->transform().position());
  } else if (w->biomeDepth == 11) {
    if (eng::GameObject* s = eng::GameObject::Find("ENDLABSPAWN")) moveTo(s->transform().position());
  } else {
    eng::Vector2 size = origColSize;  // the full standing size, even while crouched
    float top = static_cast<float>(w->halfHeight()), bottom = -top;
    uint32_t ground = GroundMask();
    auto blocked = [&](float y) { return eng::Physics2D::OverlapBox({0, y}, size, 0, ground) != nullptr; };
    // Depth 10 is searched from the bottom up, and the first height with room for the whole body
    // is taken.
    if (w->biomeDepth == 10) {
      bool placed = false;
      for (float y = bottom; y <= top; y += 1) {
        if (!blocked(y)) {
          moveTo({0, y});
          placed = true;
          break;
        }
      }
      if (!placed) eng::Log::Error("No valid player spawnpoint!");
    } else {
      // Elsewhere the search runs from the top down and needs two finds: first a free height, then
      // the next blocked one. With rows 50 to 48 solid, 47 to 41 free and 40 blocked, the body
      // goes to 40.
      bool free = false, placed = false;
      float y = top;
      for (; y >= bottom; y -= 1) {
        if (!free) {
          free = !blocked(y);
        } else if (blocked(y)) {
          moveTo({0, y});
          placed = true;
          break;
        }
      }
      if (!free && !placed) eng::Log::Error("No valid player spawnpoint!");
    }
  }
  if (PlayerCamera::main) PlayerCamera::main->transform().SetPosition(transform().position());
}
