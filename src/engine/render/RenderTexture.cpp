/*
 * Reads the texture's device pixels by making it the render target for a moment, then puts the
 * previous target and the clip back.
 */
#include "engine/render/RenderTexture.h"

#include <cstring>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace eng {

std::optional<Image> RenderTexture::ReadBack() {
  RenderSystem* rs = RenderSystem::current();
  if (!rs) return std::nullopt;
  RenderDevice& d = rs->device();
  RenderTexture* prev = d.target();
  d.SetTarget(this);
  std::optional<Image> img = d.target() == this ? d.ReadPixels() : std::nullopt;
  d.SetTarget(prev);
  rs->ApplyClip();
  // An image of another size is still returned, but pixels_ and deviceDirty stay as they were.
  if (img && img->width == width_ && img->height == height_) {
    std::memcpy(pixels_.data(), img->rgba.data(), pixels_.size());
    deviceDirty = false;
  }
  return img;
}

}  // namespace eng
