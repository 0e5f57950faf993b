#include "engine/core/Layers.h"

#include <array>
#include <mutex>

namespace eng {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    a[6] = "Ground";  // the block grid's chunk colliders
    // What the pointer picks in the world: loose items, the player's body and
    // limbs, and world objects that describe themselves.
    a[8] = "Item";
    a[9] = "Body";
    a[10] = "Limb";
    a[11] = "Descriptor";
    // World objects that stand on the blocks and let bodies and items pass in
    // front of them (the holiday tree beside the player it spawns on).
    a[12] = "Decoration";
    return a;
  }();
  return n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace eng
