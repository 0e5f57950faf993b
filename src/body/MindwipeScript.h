#pragma once
// A mind wipe acting on the body; while present the body's mood reads 0.
#include "engine/core/Component.h"

class MindwipeScript : public eng::Component {
 public:
  bool active = false;
};
