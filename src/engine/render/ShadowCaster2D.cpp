#include "engine/render/ShadowCaster2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

std::vector<ShadowCaster2D*>& ShadowCaster2D::Registered() {
  static std::vector<ShadowCaster2D*> c;
  return c;
}

ShadowCaster2D::ShadowCaster2D() { Registered().push_back(this); }

ShadowCaster2D::~ShadowCaster2D() {
  auto& c = Registered();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<ShadowCaster2D*> ShadowCaster2D::Active() {
  std::vector<ShadowCaster2D*> out;
  for (ShadowCaster2D* c : Registered())
    if (c->gameObject() && !c->pendingDestroy() && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace eng
