#pragma once
// The nondescript can: what is inside is rolled once, before its first frame
// (food, fat, water, mood and sickness values and one to four random safe
// liquids), and every bite gives all of it again.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Body;
class Item;

class NonDescriptCan : public eng::Component {
 public:
  static constexpr float kBite = 0.201f;  // condition per bite: a full can gives five

  Item* item = nullptr;
  // Saved; the creation values mark a value not rolled yet.
  float waterValue = -1;
  float fatValue = -100;
  float foodValue = -100;
  float happinessValue = -100;
  float sicknessValue = -100;
  std::vector<std::string> liquidIds;
  std::vector<float> liquidWeights;  // millilitres, parallel to liquidIds

  void Eat(Body* body);
  void Start() override;
};
