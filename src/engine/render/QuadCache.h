#pragma once
// Quads that a renderer sends the same way frame after frame (the hundreds of
// small copies of a tiled backdrop): once seen alike three frames in a row they are drawn into
// a render texture, and later frames copy that instead: the same pixels in one
// copy. A frame that differs (the view moved) draws them directly in one batch.
#include <memory>
#include <vector>

#include "engine/render/RenderDraw.h"

namespace eng {

class RenderSystem;
class Texture;

class QuadCache {
 public:
  QuadCache();
  ~QuadCache();
  // A copied renderer starts with an empty cache of its own.
  QuadCache(const QuadCache&);
  QuadCache& operator=(const QuadCache&);

  // Draws `quads` (six vertices each, in target pixels, alpha blended) of `tex`
  // on the current target inside the render system's clip.
  void Draw(RenderSystem& rs, const std::vector<DrawVertex>& quads, const Texture& tex);
  // Whether the last Draw copied the cached pixels.
  bool fromCache() const { return fromCache_; }

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool fromCache_ = false;
};

}  // namespace eng
