#pragma once
// Static helpers used everywhere: objects and items by id, the body behind
// an object, remapping, easing curves, random picks and a seeded shuffle,
// colour and image sizing.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

class Body;
namespace eng {
class GameObject;
class Transform;
class Texture;
}  // namespace eng

class Utils {
 public:
  // The template named by the id at (x, y, 0) rotated by `rotation` degrees
  // about z; an id without a template is asked of the mods' custom items;
  // nullptr when neither has it.
  static eng::GameObject* Create(const std::string& id, float x, float y, float rotation = 0);
  // The same as a child of `parent`, placed at the parent.
  static eng::GameObject* Create(const std::string& id, eng::Transform* parent);

  // The custom item registry of the mods answers ids without a template.
  using CustomAt = std::function<eng::GameObject*(const std::string& id, eng::Vector2 pos, float rotation)>;
  using CustomUnder = std::function<eng::GameObject*(const std::string& id, eng::Transform* parent)>;
  static void SetCustomItemFactory(CustomAt at, CustomUnder under);

  // The object's own Body, else the body of its Limb; false when neither.
  static bool GetBody(const eng::GameObject* go, Body*& body);

  // Not clamped; from1 == to1 divides by zero.
  static float Remap(float value, float from1, float to1, float from2, float to2);
  static eng::Color WithAlpha(eng::Color c, float alpha);
  // Texture size times pixel size, scaled down to fit `maxSize` on both sides, never up.
  static eng::Vector2 ImageSizeDelta(const eng::Texture& tex, float pixelSize, float maxSize);
  static eng::Vector2 ImageSizeDelta(float width, float height, float pixelSize, float maxSize);

  // A uniform pick with the global generator; the source must not be empty.
  template <class T> static const T& PickRandom(const std::vector<T>& v) { return v.at(Index(v.size())); }
  template <class T, size_t N> static const T& PickRandom(const T (&a)[N]) { return a[Index(N)]; }
  static char PickRandom(std::string_view chars) { return chars.at(Index(chars.size())); }
  template <class K, class V, class C> static std::pair<K, V> PickRandom(const std::map<K, V, C>& m) {
    auto it = m.begin();
    std::advance(it, Index(m.size()));
    return *it;
  }
  template <class K, class V> static std::pair<K, V> PickRandom(const std::unordered_map<K, V>& m) {
    auto it = m.begin();
    std::advance(it, Index(m.size()));
    return *it;
  }

  // Seeded Fisher-Yates from the end; the same seed gives the same order.
  template <class T> static void Shuffle(std::vector<T>& v, int seed) {
    eng::RandomGenerator rng(static_cast<uint32_t>(seed));
    for (size_t k = v.size(); k >= 2; --k) {
      auto i = static_cast<size_t>(rng.Range(0, static_cast<int>(k)));
      std::swap(v[i], v[k - 1]);
    }
  }

  // Easing curves; t is not clamped.
  static float InQuad(float t);
  static float OutQuad(float t);
  static float InOutQuad(float t);
  static float InCubic(float t);
  static float OutCubic(float t);
  static float InOutCubic(float t);
  static float InQuart(float t);
  static float OutQuart(float t);
  static float InOutQuart(float t);
  static float InQuint(float t);
  static float OutQuint(float t);
  static float InOutQuint(float t);
  static float InSine(float t);
  static float OutSine(float t);
  static float InOutSine(float t);
  static float InExpo(float t);
  static float OutExpo(float t);
  static float InOutExpo(float t);
  static float InCirc(float t);
  static float OutCirc(float t);
  static float InOutCirc(float t);
  static float InBack(float t);
  static float OutBack(float t);
  static float InOutBack(float t);
  static float InElastic(float t);
  static float OutElastic(float t);
  static float InOutElastic(float t);
  static float InBounce(float t);
  static float OutBounce(float t);
  static float InOutBounce(float t);

 private:
  static size_t Index(size_t count);
};
