#pragma once
// The world objects' pictures: small pixel-art shapes from
// data/world/object-pictures.json (and prop-pictures.json) in the item pictures' letters and colours,
// drawn at the tiles' scale.
#include <string>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class WorldObjectPictures {
 public:
  static constexpr const char* kFile = "world/object-pictures.json";
  static constexpr const char* kPropsFile = "world/prop-pictures.json";  // the layers' props

  // The picture of the object template `path` with `pivot`, or null when it
  // has none, or when its picture is more than a pixel off the object's
  // `size` (its collider), which is warned about once.
  static eng::SpritePtr Get(const std::string& path, eng::Vector2 size, eng::Vector2 pivot);
  static bool HasEntry(const std::string& path);
};
