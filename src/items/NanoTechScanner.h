#pragma once
// The nanotech scanner: held in a special run it tells the depth of the
// layer's chip and, once level with it, that the chip is close; while held
// the player's view shows the chip indicator.
#include "engine/core/Component.h"

class Talker;

class NanoTechScanner : public eng::Component {
 public:
  bool didChipLine = false;
  bool didInitialLine = false;
  Talker* talker = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
