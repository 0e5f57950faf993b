#pragma once
// An offscreen target that cameras and Draw can render into. Its pixels live
// on the device; ReadBack copies them into the texture's CPU pixels.
#include <memory>
#include <optional>

#include "engine/io/Image.h"
#include "engine/sprite/Texture.h"

namespace eng {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height) : Texture(width, height) {}
  static RenderTexturePtr Create(int width, int height) { return std::make_shared<RenderTexture>(width, height); }

  // Copies the device pixels into pixels() and returns them as an image
  // (nullopt when no render system is running).
  std::optional<Image> ReadBack();
  // Changes the size (contents are lost).
  void SetSize(int width, int height) { Resize(width, height); }
  // Set when the device contents changed since the last ReadBack.
  bool deviceDirty = false;
};

}  // namespace eng
