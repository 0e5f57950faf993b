#pragma once
// A body's three skills: strength (STR), resilience (RES) and intelligence
// (INT), each an integer level with a running experience total. The whole
// record is saved with the body.
#include <array>
#include <string>

class Skills {
 public:
  int STR = 0, RES = 0, INT = 0;
  float expSTR = 0, expRES = 0, expINT = 0;
  int minSTR = 0, maxSTR = 0, minRES = 0, maxRES = 0, minINT = 0, maxINT = 0;
  float STRGainMult = 1, RESGainMult = 1, INTGainMult = 1;

  void Setup(int charType);
  static std::array<int, 3> BaseSkills(int charType);
  static std::array<float, 3> BaseMultipliers(int charType);
  void UpdateExpBoundaries();
  // Cumulative experience needed to reach `level`, summed in single precision.
  static int GetExperienceForLevel(int level);
  // 0 strength, 1 resilience, any other value intelligence.
  void AddExp(int stat, float xp);
  static float ToNextNormalized(float xp, float min, float max) { return (xp - min) / (max - min); }
  static float xpGainMult();

  float STRFrom10() const { return static_cast<float>(STR - 10); }
  float RESFrom10() const { return static_cast<float>(RES - 10); }
  float INTFrom10() const { return static_cast<float>(INT - 10); }

  // The last level-up alert text (empty until one happens); kept for the
  // health panel and for callers without a player controller.
  std::string lastAlert;
};
