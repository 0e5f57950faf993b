#pragma once
// A stain lying on a block: it goes when that block is destroyed. It does no
// work per frame; it listens to its chunk's change event.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GroundBlood : public eng::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  void CheckGround();

 private:
  eng::Vector2Int chunk_{-1, -1};
  int listener_ = 0;
  const void* layerEvents_ = nullptr;  // the layer's event table the listener was added to
};
