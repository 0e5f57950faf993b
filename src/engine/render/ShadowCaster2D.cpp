#include "engine/render/ShadowCaster2D.h"

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// The casters in creation order. A destroyed caster leaves a hole that the
// next read closes, so removing many of them stays linear.
struct CasterList {
  std::vector<ShadowCaster2D*> casters;
  size_t holes = 0;
};
CasterList& Casters() {
  static CasterList l;
  return l;
}
}  // namespace

std::vector<ShadowCaster2D*>& ShadowCaster2D::Registered() {
  CasterList& l = Casters();
  if (l.holes == 0) return l.casters;
  size_t n = 0;
  for (ShadowCaster2D* c : l.casters)
    if (c) {
      c->registryIndex_ = n;
      l.casters[n++] = c;
    }
  l.casters.resize(n);
  l.holes = 0;
  return l.casters;
}

ShadowCaster2D::ShadowCaster2D() {
  CasterList& l = Casters();
  registryIndex_ = l.casters.size();
  l.casters.push_back(this);
}

ShadowCaster2D::~ShadowCaster2D() {
  CasterList& l = Casters();
  if (registryIndex_ < l.casters.size() && l.casters[registryIndex_] == this) {
    l.casters[registryIndex_] = nullptr;
    ++l.holes;
  }
}

std::vector<ShadowCaster2D*> ShadowCaster2D::Active() {
  std::vector<ShadowCaster2D*> out;
  for (ShadowCaster2D* c : Registered())
    if (c && c->gameObject() && !c->pendingDestroy() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace eng
