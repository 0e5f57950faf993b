#pragma once
// The marker on every object builder mode placed: the catalogue key it was made
// from and its session-wide id (empty for an object only this device has).
#include <string>

#include "engine/core/Component.h"

class ZQBuilderPlaced : public eng::Component {
 public:
  std::string resourceKey;
  std::string networkId;
  bool deleteRequested = false;
};
