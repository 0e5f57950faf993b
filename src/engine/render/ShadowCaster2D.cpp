/*
 * Keeps a registry of the casters, which join on construction and leave on destruction, and lists
 * those able to block light now.
 */
#include "engine/render/ShadowCaster2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/HoledRegistry.h"

namespace eng {

namespace {
// The casters in creation order.
HoledRegistry<ShadowCaster2D>& Casters() {
  static HoledRegistry<ShadowCaster2D> l;
  return l;
}
}  // namespace

// The registry gets access to each caster's stored index, which Add and Remove use too.
std::vector<ShadowCaster2D*>& ShadowCaster2D::Registered() {
  return Casters().Compacted([](ShadowCaster2D* c) -> size_t& { return c->registryIndex_; });
}

ShadowCaster2D::ShadowCaster2D() { Casters().Add(this, registryIndex_); }

ShadowCaster2D::~ShadowCaster2D() { Casters().Remove(this, registryIndex_); }

std::vector<ShadowCaster2D*> ShadowCaster2D::Active() {
  std::vector<ShadowCaster2D*> out;
  // Entries can be null when a caster was destroyed during a walk.
  for (ShadowCaster2D* c : Registered())
    if (c && c->gameObject() && !c->pendingDestroy() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace eng
