#pragma once
// The health panel's readout texts and alarm tests, as pure functions of the
// body and the selected limb, so the panel and its tests share one rule each.
#include <string>

class Body;
class Limb;

namespace wound_readouts {

struct Readout {
  std::string text;
  bool alarm = false;
};

// Whole number as players see it: halves to even.
std::string R(float v);

// Selected limb.
Readout Skin(const Limb& l);
Readout Muscle(const Limb& l);
Readout LimbBleed(const Limb& l);
Readout LimbPain(const Limb& l);
Readout Infection(const Limb& l, bool revealed);
Readout LimbForce(const Limb& l);
std::string HealTime(const Limb& l);

// Body.
Readout Bpm(const Body& b);
Readout BrainHealth(const Body& b);
Readout Consciousness(const Body& b);
Readout Pain(const Body& b);
Readout Blood(const Body& b);
Readout Bleed(const Body& b);
Readout Oxygen(const Body& b);
Readout Immunity(const Body& b);
Readout Hunger(const Body& b);
Readout Thirst(const Body& b);
Readout Sickness(const Body& b);
Readout Respiratory(const Body& b);
Readout Energy(const Body& b);
Readout Happiness(const Body& b);
Readout Radiation(const Body& b);
Readout Weight(const Body& b);
Readout Temperature(const Body& b);
Readout Toxin(const Body& b);  // empty text while the gauge is hidden
// The opiate gauge from the felt reception v (empty text while v <= 0).
Readout Opiate(float reception);
// Mood icon index 0 (best) .. 5 (worst).
int MoodIndex(float totalHappiness);

// The layer timer's bar and clock line.
struct LayerTimer {
  std::string bar;
  std::string clock;
};
LayerTimer Timer(bool hasCargo, int biomeDepth, bool tutorial, float maxTime, float spent, float gameTime,
                 const std::string& hurryText);

}  // namespace wound_readouts
