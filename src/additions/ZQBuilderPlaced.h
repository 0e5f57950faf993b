#pragma once
// The marker on every object builder mode placed: the catalogue key it was made
// from and its session-wide id (empty for an object only this device has), and
// the proxy on each of its colliders through which a press deletes it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ZQBuilderPlaced : public eng::Component {
 public:
  std::string resourceKey;
  std::string networkId;
  bool deleteRequested = false;

  // An admin's press while the builder window is open: an object only this
  // device has goes at once, a shared one is asked of the host.
  void RequestInstantDelete();
};

class ZQBuilderPlacedHitProxy : public eng::Component {
 public:
  eng::Handle<ZQBuilderPlaced> owner;
  // A pointer pressed on this collider.
  void OnPointerPressed();
};
