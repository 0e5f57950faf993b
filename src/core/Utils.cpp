/*
 * Creates objects by id, finds the body behind an object, and supplies the arithmetic for
 * remapping, sizing, picking and easing. Creation asks the templates first and the custom
 * factories second; those two functions are the shared state here and are set together by
 * SetCustomItemFactory. Each easing family has one curve written out, and its other two are
 * derived from that one by mirroring.
 */
#include "core/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/sprite/Texture.h"

namespace {
Utils::CustomAt& CustomAtFn() {
  static Utils::CustomAt f;
  return f;
}
Utils::CustomUnder& CustomUnderFn() {
  static Utils::CustomUnder f;
  return f;
}

using Curve = float (*)(float);
// Out runs the curve backwards: OutQuad(0.25) = 1 - 0.75 * 0.75 = 0.4375. InOut squeezes it into
// the first half and mirrors it in the second: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
float Out(Curve in, float t) { return 1 - in(1 - t); }
float InOut(Curve in, float t) { return t < 0.5f ? 0.5f * in(2 * t) : 1 - 0.5f * in(2 * (1 - t)); }
}  // namespace

eng::GameObject* Utils::Create(const std::string& id, float x, float y, float rotation) {
  if (eng::Templates::Exists(id)) return eng::Templates::Instantiate(id, {x, y, 0}, rotation);
  // An unset factory is an empty std::function, and calling that would throw; the test leads to
  // nullptr instead.
  if (auto& f = CustomAtFn()) return f(id, {x, y}, rotation);
  return nullptr;
}

eng::GameObject* Utils::Create(const std::string& id, eng::Transform* parent) {
  if (eng::Templates::Exists(id)) {
    // Without a parent the template is placed at the origin, unrotated.
    eng::Vector3 pos = parent ? parent->position() : eng::Vector3{};
    float rot = parent ? parent->rotation() : 0.0f;
    return eng::Templates::Instantiate(id, pos, rot, parent ? parent->gameObject() : nullptr);
  }
  if (auto& f = CustomUnderFn()) return f(id, parent);
  return nullptr;
}

void Utils::SetCustomItemFactory(CustomAt at, CustomUnder under) {
  CustomAtFn() = std::move(at);
  CustomUnderFn() = std::move(under);
}

bool Utils::GetBody(const eng::GameObject* go, Body*& body) {
  // Cleared first, so a false return leaves no stale pointer behind.
  body = nullptr;
  if (!go) return false;
  if (auto* b = go->GetComponent<Body>()) {
    body = b;
    return true;
  }
  if (auto* l = go->GetComponent<Limb>()) {
    body = l->body;
    return true;
  }
  return false;
}

// 5 in 0..10 mapped to 100..200 gives 150; 15 gives 250.
float Utils::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

eng::Color Utils::WithAlpha(eng::Color c, float alpha) {
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  return c;
}

eng::Vector2 Utils::ImageSizeDelta(float width, float height, float pixelSize, float maxSize) {
  eng::Vector2 s{width * pixelSize, height * pixelSize};
  // Each step scales both sides alike, so the proportions stay: 400x200 with a limit of 100
  // becomes 200x100, then 100x50.
  if (s.y > maxSize && s.y > 0) s = s * (maxSize / s.y);
  if (s.x > maxSize && s.x > 0) s = s * (maxSize / s.x);
  return s;
}

eng::Vector2 Utils::ImageSizeDelta(const eng::Texture& tex, float pixelSize, float maxSize) {
  return ImageSizeDelta(static_cast<float>(tex.width()), static_cast<float>(tex.height()), pixelSize, maxSize);
}

// The array overload of PickRandom indexes without a bounds check, so it relies on this result
// staying below count.
size_t Utils::Index(size_t count) {
  if (count == 0) throw std::out_of_range("PickRandom of an empty source");
  return static_cast<size_t>(eng::Random::Range(0, static_cast<int>(count)));
}

float Utils::InQuad(float t) { return t * t; }
float Utils::InCubic(float t) { return t * t * t; }
float Utils::InQuart(float t) { return t * t * t * t; }
float Utils::InQuint(float t) { return t * t * t * t * t; }
float Utils::InSine(float t) { return static_cast<float>(1 - std::cos(static_cast<double>(t) * std::numbers::pi / 2)); }
// Does not start at zero: InExpo(0) is 2^-10, about 0.001, so OutExpo(1) ends at about 0.999.
float Utils::InExpo(float t) { return static_cast<float>(std::pow(2.0, 10.0 * (static_cast<double>(t) - 1))); }
// Past 1 in either direction the root is of a negative number and the result is NaN.
float Utils::InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
// Dips below zero before rising: at 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.088.
float Utils::InBack(float t) { return t * t * (2.70158f * t - 1.70158f); }
// At 0 the sine is -1 and cancels the 1; at 1 the result is about 1.0005, not exactly 1.
float Utils::OutElastic(float t) {
  double d = t;
  return static_cast<float>(std::pow(2.0, -10 * d) * std::sin((d - 0.075) * 2 * std::numbers::pi / 0.3) + 1);
}
float Utils::InElastic(float t) { return 1 - OutElastic(1 - t); }
// Four parabola pieces that meet at 1. Shifting t centres each on its lowest point: the second
// bottoms at 0.75 where t = 1.5 / 2.75, about 0.545.
float Utils::OutBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}
float Utils::InBounce(float t) { return 1 - OutBounce(1 - t); }

float Utils::OutQuad(float t) { return Out(InQuad, t); }
float Utils::OutCubic(float t) { return Out(InCubic, t); }
float Utils::OutQuart(float t) { return Out(InQuart, t); }
float Utils::OutQuint(float t) { return Out(InQuint, t); }
float Utils::OutSine(float t) { return Out(InSine, t); }
float Utils::OutExpo(float t) { return Out(InExpo, t); }
float Utils::OutCirc(float t) { return Out(InCirc, t); }
float Utils::OutBack(float t) { return Out(InBack, t); }
float Utils::InOutQuad(float t) { return InOut(InQuad, t); }
float Utils::InOutCubic(float t) { return InOut(InCubic, t); }
float Utils::InOutQuart(float t) { return InOut(InQuart, t); }
float Utils::InOutQuint(float t) { return InOut(InQuint, t); }
float Utils::InOutSine(float t) { return InOut(InSine, t); }
float Utils::InOutExpo(float t) { return InOut(InExpo, t); }
float Utils::InOutCirc(float t) { return InOut(InCirc, t); }
float Utils::InOutBack(float t) { return InOut(InBack, t); }
float Utils::InOutElastic(float t) { return InOut(InElastic, t); }
float Utils::InOutBounce(float t) { return InOut(InBounce, t); }
