#pragma once
// The pointer's twelve pictures: 0 the arrow, 1 an item, 2 a world object or
// block, 3 the interface, 4 something clickable, 5 a contents transfer; 6 to 11
// are the same six while a use key is held (drawn pressed).
#include <vector>

#include "engine/sprite/Texture.h"

class PointerPictures {
 public:
  static constexpr int kCount = 12;
  static constexpr int kPressedOffset = 6;
  // Built once; every picture has its hot spot at the top-left pixel.
  static const std::vector<eng::TexturePtr>& All();
};
