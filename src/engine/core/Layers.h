#pragma once
// Layers by name and number (0..31) and masks over them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class LayerMask {
 public:
  // -1 if no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace eng
