#pragma once
// A bush that breathes: its scale swells and shrinks slowly while it is drawn.
#include "engine/core/Component.h"

class LeadbushScript : public eng::Component {
 public:
  void OnWillRenderObject() override;
};
