#pragma once
// Sprites by resource path ("Sprites/campfireLoop", "ZQModernMenu/logo_hq"),
// looked up case-insensitively: sprites registered in code first, then image
// files under the shipped data folder's "sprites/" (<path>.png or .jpg). A
// file may come with <path>.json that cuts it into named sprites:
//   {"pixelsPerUnit": 16, "sprites": [{"name": "a", "rect": [x, y, w, h],
//    "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// (rects in pixels from the image's top-left). Missing sprites give nullptr.
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace eng {

class SpriteLibrary {
 public:
  static void Register(std::string_view path, SpritePtr sprite);
  // All sprites of a sheet, in order, under one path.
  static void RegisterSheet(std::string_view path, std::vector<SpritePtr> sprites);
  // Forgets what was registered at `path` (files stay).
  static void Unregister(std::string_view path);
  static bool Exists(std::string_view path);
  // The first sprite at `path` (a sheet's first slice).
  static SpritePtr Load(std::string_view path);
  // Every sprite of the sheet at `path`, else every sprite directly or
  // indirectly under the folder `path`, sorted by path.
  static std::vector<SpritePtr> LoadAll(std::string_view path);
  // Texture of the image file at `path` (no slicing); nullptr when none.
  static TexturePtr LoadTexture(std::string_view path);
  // Forgets registered sprites and cached files.
  static void Clear();
  static std::string Normalize(std::string_view path);
  static constexpr float kDefaultPixelsPerUnit = 100;
};

}  // namespace eng
