#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace eng {

namespace {
std::vector<Light2D*>& Lights() {
  static std::vector<Light2D*> l;
  return l;
}
}  // namespace

Light2D::Light2D() { Lights().push_back(this); }
Light2D::~Light2D() {
  auto& l = Lights();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

bool Light2D::sceneLightingEnabled = true;

namespace {
const bool kLightingReset = [] {
  Statics::RegisterReset("Light2D.sceneLightingEnabled", [] { Light2D::sceneLightingEnabled = true; });
  return true;
}();
}  // namespace

std::vector<Light2D*> Light2D::Active() {
  std::vector<Light2D*> out;
  for (Light2D* l : Lights())
    if (l->gameObject() && !l->pendingDestroy() && l->isActiveAndEnabled()) out.push_back(l);
  return out;
}

Color Light2D::LightAt(Vector2 w) {
  Color sum{0, 0, 0, 1};
  for (Light2D* l : Active()) {
    float k = l->intensity;
    if (l->lightType == Light2DType::Point) {
      float d = Vector2::Distance(w, Vector2(l->transform().position()));
      float outer = std::max(l->pointLightOuterRadius, 1e-4f);
      float inner = std::clamp(l->pointLightInnerRadius, 0.0f, outer);
      if (d >= outer) continue;
      float t = d <= inner ? 0.0f : (d - inner) / (outer - inner);
      k *= 1.0f - t;
      if (l->pointLightOuterAngle < 360 && d > 1e-5f) {
        Vector2 to = (w - Vector2(l->transform().position())) / d;
        float cosA = Vector2::Dot(to, l->transform().up().normalized());
        float ang = std::acos(std::clamp(cosA, -1.0f, 1.0f)) * kRad2Deg;
        if (ang > l->pointLightOuterAngle / 2) continue;
      }
    } else if (l->lightType != Light2DType::Global) {
      continue;
    }
    sum.r += l->color.r * k;
    sum.g += l->color.g * k;
    sum.b += l->color.b * k;
  }
  return sum;
}

}  // namespace eng
